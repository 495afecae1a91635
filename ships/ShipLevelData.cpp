/*
 * Builds and finds the ship data of the running level. ReadLevelShips is called for the LEVEL
 * section. It loads the named component file and the design file that the game picks into a new
 * CShipLevelData, then hands that object to the level's config, where GetShipLevelData and
 * GetLevelShipDatabase later look it up. A missing component name only adds a warning. A game file
 * that fails to load ends the program through EndOnBrokenDefinition. A player design file that
 * fails is marked refused and reported as fatal, but the data is still stored.
 */
#include "ships/ShipLevelData.h"

#include "core/Console.h"
#include "core/DataTree.h"
#include "world/game/Game.h"
#include "world/session/LevelConfig.h"

#include <memory>

CShipLevelData* GetShipLevelData(const CGame& game)
{
    const CLevelConfig* config = game.GetLevelConfig();
    // Null without a level config. Otherwise it is whatever the config's FindData gives for this
    // type, which is also null when no ship data was added.
    return config ? config->FindData<CShipLevelData>() : nullptr;
}

CShipComponentDatabase* GetLevelShipDatabase()
{
    const CGame* game = GetGame();
    // Each step can yield null: no game, or a level with no ship data.
    CShipLevelData* data = game ? GetShipLevelData(*game) : nullptr;
    return data ? &data->m_database : nullptr;
}

void ReadLevelShips(const CDataTree& section, CGame* game, CDefinitionProblems& problems)
{
    // The arrays are zero-filled, so the emptiness tests below see an empty name if GetString
    // writes nothing.
    char components[257] = {};
    char designs[257] = {};
    section.GetString("playerShipResFile", components, sizeof(components));
    section.GetString("playerShipCfgFile", designs, sizeof(designs));
    // Without its parts no player ship can be built: said, so a level that flies
    // without one is no silent mystery (tests' levels fly without on purpose).
    if (!components[0])
    {
        problems.AddWarning(&section, "no \"playerShipResFile\": no player ship can be built in this level");
        // The console line needs the level config, because it names the level's file.
        if (game && g_console && game->GetLevelConfig())
            g_console->Printf("%s: no \"playerShipResFile\": no player ship can be built in this level",
                              game->GetLevelConfig()->GetFileName().c_str());
    }
    // While a level file is only checked, the ship files are checked on their own.
    if (!game || !game->GetLevelConfig() || (!components[0] && !designs[0]))
        return;
    // The data is built on its own and handed to the config only after both loads have run.
    auto data = std::make_unique<CShipLevelData>();
    CShipComponentDatabase& database = data->m_database;
    // An empty component name skips the load. A failed load ends the program with the problems the
    // database collected.
    if (components[0] && !database.LoadComponents(components))
        EndOnBrokenDefinition(components, database.GetProblems());
    // The game decides which design file is used. An empty result loads no designs and raises no
    // problem.
    const std::string designFile = game->ChooseShipDesignFile(designs);
    if (!designFile.empty() && !database.LoadShipConfigs(designFile.c_str()))
    {
        // Only when the file is not the player's own design file does a failure end the program.
        // Otherwise the data is kept with m_designsRefused set and a fatal problem recorded.
        if (!game->UsesPlayerShipDesignFile())
            EndOnBrokenDefinition(designFile.c_str(), database.GetProblems());
        data->m_designsRefused = true;
        problems.AddFatal(&section, "the ship designs of %s are damaged and were not loaded", designFile.c_str());
        if (g_console)
            g_console->Printf("Ship designs %s are damaged", designFile.c_str());
    }
    // The config takes ownership, and from then on GetShipLevelData finds this object.
    game->GetLevelConfig()->AddData(std::move(data));
}
