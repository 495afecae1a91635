/*
 * Holds what the five bosses share. A boss does nothing until the director raises its go flag, and
 * it pauses while its chat page shows. Its keys are read in a set order, mothership first and boss
 * second, with a console warning when the data has fewer parts, ports or turrets than the script
 * uses. The boss holds still during the station's warp and ignores asteroid and own-side damage.
 * It ends in one of three ways: a prize asteroid, a queen fighter, or removal along with every
 * enemy.
 */
#include "ships/Boss.h"

#include "core/Console.h"
#include "core/DataFile.h"
#include "core/Random.h"
#include "ships/EnemyFighter.h"
#include "ships/EnemyTargets.h"
#include "world/asteroids/Asteroid.h"
#include "world/asteroids/AsteroidField.h"
#include "world/asteroids/AsteroidKinds.h"
#include "world/game/Game.h"
#include "world/links/DirectorLink.h"
#include "world/links/ZoneLink.h"
#include "world/objects/World.h"
#include "world/zones/ZoneNode.h"

CBoss::CBoss(EObjectType type, int bossIndex, int32_t points)
    : CEnemyMothership(type), m_bossIndex(bossIndex), m_points(points)
{
}

bool CBoss::HasGo() const
{
    const CGame* game = GetGame();
    // Each boss has its own flag: boss 2 checks DIRECTOR_BOSS_GO_FIRST + 2. With no game the
    // answer is false.
    return game && game->GetDirector().IsFlagRaised(DIRECTOR_BOSS_CHAT, DIRECTOR_BOSS_GO_FIRST + m_bossIndex);
}

bool CBoss::ReadKeys(const CDataTree& section, CDefinitionProblems& problems)
{
    bool complete = CEnemyMothership::ReadKeys(section, problems);
    m_objectBody.SnapToPixels();
    // ReadBossKeys is called before the && so it runs even when the mothership's keys failed; the
    // result is true only if both reads succeed.
    complete = ReadBossKeys(section, problems) && complete;
    int parts = -1;
    int ports = -1;
    int turrets = -1;
    // Each value is the highest index used, so a value at or above the count means a missing one:
    // a script needing part 11 with 10 parts in the data warns "10 ... of 12".
    GetScriptNeeds(parts, ports, turrets);
    if ((parts >= GetPartCount() || ports >= GetPortCount() || turrets >= GetTurretCount()) && g_console)
        g_console->Printf("%s: %d parts, %d ports and %d turrets of %d, %d and %d; the missing count as dead",
                          GetSectionName(), GetPartCount(), GetPortCount(), GetTurretCount(), parts + 1, ports + 1,
                          turrets + 1);
    return complete;
}

void CBoss::Think()
{
    const CGame* game = GetGame();
    if (!game || !HasGo() || game->GetDirector().IsBossChatOnShow(m_bossIndex))
        return;
    // When RunDeath returns false, nothing else runs this frame; the attack runs only while health
    // is above 0.
    if (!RunDeath())
        return;
    RunLiving();
    if (m_body.health > 0)
        Attack(game->GetTime());
}

bool CBoss::Move()
{
    if (!m_loaded)
        return CEnemyMothership::Move();
    // The station's warp holds the bosses, even where it leaves the player in play.
    const CGame* game = GetGame();
    // During the warp, only the body is refreshed and the mothership's move is skipped; a boss
    // that is not yet loaded always takes the mothership's move.
    if (game && game->GetRun().stationWarping)
    {
        UpdateBody();
        return false;
    }
    return CEnemyMothership::Move();
}

bool CBoss::IsIgnoredSource(int32_t sourceType, const CGameObject* source) const
{
    // Checking both the type passed in and the source's own type means an asteroid hit with a null
    // source is still ignored.
    if (sourceType == OBJECT_ASTEROID || (source && source->GetType() == OBJECT_ASTEROID))
        return true;
    return IsFromOwnSide(source);
}

bool CBoss::TakeBossCoreHit(int32_t kind, int32_t amount)
{
    return TakeCoreHit(kind, amount, DEATH_DELAY_MS, m_points);
}

void CBoss::LeavePrize(int32_t payload)
{
    CGame* game = GetGame();
    if (!game)
        return;
    // The zone is marked beaten before the pod is thrown.
    game->GetZones().SetZoneFlag(ZONE_FLAG_BOSS_BEATEN, true);
    ThrowPod(ASTEROID_DRIVE_POD, true, payload);
}

const CDataTree* CBoss::ReadQueenFile(const CDataTree& section, const char* key, std::unique_ptr<CDataNodeList>& file)
{
    // Cleared first so that any failure leaves no file held.
    file.reset();
    char text[DATA_VALUE_MAX + 1] = "";
    if (!section.GetString(key, text, sizeof(text)))
        return nullptr;
    auto nodes = std::make_unique<CDataNodeList>();
    const CDataTree* definition = nullptr;
    // The list is kept only when it holds the section; otherwise it is freed on return. The
    // returned definition lives inside the list, so it stays usable only while the list is held.
    if (LoadDataFileNodes(text, *nodes))
        definition = FindDefinitionSection(*nodes, "ENEMY_FIGHTER");
    if (!definition)
    {
        if (g_console)
            g_console->Printf("%s: the queen's file \"%s\" has no ENEMY_FIGHTER section", GetSectionName(), text);
        return nullptr;
    }
    file = std::move(nodes);
    return definition;
}

bool CBoss::LeaveQueen(const CDataTree* definition, int32_t* queenHandle)
{
    CGame* game = GetGame();
    CWorld* world = game ? game->GetWorld() : nullptr;
    // Having no world returns true, so the caller does not keep retrying.
    if (!world)
        return true;
    if (!definition)
    {
        game->GetZones().SetZoneFlag(ZONE_FLAG_BOSS_BEATEN, true);
        return true;
    }
    int32_t handle = NO_OBJECT;
    // False here makes the caller stay dying and try again next frame.
    if (!world->CreateObject(OBJECT_ENEMY_FIGHTER, handle))
        return false;
    CGameObject* object = world->GetObject(handle);
    object->ParseDefinition(*definition);
    object->SetVisible(true);
    object->GetInfo().notCountedAsEnemy = true;
    object->SetPosition(GetPosition());
    // The previous position is set to the boss's position too, so both positions agree at the
    // start.
    object->GetBody().previousPosition = GetPosition();
    object->PlaceShape();
    // The queen flag is set only when the object really is an enemy fighter.
    if (auto* fighter = dynamic_cast<CEnemyFighter*>(object))
        fighter->SetQueen(true);
    if (queenHandle)
        *queenHandle = handle;
    return true;
}

void CBoss::DieWithEnemies()
{
    // The boss removes itself first, then passes its own handle to the world's removal of the
    // enemies.
    RemoveFromWorld();
    if (CWorld* world = GetRunningWorld())
        world->DestroyEnemies(GetHandle());
}
