// The mothership's definition, its think and move, its hits and its death.

#include "ships/Mothership.h"

#include "core/Console.h"
#include "core/DefinitionProblems.h"
#include "core/MetRecord.h"
#include "core/Random.h"
#include "presentation/sprites/CollisionTag.h"
#include "presentation/sprites/EffectRequests.h"
#include "ships/EnemyDrone.h"
#include "ships/MothershipBehaviours.h"
#include "ships/ShipPlacement.h"
#include "world/asteroids/Asteroid.h"
#include "world/asteroids/AsteroidKinds.h"
#include "world/game/Game.h"
#include "world/links/CampaignLink.h"
#include "world/links/DirectorLink.h"
#include "world/links/GameFlowLink.h"
#include "world/links/TextPageLink.h"
#include "world/links/ZoneLink.h"
#include "world/objects/ObjectSpriteOwner.h"
#include "world/objects/Quadtree.h"
#include "world/objects/World.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>

namespace
{
// Every table here is indexed by the configuration number. MothershipConfigFromName returns a
// name's position in this list, which becomes m_config, so each entry's position ties it to the
// same configuration in CONFIG_MET_KEYS, CONFIG_GEMS and PRESENCE_FLAGS.
const char* const CONFIG_NAMES[MOTHERSHIP_CONFIG_COUNT] = {
    "drone", "minelayer", "mining", "starboss", "rainboss", "tronboss", "discboss", "crusher", "interdictor", "spiral",
};
// What a run notes when a mothership of each configuration is at work.
const char* const CONFIG_MET_KEYS[MOTHERSHIP_CONFIG_COUNT] = {
    "mothership.drone",       "mothership.minelayer", "mothership.mining",   "mothership.starboss",
    "mothership.rainboss",    "mothership.tronboss",  "mothership.discboss", "mothership.crusher",
    "mothership.interdictor", "mothership.spiral",
};
// Gems left on death, by configuration.
const int32_t CONFIG_GEMS[MOTHERSHIP_CONFIG_COUNT] = {14, 10, 30, 0, 0, 0, 0, 17, 20, 20};
// The director's presence trigger of each configuration.
const int PRESENCE_FLAGS[MOTHERSHIP_CONFIG_COUNT] = {
    PRESENCE_DRONE, PRESENCE_MINELAYER, PRESENCE_MINING,  PRESENCE_NONE,        PRESENCE_NONE,
    PRESENCE_NONE,  PRESENCE_NONE,      PRESENCE_CRUSHER, PRESENCE_INTERDICTOR, PRESENCE_SPIRAL,
};
// Gem counts shrink in the later zones (zone 0 keeps them all).
const float ZONE_GEM_SCALE[] = {1.0f, 0.9f, 0.7f, 0.6f, 0.5f};
// Patrol range handed to CPatrolBehaviour by every configuration that patrols, except the mining
// barge.
constexpr float PATROL_RANGE = 800.0f;
// The mining barge's patrol range, a quarter of the usual one.
constexpr float MINING_PATROL_RANGE = 200.0f;

// Shared by all instances: the number of registered motherships of each configuration.
// RegisterPresence raises it, and the destructor or a re-registration lowers it. The director's
// presence flag is cleared only when the count falls to 0.
int32_t g_liveConfigs[MOTHERSHIP_CONFIG_COUNT] = {};
} // namespace

// Linear search that ignores letter case, so "Mining" gives 2. A null name never matches, so the
// loop falls through to -1.
int32_t MothershipConfigFromName(const char* name)
{
    for (int32_t i = 0; i < MOTHERSHIP_CONFIG_COUNT; ++i)
        if (name && strcasecmp(name, CONFIG_NAMES[i]) == 0)
            return i;
    return -1;
}

// A configuration outside 0 to MOTHERSHIP_CONFIG_COUNT - 1 gives 0 instead of indexing past the
// table.
int32_t CEnemyMothership::CountLiveConfig(int32_t config)
{
    return config >= 0 && config < MOTHERSHIP_CONFIG_COUNT ? g_liveConfigs[config] : 0;
}

// Sets how many mining parts must be destroyed before CheckDeparture can act. TakeDamage lowers it
// by one for each mining part lost, so it always starts at one or more.
CEnemyMothership::CEnemyMothership(EObjectType type) : CEnemyObject(type)
{
    m_departureCounter = GetGameRandom().Below(3) + 1;
}

// A mothership that never registered, such as a boss with a negative presence flag, leaves the
// counts alone.
CEnemyMothership::~CEnemyMothership()
{
    if (m_registeredConfig < 0)
        return;
    // The flag stays while another mothership of the configuration lives.
    if (--g_liveConfigs[m_registeredConfig] <= 0)
    {
        // Clamped so that an unbalanced decrement cannot leave the count negative. The flag is
        // cleared only when there is a game to clear it on.
        g_liveConfigs[m_registeredConfig] = 0;
        if (CGame* game = GetGame())
            game->GetDirector().ClearFlag(DIRECTOR_FLIGHT_CHAT, PRESENCE_FLAGS[m_registeredConfig]);
    }
}

// Valid only after AddBehaviours has set the arbiter up with a CMothershipContext for this
// mothership; the cast assumes that context type.
CMothershipContext& CEnemyMothership::GetContext() const
{
    return *static_cast<CMothershipContext*>(m_arbiter.GetContext());
}

// Re-reading starts from zero ports. Ports are read in order from port0, and the first missing one
// stops the loop, so m_portCount is the number of consecutive ports found. A port that fails to
// parse makes the result false but still counts.
bool CEnemyMothership::ReadKeys(const CDataTree& section, CDefinitionProblems& problems)
{
    bool complete = true;
    m_portCount = 0;
    m_ports.reset();
    if (const CDataTree* ports = section.FindBlock("dockingPorts"))
    {
        uint32_t count = 0;
        ports->GetUInt("numPorts", count);
        // For example, numPorts 10 gives a warning and 8 ports; the array is then sized to the
        // clamped count.
        if (count > MAX_PORTS)
        {
            problems.AddWarning(ports, "%u ports: only the first %d are used", count, MAX_PORTS);
            count = MAX_PORTS;
        }
        m_ports.reset(new CDockingPort[count]);
        for (uint32_t i = 0; i < count; ++i)
        {
            // Sixteen bytes hold "port" plus the ten digits of any uint32_t and the terminator.
            char name[16];
            std::snprintf(name, sizeof(name), "port%u", i);
            const CDataTree* port = ports->FindBlock(name);
            if (!port)
            {
                problems.AddMissingKey(ports, name);
                complete = false;
                // With port0, port1 and port3 present, port2 is reported missing and the
                // mothership keeps 2 ports; port3 is never read.
                break;
            }
            if (!m_ports[i].ParseDefinition(*port, *this, problems))
                complete = false;
            // Set after the parse attempt, so a port whose definition had problems is still
            // reachable through GetPort.
            m_portCount = static_cast<int>(i + 1);
        }
    }
    section.GetFloat("defensiveRange", m_defensiveRange);
    section.GetInt("launchDelay", m_launchDelay);
    section.GetBool("launchIfThreat", m_launchIfThreat);
    if (const CDataTree* resource = section.FindBlock("resource"))
        m_launcher.Read(*resource, "mothership");
    ReadEffectName(section, "deathEffect", m_deathEffect);
    section.GetBool("coreVulnerableOnly", m_coreVulnerableOnly);
    section.GetBool("coreInvulnerable", m_coreInvulnerable);
    char text[DATA_VALUE_MAX + 1] = "";
    if (section.GetString("config", text, sizeof(text)))
    {
        // An unknown name keeps the current m_config, which is the drone by default.
        const int32_t config = MothershipConfigFromName(text);
        if (config < 0)
            problems.AddWarning(section.FindChild("config"), "unknown config \"%s\": drone", text);
        else
            m_config = config;
    }
    // A turret group or engines block that cannot be read is left out with its problems
    // on the console: the mothership still flies, so that a boss can still be beaten.
    ReadTurrets(section, problems);
    if (const CDataTree* engines = section.FindBlock("engines"))
        m_flames.Parse(*engines, *this, problems);
    // Both calls depend on m_config, so they must come after the "config" key is read.
    RegisterPresence();
    AddBehaviours();
    // Runs after the turrets and ports are read, because the difficulty set-up disables turrets
    // and destroys ports.
    if (m_config == MOTHERSHIP_MINING)
    {
        // The first chance to leave comes a minute after it came.
        m_lastDepartureCheck = GetGameClock();
        const CGame* game = GetGame();
        int32_t level = 0;
        if (game)
            level = game->GetRun().survival ? game->GetCampaign().GetDifficulty() : game->GetZones().GetZoneIndex();
        // Survival runs scale by campaign difficulty; other runs scale by the zone index. With no
        // game the level is 0.
        ApplyMiningDifficulty(level);
    }
    return complete;
}

void CEnemyMothership::RegisterPresence()
{
    // Undoes an earlier registration, so re-reading the definition counts this mothership only
    // once.
    if (m_registeredConfig >= 0 && --g_liveConfigs[m_registeredConfig] < 0)
        g_liveConfigs[m_registeredConfig] = 0;
    m_registeredConfig = -1;
    CGame* game = GetGame();
    // Mining presence is recorded on the run before the flag check, so it is set even if the
    // mining flag is negative.
    if (m_config == MOTHERSHIP_MINING && game)
        game->GetRun().miningPresent = true;
    // A configuration with a negative presence flag is not counted and raises no director flag.
    if (PRESENCE_FLAGS[m_config] < 0)
        return;
    m_registeredConfig = m_config;
    ++g_liveConfigs[m_config];
    if (game)
        game->GetDirector().RaiseFlag(DIRECTOR_FLIGHT_CHAT, PRESENCE_FLAGS[m_config]);
}

void CEnemyMothership::AddBehaviours()
{
    // The arbiter gets a context bound to this mothership and makes decisions every DECISION_MS
    // (500 ms).
    m_arbiter.Setup(std::make_unique<CMothershipContext>(*this), nullptr, DECISION_MS);
    // Factories, so each call hands the arbiter a fresh instance.
    auto keepClear = [] { return std::make_unique<CKeepClearBehaviour>(); };
    auto patrol = [](float range) { return std::make_unique<CPatrolBehaviour>(range); };
    switch (m_config)
    {
    case MOTHERSHIP_DRONE:
        m_arbiter.AddBehaviour(keepClear());
        m_arbiter.AddBehaviour(std::make_unique<CHuntBehaviour>());
        m_arbiter.AddBehaviour(std::make_unique<CLaunchBehaviour>());
        m_arbiter.AddBehaviour(std::make_unique<CSelfDestructBehaviour>());
        break;
    case MOTHERSHIP_MINING:
        m_arbiter.AddBehaviour(std::make_unique<CMineBehaviour>());
        m_arbiter.AddBehaviour(keepClear());
        m_arbiter.AddBehaviour(std::make_unique<CLaunchBehaviour>());
        m_arbiter.AddBehaviour(patrol(MINING_PATROL_RANGE));
        break;
    case MOTHERSHIP_RAINBOSS:
    case MOTHERSHIP_DISCBOSS:
    case MOTHERSHIP_SPIRAL:
        m_arbiter.AddBehaviour(patrol(PATROL_RANGE));
        m_arbiter.AddBehaviour(keepClear());
        break;
    case MOTHERSHIP_TRONBOSS:
        m_arbiter.AddBehaviour(patrol(PATROL_RANGE));
        m_arbiter.AddBehaviour(keepClear());
        m_arbiter.AddBehaviour(std::make_unique<CHuntBehaviour>());
        break;
    case MOTHERSHIP_CRUSHER:
        m_arbiter.AddBehaviour(patrol(PATROL_RANGE));
        m_arbiter.AddBehaviour(keepClear());
        m_arbiter.AddBehaviour(std::make_unique<CCrusherGravityBehaviour>(GetGameClock()));
        m_arbiter.AddBehaviour(std::make_unique<CLaunchBehaviour>());
        break;
    // Covers every configuration not named above.
    default: // minelayer, star boss, interdictor
        m_arbiter.AddBehaviour(patrol(PATROL_RANGE));
        m_arbiter.AddBehaviour(keepClear());
        m_arbiter.AddBehaviour(std::make_unique<CLaunchBehaviour>());
        break;
    }
}

// ---- ports and parts -------------------------------------------------------------

CDockingPort* CEnemyMothership::GetPort(int index)
{
    // An index outside the parsed ports gives null rather than touching the array.
    return index >= 0 && index < m_portCount ? &m_ports[index] : nullptr;
}

// A port counts as busy while an object is in transit through it or waiting in either of its
// queues.
bool CEnemyMothership::IsAnyPortBusy() const
{
    for (int i = 0; i < m_portCount; ++i)
        if (m_ports[i].GetTransit() != NO_OBJECT || m_ports[i].GetLaunchQueueLength() > 0 ||
            m_ports[i].GetTakeInQueueLength() > 0)
            return true;
    return false;
}

// With no ports at all, this returns true.
bool CEnemyMothership::AreAllPortsDestroyed() const
{
    for (int i = 0; i < m_portCount; ++i)
        if (m_ports[i].GetState() != PORT_DESTROYED)
            return false;
    return true;
}

// Only open or opening ports are asked to close; closed and destroyed ports are left as they are.
void CEnemyMothership::CloseAllPorts()
{
    for (int i = 0; i < m_portCount; ++i)
        if (m_ports[i].GetState() == PORT_OPEN || m_ports[i].GetState() == PORT_OPENING)
            m_ports[i].Close();
}

// Returns false without touching the port when the launcher has nothing to give.
bool CEnemyMothership::LaunchThrough(CDockingPort& port)
{
    CGameObject* ship = m_launcher.Launch();
    if (!ship)
        return false;
    // Only drones are told which mothership launched them; every other ship is recorded as a
    // fighter.
    if (auto* drone = dynamic_cast<CEnemyDrone*>(ship))
    {
        drone->SetLauncher(GetHandle());
        NoteMet("launch.drone");
    }
    else
        NoteMet("launch.fighter");
    ship->SetVisible(false);
    ship->SetPosition(GetPosition());
    ship->GetBody().previousPosition = GetPosition();
    ship->GetBody().angle = 0.0f;
    // The shape is placed after the position and angle are set, so its collision shape sits at the
    // centre before the port takes the ship.
    ship->PlaceShape();
    port.TakeObject(ship->GetHandle(), false, nullptr, nullptr);
    ship->SetFrozen(true);
    return true;
}

// The last two flags passed to Destroy are always opposite to each other.
void CEnemyMothership::DestroyAllPorts(bool withEffects)
{
    for (int i = 0; i < m_portCount; ++i)
        m_ports[i].Destroy(*this, &m_objectBody, withEffects, !withEffects);
}

bool CEnemyMothership::IsPartAlive(int index) const
{
    // An index the body does not have counts as a dead part.
    return index >= 0 && index < GetPartCount() && m_objectBody.GetPart(static_cast<size_t>(index)).m_health > 0;
}

SBodyPart* CEnemyMothership::GetPart(int index)
{
    return index >= 0 && index < GetPartCount() ? &m_objectBody.GetPart(static_cast<size_t>(index)) : nullptr;
}

const SBodyPart* CEnemyMothership::GetPart(int index) const
{
    return index >= 0 && index < GetPartCount() ? &m_objectBody.GetPart(static_cast<size_t>(index)) : nullptr;
}

void CEnemyMothership::DestroyPart(int index)
{
    // An out-of-range index is ignored.
    if (index >= 0 && index < GetPartCount())
        m_objectBody.DestroyPart(MakeSpriteOwner(*this), index);
}

uint32_t CEnemyMothership::GetHitTag() const
{
    // The partner of this mothership's own shape is the shape the last hit touched. There is no
    // tag when the mothership has no shape or its shape has no partner.
    const CCollisionShape* hit = m_body.shape ? m_body.shape->GetPartner() : nullptr;
    return hit ? hit->GetTag() : 0;
}

// ---- the state word and the mining set-up ------------------------------------------

int32_t CEnemyMothership::MakeLoadedBargeWord(int32_t zone)
{
    // A negative zone counts as zone 0. The word has bit 0 as its valid bit, bits 8 to 19 set for
    // all 12 parts alive, and the reserve from bit 20 up. For example, a reserve of 2 gives
    // 0x2FFF01.
    const uint32_t reserve = static_cast<uint32_t>(GetGameRandom().Below(std::max(zone, 0) + 1) + 1);
    return static_cast<int32_t>(1u | (0xFFFu << 8) | (reserve << 20));
}

// Only a mining mothership has a word to keep: the zone state takes a parked entry
// whose word has the valid bit for a mining barge, so a carrier that was met and left
// again must not come back as one (its group would mine and show as a barge's).
void CEnemyMothership::SaveStateWord(int32_t& word)
{
    // A word of 0 lacks the valid bit, so RestoreStateWord ignores it.
    if (m_config != MOTHERSHIP_MINING)
    {
        word = 0;
        return;
    }
    uint32_t value = 1;
    // Only the first STATE_PARTS parts fit in bits 8 to 19; with fewer parts, only their bits can
    // be set.
    const int parts = std::min(STATE_PARTS, GetPartCount());
    for (int i = 0; i < parts; ++i)
        if (IsPartAlive(i))
            value |= 1u << (8 + i);
    // The reserve is masked to 12 bits, giving 0 to 4095 in bits 20 to 31. For example, parts 0
    // and 2 alive with a reserve of 3 gives 0x300501.
    value |= (static_cast<uint32_t>(m_miningReserve) & 0xFFFu) << 20;
    word = static_cast<int32_t>(value);
}

void CEnemyMothership::RestoreStateWord(int32_t word)
{
    const uint32_t value = static_cast<uint32_t>(word);
    // Does nothing for a non-mining mothership or for a word without bit 0.
    if (m_config != MOTHERSHIP_MINING || !(value & 1u))
        return;
    const int parts = std::min(STATE_PARTS, GetPartCount());
    // A clear bit destroys its part; a set bit never revives a part that is already dead.
    for (int i = 0; i < parts; ++i)
        if (!(value & (1u << (8 + i))))
            DestroyPart(i);
    // The shift is done on the unsigned value, so the reserve comes back as 0 to 4095.
    m_miningReserve = static_cast<int32_t>(value >> 20);
}

// Health is multiplied by 1 + level / 2 in integer maths: levels 0 and 1 keep it, 2 and 3 double
// it, and 4 triples it. Turrets 0 up to 2 - level are disabled: three at level 0, one at level 2,
// none from level 3 up. Ports 0 and 1 are destroyed, without effects, up to level 2.
void CEnemyMothership::ApplyMiningDifficulty(int32_t level)
{
    level = std::max(level, 0);
    const int parts = std::min(STATE_PARTS, GetPartCount());
    for (int i = 0; i < parts; ++i)
        GetPart(i)->m_health = SaturatedProduct(GetPart(i)->m_health, 1 + level / 2);
    for (int i = 0; i < 3 - level; ++i)
        DisableTurret(i);
    if (level <= 2)
        for (int i = 0; i < 2; ++i)
            if (CDockingPort* port = GetPort(i))
                port->Destroy(*this, &m_objectBody, false, true);
}

// ---- think and move --------------------------------------------------------------

bool CEnemyMothership::RunDeath()
{
    CGame* game = GetGame();
    // Returning false here skips both the living step and the death timer while the mothership is
    // unloaded, warping, on hold or not shown.
    if (!m_loaded || !game || m_info.warpState != WARP_NONE || IsWorldOnHold() || !m_info.shown)
        return false;
    // These run flags are raised on every thinking frame while it lives; Die lowers them again.
    if (m_config == MOTHERSHIP_INTERDICTOR)
        game->GetRun().interdictorPresent = true;
    else if (m_config == MOTHERSHIP_SPIRAL)
        game->GetRun().shieldJam = true;
    // A death time of 0 means alive, so the caller goes on to RunLiving.
    if (m_deathTime == 0)
    {
        if (!IsBossType())
            NoteMet(CONFIG_MET_KEYS[m_config]);
        return true;
    }
    // While the death delay runs, the mothership is held still and does no living step.
    if (!HasTimeCome(game->GetTime(), m_deathTime))
    {
        StopMotion();
        return false;
    }
    // The pod is thrown before Die removes the mothership from the world.
    LeaveWreckPod();
    Die();
    return false;
}

void CEnemyMothership::LeaveWreckPod()
{
    CGame* game = GetGame();
    // Bosses never leave a wreck pod.
    if (!game || IsBossType())
        return;
    CDirectorLink& director = game->GetDirector();
    if (m_config == MOTHERSHIP_MINING)
    {
        // This barge still counts until it has left the world.
        if (std::max(0, game->GetZones().CountMiningBargesLeft() - 1) > 0 ||
            director.IsFlagRaised(DIRECTOR_BOSS_CHAT, DIRECTOR_MINING_CLEAR_FLAG))
            return;
        director.RaiseFlag(DIRECTOR_BOSS_CHAT, DIRECTOR_MINING_CLEAR_FLAG);
    }
    else
    {
        const int zone = game->GetZones().GetZoneIndex();
        // The number of zones PRIZE_CARRIER covers (5). Any zone index outside it leaves no pod.
        const int zones = static_cast<int>(sizeof(PRIZE_CARRIER) / sizeof(PRIZE_CARRIER[0]));
        // For example, in zone 2 only a crusher leaves a pod, and only the first one to die there,
        // because the flag is raised right after.
        if (zone < 0 || zone >= zones || PRIZE_CARRIER[zone] != m_config ||
            director.IsFlagRaised(DIRECTOR_VISIT_CHAT, DIRECTOR_WRECK_POD_FLAG))
            return;
        director.RaiseFlag(DIRECTOR_VISIT_CHAT, DIRECTOR_WRECK_POD_FLAG);
    }
    CAsteroid* pod = ThrowPod(ASTEROID_WRECK_POD, false, m_config * 256 + GetType());
    if (!pod)
        return;
    // Kept out of the enemy count.
    pod->GetInfo().notCountedAsEnemy = true;
    NoteMet("pod.wreck");
    if (m_config == MOTHERSHIP_MINING)
        NoteMet("wreck.mining");
    else
        NoteMetNumbered("wreck.carrier.z", game->GetZones().GetZoneIndex());
}

// Each scan rebuilds both results from scratch. A good-team object in range sets the threat only
// when launchIfThreat is on. Every object not on the bad team, good or otherwise, goes into
// m_nearby. Turret targets are chosen after the list is complete.
void CEnemyMothership::Scan()
{
    CGame* game = GetGame();
    m_nearby.clear();
    m_threatened = false;
    CWorld* world = game ? game->GetWorld() : nullptr;
    if (!world || !game->GetQuadtree())
        return;
    std::vector<int32_t> handles;
    game->GetQuadtree()->QueryHandles(GetPosition(), m_defensiveRange, handles, true, true);
    for (int32_t handle : handles)
    {
        CGameObject* object = world->GetObject(handle);
        if (!object || object == this)
            continue;
        if (m_launchIfThreat && object->GetTeam() == GOOD_TEAM)
            m_threatened = true;
        if (object->GetTeam() != BAD_TEAM)
            m_nearby.push_back(handle);
    }
    ChooseTurretTargets();
}

void CEnemyMothership::RunLiving()
{
    // The first call scans at once, because m_scanned is false; after that it scans every SCAN_MS.
    // The unsigned subtraction stays correct when the clock wraps.
    const uint32_t now = GetGameClock();
    if (!m_scanned || now - m_lastScan >= SCAN_MS)
    {
        m_scanned = true;
        m_lastScan = now;
        Scan();
    }
    m_launcher.CheckNextSlot();
    // Updated only once the launcher has nothing remaining, so the flag never changes while
    // launches are still due.
    if (m_launcher.GetRemaining() <= 0)
        m_allLaunchedGone = m_launcher.IsEmpty();
    // Once set here, the defenceless flag is not cleared by this method.
    if (m_arbiter.Update(now) && !IsAnyTurretAlive())
        GetContext().m_defenceless = true;
    UpdateTurrets();
    CheckDeparture();
}

void CEnemyMothership::CheckDeparture()
{
    CGame* game = GetGame();
    // The counter must have reached 0 through lost mining parts, and the reserve must be positive.
    if (!game || m_config != MOTHERSHIP_MINING || m_miningReserve <= 0 || m_departureCounter > 0)
        return;
    const SRunState& run = game->GetRun();
    if (run.quickShip || run.survival || game->GetDirector().IsRuleInForce(RULE_MINING_SHIPS_STAY))
        return;
    const uint32_t now = GetGameClock();
    // Below the interval, nothing happens. After it, each call has a 1 in DEPARTURE_CHANCE chance
    // to go on. The check time is updated only when the draw succeeds, so a failed draw retries on
    // the next call.
    if (now - m_lastDepartureCheck < DEPARTURE_CHECK_MS || GetGameRandom().Below(DEPARTURE_CHANCE) != 0)
        return;
    m_lastDepartureCheck = now;
    CZoneLink& zones = game->GetZones();
    // A group still warping waits another full interval before the next try.
    if (!zones.IsGroupSettled(*this))
        return;
    --m_miningReserve;
    zones.WarpOutGroup(*this);
}

void CEnemyMothership::Think()
{
    // RunLiving runs only while alive and active, as decided by RunDeath.
    if (RunDeath())
        RunLiving();
}

bool CEnemyMothership::Move()
{
    if (!m_loaded)
    {
        PlaceShape();
        return false;
    }
    if (IsWorldOnHold())
        return false;
    const CGame* game = GetGame();
    // The force is copied before integrating, so the flames are driven by this frame's thrust.
    const CVector2D thrust = m_body.force;
    // With no game, the integration is given a world width of 0.
    m_body.Integrate(game ? game->GetWorldWidth() : 0.0f);
    m_flames.Update(*this, thrust, &m_objectBody);
    // The ports are updated after the shape is placed, so they follow the new position.
    PlaceShape();
    for (int i = 0; i < m_portCount; ++i)
        m_ports[i].Update(*this, &m_objectBody);
    UpdateBody();
    return true;
}

void CEnemyMothership::UpdateSprite()
{
    // A hidden mothership's sprite and turrets are not moved.
    if (!m_info.shown)
        return;
    CAnimatedSprite& sprite = m_objectBody.GetSprite();
    sprite.SetAngle(m_body.angle);
    sprite.SetPosition(GetPosition());
    PlaceTurrets();
}

void CEnemyMothership::Collide(CGameObject& other)
{
    // Two motherships, or any two objects on the same team, never push each other.
    if (other.GetType() == GetType() || other.GetTeam() == GetTeam())
        return;
    CollideBodies(other);
}

void CEnemyMothership::SetVisible(bool visible)
{
    CEnemyObject::SetVisible(visible);
    for (int i = 0; i < m_portCount; ++i)
        m_ports[i].SetVisible(visible);
    ShowTurrets(visible);
    // The flames stay hidden while warping, even when the mothership is made visible.
    m_flames.SetAllHidden(!visible || m_info.warpState != WARP_NONE);
}

void CEnemyMothership::SetWarpState(EWarpState state)
{
    m_info.warpState = state;
    // A warping mothership cannot be hit; TakeDamage checks collidable.
    m_info.collidable = state == WARP_NONE;
    if (state != WARP_NONE)
        StopMotion();
    m_flames.SetAllHidden(state != WARP_NONE || !m_info.shown);
    EnableTurrets(state == WARP_NONE);
}

// ---- hits and death --------------------------------------------------------------

bool CEnemyMothership::IsFromOwnSide(const CGameObject* source) const
{
    // A null source is never treated as one of its own side.
    return source && source->GetTeam() == GetTeam();
}

void CEnemyMothership::StartDying(uint32_t delayMs)
{
    // Calling it again while dying changes nothing.
    if (m_deathTime != 0)
        return;
    m_body.health = 0;
    m_deathTime = GetGameClock() + delayMs;
    // 0 means alive, so a clock sum that wraps to 0 is moved to 1. For example, a clock at
    // 0xFFFFFE0C plus 500 gives 0, which becomes 1.
    if (m_deathTime == 0)
        m_deathTime = 1;
    if (!m_deathEffect.empty())
        GetEffectRequests().StartEffect(m_deathEffect.c_str(), GetHandle(), GetPosition(), VelocityPerSecond(*this));
}

bool CEnemyMothership::TakePartHit(int32_t amount, int& partIndex)
{
    // Stays -1 unless HitPart sets it to the part that was hit.
    partIndex = -1;
    return m_objectBody.HitPart(MakeSpriteOwner(*this), amount, partIndex);
}

bool CEnemyMothership::TakeCoreHit(int32_t kind, int32_t amount, uint32_t deathDelay, int32_t points)
{
    CGame* game = GetGame();
    if (!game)
        return false;
    const uint32_t tag = GetHitTag();
    // A hit counts as on the core only when a shape was touched and its tag is the packed "CORE"
    // tag.
    const bool onCore = tag != 0 && tag == PackCollisionTag("CORE");
    if (m_coreVulnerableOnly && !onCore)
        return false;
    // Kind 2 hits and core hits are ignored while the core is invulnerable.
    if (m_coreInvulnerable && (kind == 2 || onCore))
        return false;
    // The body flashes even for a hit that does not kill, using the still variant while a text
    // page, the show rule or a world hold is in force.
    const bool still = game->GetTextPages().IsAnyPageShowing() ||
                       game->GetDirector().IsRuleInForce(RULE_CHAT_ON_SHOW) || IsWorldOnHold();
    m_objectBody.Flash(still);
    m_body.health -= amount;
    // The mothership survives with 1 health or more; for example, 30 health hit for 30 reaches 0
    // and dies.
    if (m_body.health >= 1)
        return false;
    StartDying(deathDelay);
    // Kill points go to the campaign only on the hit that starts the death.
    game->GetCampaign().AddKill(points);
    return true;
}

bool CEnemyMothership::TakeDamage(int32_t, CGameObject* source, int32_t kind, int32_t amount)
{
    // The rules run in a fixed order: already dead or not hittable, team, asteroid, spent mining
    // barge, turret, part, then core.
    if (m_body.health <= 0 || !m_info.collidable || !m_loaded)
        return false;
    // A crusher takes hits even from its own side.
    if (m_config != MOTHERSHIP_CRUSHER && IsFromOwnSide(source))
        return false;
    const bool mining = m_config == MOTHERSHIP_MINING;
    if (mining && source && source->GetType() == OBJECT_ASTEROID)
        return false;
    // Once all its tagged parts are gone, any hit that passes the earlier rules kills a mining
    // barge outright.
    if (mining && m_objectBody.AreTaggedPartsDestroyed())
    {
        StartDying(DEATH_DELAY_MS);
        if (CGame* game = GetGame())
            game->GetCampaign().AddKill(KILL_POINTS);
        return true;
    }
    // A hit taken by a turret goes no further.
    if (TakeTurretHit(amount))
        return false;
    int part = -1;
    if (TakePartHit(amount, part))
    {
        // A mining part destroyed by this hit spills its gems where its sprite stood and brings
        // departure one step closer, without going below 0.
        if (mining && !IsPartAlive(part))
        {
            SpillGems(GetPart(part)->m_sprite.GetPosition());
            m_departureCounter = std::max(0, m_departureCounter - 1);
        }
        return false;
    }
    // The spiral's core opens once neither shield part is alive. That includes parts missing from
    // the data, since those count as dead.
    if (m_config == MOTHERSHIP_SPIRAL && m_coreInvulnerable && !IsPartAlive(SPIRAL_SHIELD_PARTS[0]) &&
        !IsPartAlive(SPIRAL_SHIELD_PARTS[1]))
        m_coreInvulnerable = false;
    return TakeCoreHit(kind, amount, DEATH_DELAY_MS, KILL_POINTS);
}

// The level is clamped to 0 to 4 to index ZONE_GEM_SCALE, and the count is truncated. For example,
// a drone carrier (14 gems) in zone 2 gets 14 × 0.7 = 9.8, so 9 drops.
void CEnemyMothership::DropGems()
{
    CGame* game = GetGame();
    if (!game)
        return;
    const SRunState& run = game->GetRun();
    if (run.survival && run.noDrops)
        return;
    const int difficulty = game->GetCampaign().GetDifficulty();
    const int zone = game->GetZones().GetZoneIndex();
    int level = run.survival ? difficulty : zone;
    level = std::min(std::max(level, 0), 4);
    const int32_t count = static_cast<int32_t>(static_cast<float>(CONFIG_GEMS[m_config]) * ZONE_GEM_SCALE[level]);
    CRandom& random = GetGameRandom();
    for (int32_t i = 0; i < count; ++i)
    {
        int32_t kind = -1;
        // In survival above difficulty 3, every drop is a normal gem.
        if (run.survival && difficulty > 3)
            kind = ASTEROID_NORMAL_GEM;
        else
        {
            // Values up to 1 give normal large gems, 2 and 3 give rare large gems, and 4 to 6 give
            // very rare large gems. Above 6, an equipment pod drops only when a second draw over
            // zone + 1 gives 0; otherwise that slot drops nothing.
            const int32_t e = random.Below(10);
            if (e <= 1)
                kind = ASTEROID_NORMAL_GEM_LARGE;
            else if (e <= 3)
                kind = ASTEROID_RARE_GEM_LARGE;
            else if (e <= 6)
                kind = ASTEROID_VERY_RARE_GEM_LARGE;
            else if (random.Below(std::max(zone, 0) + 1) == 0)
                kind = ASTEROID_EQUIPMENT_POD;
        }
        // The pod is recorded only when the drop succeeded.
        if (kind >= 0 && DropGem(GetPosition(), kind) && kind == ASTEROID_EQUIPMENT_POD)
            NoteMet("pod.equipment");
    }
}

// Gems drop, and the run flags raised in RunDeath or ReadKeys are settled, before the mothership
// leaves the world.
void CEnemyMothership::Die()
{
    CGame* game = GetGame();
    if (game)
    {
        SRunState& run = game->GetRun();
        DropGems();
        if (m_config == MOTHERSHIP_INTERDICTOR)
            run.interdictorPresent = false;
        else if (m_config == MOTHERSHIP_SPIRAL)
            run.shieldJam = false;
        else if (m_config == MOTHERSHIP_MINING && run.survival)
            run.miningDone = true;
        // In quick-ship games a mining barge's death is checked against the goal; any other
        // mothership counts as a fighter kill.
        if (run.quickShip && m_config == MOTHERSHIP_MINING)
            game->GetGameFlow().WatchQuickShipGoal();
        else if (run.quickShip)
            game->GetGameFlow().CountQuickShipFighterKill();
    }
    RemoveFromWorld();
}
