/*
 * Registers the world's object factories and two level-file section readers. Each reader has two
 * modes. With a null game it only checks the section, loading into a throwaway object without
 * applying it so that problems are collected. With a game it loads into the game's own table or
 * backdrop. A broken asteroid table ends the game, while backdrop problems are only echoed to the
 * console.
 */
#include "world/game/WorldTypes.h"

#include "core/Console.h"
#include "core/DefinitionProblems.h"
#include "core/Random.h"
#include "world/asteroids/Asteroid.h"
#include "world/asteroids/AsteroidDefs.h"
#include "world/backdrop/Backdrop.h"
#include "world/game/Game.h"
#include "world/objects/GameObject.h"
#include "world/objects/ObjectFactory.h"
#include "world/session/LevelConfig.h"

namespace
{
const char* LevelFileName(const CGame& game)
{
    // Without a level config, messages name the file "level".
    return game.GetLevelConfig() ? game.GetLevelConfig()->GetFileName().c_str() : "level";
}

// Asteroids the game cannot run without: a broken table ends it.
void ReadAsteroidSection(const CDataTree& section, CGame* game, CDefinitionProblems& problems)
{
    if (!game)
    {
        CAsteroidTable check;
        // The false flag asks for a check-only load; problems are gathered without using a game.
        check.Load(section, false, problems);
        return;
    }
    if (!game->GetAsteroidTable().Load(section, true, problems))
        EndOnBrokenDefinition(LevelFileName(*game), problems);
}

// A backdrop is decoration: what cannot be made is left out, with a console line.
void ReadStarfieldSection(const CDataTree& section, CGame* game, CDefinitionProblems& problems)
{
    if (!game)
    {
        CBackdrop check;
        CRandom unused;
        // With no game there is no world width, so the check passes 0 and a local random stream.
        check.Load(section, 0.0f, false, unused, problems);
        return;
    }
    // Only the problems this load adds are printed. Example: 3 before and 5 after prints entries 3
    // and 4.
    const size_t before = problems.GetAll().size();
    game->GetBackdrop().Load(section, game->GetWorldWidth(), true, GetGameRandom(), problems);
    if (!g_console)
        return;
    for (size_t i = before; i < problems.GetAll().size(); ++i)
        g_console->Printf("%s:%u: %s", LevelFileName(*game), problems.GetAll()[i].line,
                          problems.GetAll()[i].text.c_str());
}
} // namespace

void RegisterWorldObjectTypes()
{
    RegisterObjectType(OBJECT_DUMB, &CreateObjectOf<CDumbObject>);
    RegisterObjectType(OBJECT_ASTEROID, &CreateObjectOf<CAsteroid>);
    RegisterLevelSectionReader("ASTEROID_DEFS", &ReadAsteroidSection);
    RegisterLevelSectionReader("STARFIELD", &ReadStarfieldSection);
}
