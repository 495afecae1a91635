/*
 * Runs an enemy fighter through a behaviour arbiter set up in ReadKeys with a CFighterContext, a
 * CFighterPilot and wander, retreat and attack behaviours. Think first skips inactive or held
 * fighters. It then rescans its surroundings every SCAN_MS. While a scanned threat is alive, that
 * threat goes straight to the pilot and the arbiter is not updated. Move only integrates the body
 * and then refreshes the shape, the sprite body and the wake.
 */
#include "ships/EnemyFighter.h"

#include "core/DefinitionProblems.h"
#include "ships/EnemyTargets.h"
#include "ships/FighterBehaviours.h"
#include "ships/FighterPilot.h"
#include "ships/ShipPlacement.h"
#include "world/objects/Camera.h"
#include "world/game/Game.h"
#include "world/links/DirectorLink.h"
#include "world/links/ZoneLink.h"
#include "world/objects/Quadtree.h"
#include "world/objects/World.h"

#include <cstdio>
#include <memory>
#include <vector>

CEnemyFighter::CEnemyFighter() : CEnemyObject(OBJECT_ENEMY_FIGHTER)
{
}

CEnemyFighter::~CEnemyFighter() = default;

CFighterContext& CEnemyFighter::GetContext() const
{
    // Relies on ReadKeys having set up the arbiter with a CFighterContext. Calling this before
    // then is not supported by the code.
    return *static_cast<CFighterContext*>(m_arbiter.GetContext());
}

CFighterPilot& CEnemyFighter::GetPilot() const
{
    return GetContext().GetPilot();
}

bool CEnemyFighter::ReadKeys(const CDataTree& section, CDefinitionProblems&)
{
    section.GetFloat("armRange", m_armRange);
    section.GetFloat("defensiveRange", m_defensiveRange);
    section.GetFloat("engineForce", m_engineForce);
    section.GetInt("velocityLimit", m_body.velocityLimit);
    m_body.damping = DAMPING;
    ReadEffectName(section, "deathEffect", m_deathEffect);
    std::string wake;
    ReadEffectName(section, "wakeEffect", wake);
    m_wake.Spawn(wake, this);
    // Both weapon slots are reset first, so a slot with no "weaponN" block is left empty.
    for (int i = 0; i < WEAPONS; ++i)
    {
        m_weapons[i] = SFighterWeapon();
        char name[16];
        std::snprintf(name, sizeof(name), "weapon%d", i);
        if (const CDataTree* block = section.FindBlock(name))
            ReadWeapon(*block, m_weapons[i]);
    }

    m_arbiter.Setup(std::make_unique<CFighterContext>(*this), std::make_unique<CFighterPilot>(*this), DECISION_MS);
    m_arbiter.AddBehaviour(std::make_unique<CFighterWander>());
    m_arbiter.AddBehaviour(std::make_unique<CFighterRetreat>());
    m_arbiter.AddBehaviour(std::make_unique<CFighterAttack>());
    return true;
}

void CEnemyFighter::ReadWeapon(const CDataTree& block, SFighterWeapon& weapon)
{
    ReadEffectName(block, "weaponEffect", weapon.effect);
    block.GetFloat("fireRateSec", weapon.fireRate);
    block.GetVec2("offset", weapon.offset);
}

bool CEnemyFighter::IsQueenHeld() const
{
    CGame* game = GetGame();
    // Only a queen in zone QUEEN_ZONE can be held.
    if (!m_queen || !game || game->GetZones().GetZoneIndex() != QUEEN_ZONE)
        return false;
    const CDirectorLink& director = game->GetDirector();
    const uint32_t end = director.GetQueenFreezeEnd();
    // Held while the director reports the queen frozen, or once a nonzero freeze end has been
    // reached on the game clock.
    return director.IsQueenFrozen() || (end != 0 && HasTimeCome(game->GetTime(), end));
}

void CEnemyFighter::Think()
{
    if (!m_loaded)
        return;
    // The wake is stopped whenever the fighter cannot act, but its body still moves in Move.
    if (m_info.frozen || !m_info.shown || m_info.warpState != WARP_NONE || IsWorldOnHold())
    {
        m_wake.Stop();
        return;
    }
    if (IsQueenHeld())
        return;
    const uint32_t now = GetGameClock();
    // m_scanned forces a scan on the first active tick whatever the clock says. The unsigned
    // subtraction keeps the interval right when the clock wraps.
    if (!m_scanned || now - m_lastScan >= SCAN_MS)
    {
        m_scanned = true;
        m_lastScan = now;
        Scan();
    }
    // A live threat takes over the pilot and skips the arbiter. A threat that is gone or dead is
    // dropped, and the arbiter resumes on the same tick.
    if (m_asteroidThreat != NO_OBJECT)
    {
        CWorld* world = GetRunningWorld();
        CGameObject* threat = world ? world->GetObject(m_asteroidThreat) : nullptr;
        if (threat && threat->GetBody().health > 0)
        {
            GetPilot().Engage(m_asteroidThreat);
            GetPilot().Sense();
            return;
        }
        m_asteroidThreat = NO_OBJECT;
    }
    m_arbiter.Update(now);
}

void CEnemyFighter::Scan()
{
    CGame* game = GetGame();
    CWorld* world = game ? game->GetWorld() : nullptr;
    CFighterContext& context = GetContext();
    // Both counts are rebuilt from scratch on each scan.
    context.m_friendlyCount = 0;
    m_asteroidThreat = NO_OBJECT;
    if (!world || !game->GetQuadtree())
        return;
    CGameObject* leader = world->GetObject(m_leader);
    if (!leader)
        m_leader = NO_OBJECT;
    // The current leader's mass is the bar to beat, so a leader is kept until a heavier ally, or a
    // nearer one of its type, is seen.
    int32_t bestMass = leader ? leader->GetBody().mass : 0;

    std::vector<CGameObject*> near;
    game->GetQuadtree()->QueryObjects(GetPosition(), m_armRange, near, true, true);
    bool enemyPresent = false;
    std::vector<CGameObject*> others;
    for (CGameObject* object : near)
    {
        const EObjectType type = object->GetType();
        if (type == OBJECT_STATION || type == OBJECT_PLAYER_SHIP)
        {
            enemyPresent = true;
            continue;
        }
        // Objects not on BAD_TEAM are not allies. They are kept only as possible threats.
        if (object->GetTeam() != BAD_TEAM)
        {
            others.push_back(object);
            continue;
        }
        if (object == this)
            continue;
        ++context.m_friendlyCount;
        const float distance = MeasureTarget(*object, GetPosition(), 0.0f).distance;
        // The leader may itself be in the list, but it never replaces itself: its mass is not
        // greater and its distance is not less.
        const bool nearerOfItsKind = leader && object->GetType() == leader->GetType() &&
                                     distance < MeasureTarget(*leader, GetPosition(), 0.0f).distance;
        if (object->GetBody().mass > bestMass || nearerOfItsKind)
        {
            leader = object;
            m_leader = object->GetHandle();
            bestMass = object->GetBody().mass;
        }
    }
    // With the player ship or the station in range, asteroids are not treated as threats.
    if (enemyPresent)
        return;
    // The first other object that comes closer in the next tick, within reach.
    for (CGameObject* object : others)
    {
        const CVector2D now = object->GetPosition() - GetPosition();
        const CVector2D next = (object->GetPosition() + object->GetBody().velocity) - (GetPosition() + m_body.velocity);
        // Closing means the squared gap shrinks after one step of both velocities. Example: a gap
        // of (100, 0) with the other moving (-5, 0) becomes (95, 0), and 9025 is less than 10000.
        if (next.Dot(next) < now.Dot(now) && MeasureTarget(*object, GetPosition(), 0.0f).distance < m_defensiveRange)
        {
            m_asteroidThreat = object->GetHandle();
            return;
        }
    }
}

bool CEnemyFighter::Move()
{
    if (!m_loaded)
    {
        PlaceShape();
        return false;
    }
    const CGame* game = GetGame();
    // No thrust is added here. The body moves on whatever force and velocity it already has.
    m_body.Integrate(game ? game->GetWorldWidth() : 0.0f);
    PlaceShape();
    UpdateBody();
    UpdateWake();
    return true;
}

void CEnemyFighter::UpdateWake()
{
    if (!m_wake.IsValid())
        return;
    CGame* game = GetGame();
    // A wake off the camera is stopped, to be restarted when the fighter comes back into view.
    const bool onScreen = game && game->GetCamera().IsVisible(GetPosition(), m_body.radius);
    if (!onScreen || !m_info.shown || m_info.warpState != WARP_NONE)
    {
        m_wake.Stop();
        return;
    }
    m_wake.Place(GetPosition(), m_body.angle, VelocityPerSecond(*this));
    if (!m_wake.IsRunning())
        m_wake.Start();
    else if (m_wake.IsEmittingStopped())
        m_wake.ResumeEmitting();
}

void CEnemyFighter::UpdateSprite()
{
    CAnimatedSprite& sprite = m_objectBody.GetSprite();
    // Unlike the drone, the fighter's sprite always turns with its body.
    sprite.SetAngle(m_body.angle);
    sprite.SetPosition(GetPosition());
}

void CEnemyFighter::Collide(CGameObject& other)
{
    // Collision is not skipped when frozen. Only fighters and same-team objects are ignored.
    if (other.GetType() == GetType() || other.GetTeam() == GetTeam())
        return;
    CollideBodies(other);
}

void CEnemyFighter::SetVisible(bool visible)
{
    CEnemyObject::SetVisible(visible);
    if (!visible)
        m_wake.Stop();
}

void CEnemyFighter::SetWarpState(EWarpState state)
{
    m_info.warpState = state;
    // A warping fighter cannot be hit, and its motion is zeroed for the warp.
    m_info.collidable = state == WARP_NONE;
    if (state != WARP_NONE)
    {
        StopMotion();
        m_wake.Stop();
    }
}
