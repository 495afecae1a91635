/*
 * Builds and flies the player's ship. LoadFromFile turns a design from the level's database into a
 * CShipRuntime, together with the hull sprite, collision shape, mass, health, engine and flames.
 * Each frame, Think reads the controls through the director's gates into the runtime's throttle,
 * weapon groups and beam, steps the runtime, and adds its thrust to the body's force. Move then
 * integrates the body and places the parts, sprite and flames. Freezing and warping zero the
 * motion and turn collisions off. The turn speed is a static shared by every instance, and the
 * destructor credits the flight time to the campaign.
 */
#include "ships/PlayerShip.h"

#include "core/MetRecord.h"
#include "ships/ShipLevelData.h"
#include "world/game/Game.h"
#include "world/links/CampaignLink.h"
#include "world/links/DirectorLink.h"
#include "world/links/GameFlowLink.h"
#include "world/links/HudLink.h"
#include "world/links/ZoneLink.h"
#include "world/objects/PushGrid.h"
#include "world/objects/World.h"

#include <algorithm>

int32_t CPlayerShip::s_turnSpeed = 0;

namespace
{
// The node kind whose push grid shoves the player ship about.
constexpr int PUSHING_NODE_KIND = 6;
// Move multiplies the push grid's value by this, so the force is reversed and eightfold.
constexpr float NODE_PUSH = -8.0f;
constexpr float BOOST_SPEED = 1.5f;

// Counting a hold as well as a fresh press lets turning and thrust keep going while the key stays
// down.
bool IsActionOn(const SControlAction& action)
{
    return action.down || action.held;
}
} // namespace

CPlayerShip::CPlayerShip() : CGameObject(OBJECT_PLAYER_SHIP)
{
    const CGame* game = GetGame();
    // Taken from the zone clock; the destructor uses it for flight time, and damage is refused
    // while the clock is still below it.
    m_creationStamp = game ? game->GetZones().GetClock() : 0;
}

CPlayerShip::~CPlayerShip()
{
    CGame* game = GetGame();
    if (game && m_runtime)
    {
        // Only a ship with a runtime has a design, and so a storage slot to credit.
        uint32_t flown = game->GetZones().GetClock() - m_creationStamp;
        game->GetCampaign().AddShipFlightTime(GetStorageSlot(), flown);
    }
}

int32_t CPlayerShip::GetStorageSlot() const
{
    return m_runtime && m_runtime->GetDesign() ? m_runtime->GetDesign()->m_storageSlot : 0;
}

int32_t CPlayerShip::GetCargoCapacity(int32_t hullIndex, int32_t cargoPods)
{
    // For hull 3 with 2 cargo pods: base 40, then 40 + 2 * (40 / 4) = 60; the integer division
    // gives hull 2 only 7 extra per pod.
    int32_t base = hullIndex == 2 ? 30 : hullIndex == 3 ? 40 : hullIndex == 4 ? 50 : SCargoHold::DEFAULT_CAPACITY;
    return base + cargoPods * (base / 4);
}

bool CPlayerShip::ApplyConfig(int32_t slot)
{
    CShipComponentDatabase* database = GetLevelShipDatabase();
    // When the slot holds no design, LoadFromFile is never called, so the current runtime is kept.
    const CShipConfig* design = database ? database->GetShipConfig(slot) : nullptr;
    return design && LoadFromFile(design->m_ident.c_str());
}

bool CPlayerShip::LoadFromFile(const char* ident)
{
    // Dropped first, so any failure below leaves the ship without a runtime, and Think and Move
    // then do nothing.
    m_runtime.reset();
    CShipComponentDatabase* database = GetLevelShipDatabase();
    const CShipConfig* design = database && ident ? database->GetShipConfigByIdent(ident) : nullptr;
    if (!design)
        return false;
    auto runtime = std::make_unique<CShipRuntime>();
    if (!runtime->Build(*design, *database, *this))
        return false;
    // Installed only after Build succeeds.
    m_runtime = std::move(runtime);
    // A new ship starts without the last one's spin.
    s_turnSpeed = 0;

    m_hullDef = database->GetHullDef(design->m_hull);
    m_hullIndex = design->m_hull;
    // The previous hull's sprite is released before loading; a hull without a body sprite leaves
    // the ship with none.
    m_bodySprite.Destroy();
    m_bodyRef.Release();
    if (m_hullDef->m_bodySprite)
    {
        m_bodyRef.Load(*m_hullDef->m_bodySprite, true);
        m_bodySprite.Load(*m_hullDef->m_bodySprite, m_bodyRef, DRAW_PLANE);
        m_bodySprite.Show();
    }
    m_runtime->GetCargo().m_capacity = GetCargoCapacity(m_hullIndex, m_runtime->CountCargoPods());

    // The last engine pod drives the ship; without one there is no engine.
    m_engineDef = nullptr;
    // Reset so that a design without an engine pod, or whose pod sits in no hull slot, keeps a
    // zero offset.
    m_engineOffset = CVector2D();
    const int32_t enginePod = design->FindEnginePod();
    if (enginePod >= 0)
    {
        const SShipPod& pod = design->m_pods[enginePod];
        m_engineDef = static_cast<const CEngineDef*>(database->GetComponentDef(COMPONENT_ENGINE, pod.m_defIndex));
        if (const SHullPodSlot* slot = m_hullDef->FindSlot(pod.m_topLeft))
            m_engineOffset = slot->m_launchOffset;
    }

    // Kept apart from the body so that Move can rebuild the unboosted velocity limit every frame.
    m_totalMass = m_runtime->GetTotalMass();
    m_velocityLimit = m_runtime->GetVelocityLimit();
    m_damping = m_runtime->GetDamping();
    m_hullHealth = static_cast<int32_t>(m_hullDef->m_health);
    m_body.mass = static_cast<int32_t>(m_totalMass);
    m_body.velocityLimit = m_velocityLimit;
    m_body.damping = m_damping;
    m_body.health = m_hullHealth;

    // Each ship gets its own clone of the hull's chain; the radius is read only from a circle
    // shape.
    m_body.shape = m_hullDef->m_collision ? m_hullDef->m_collision->CloneChain() : nullptr;
    if (m_body.shape && m_body.shape->IsCircle())
        m_body.radius = static_cast<const CCollisionCircle&>(*m_body.shape).GetRadius();
    PlaceShape();

    m_runtime->GetShield().SetUp(*this);
    m_flames.SetUp(*this, m_engineDef, m_hullIndex, design->m_storageSlot == 0);
    m_beamRefusedSound.Set(BEAM_REFUSED_SOUND, BEAM_REFUSED_VOLUME, false, false);
    // Cleared so that a reloaded ship is not left waiting to die.
    m_deathTime = 0;
    UpdateSprite();
    return true;
}

void CPlayerShip::UpdateHud()
{
    // Called only from Think, after it has checked the game and the runtime.
    CHudLink& hud = GetGame()->GetHud();
    if (!hud.IsVisible())
        return;
    const CShipRuntime& runtime = *m_runtime;
    hud.SetGauge(HUD_GAUGE_HEALTH, static_cast<float>(m_hullHealth), static_cast<float>(m_body.health));
    hud.SetGauge(HUD_GAUGE_ENERGY, runtime.GetGeneratorEnergy(), runtime.GetEnergyLeft());
    hud.SetGauge(HUD_GAUGE_GEMS, static_cast<float>(runtime.GetCargo().m_capacity),
                 static_cast<float>(runtime.GetCargo().m_load));
    const SShieldState& shield = runtime.GetShield();
    // The shield gauge shows only for a nonzero capacity, the battery gauge only for a positive
    // one.
    if (shield.m_capacity != 0.0f)
    {
        hud.SetGauge(HUD_GAUGE_SHIELD, shield.m_capacity, shield.m_energy);
        hud.ShowGauge(HUD_GAUGE_SHIELD);
    }
    else
        hud.HideGauge(HUD_GAUGE_SHIELD);
    if (runtime.GetBatteryCapacity() > 0.0f)
    {
        hud.SetGauge(HUD_GAUGE_BATTERY, runtime.GetBatteryCapacity(), runtime.GetBatteryCharge());
        hud.ShowGauge(HUD_GAUGE_BATTERY);
    }
    else
        hud.HideGauge(HUD_GAUGE_BATTERY);
    const SShipControls& controls = runtime.GetControls();
    // An empty magazine flashes the icon even if low is also set.
    hud.SetAmmoIcon(controls.ammoEmpty ? HUD_AMMO_FLASHING : controls.ammoLow ? HUD_AMMO_SHOWN : HUD_AMMO_HIDDEN);
}

// While the exit warning is open the shield holds; otherwise a jamming mothership
// holds it down for as long as it is about.
void CPlayerShip::UpdateShieldJam()
{
    CGame& game = *GetGame();
    if (game.GetGameFlow().IsExitWarningOpen())
        m_runtime->GetShield().SetSuspended(false);
    else if (!m_info.frozen)
    {
        // A frozen ship's suspension is left as SetFrozen set it.
        m_runtime->GetShield().SetSuspended(game.GetRun().shieldJam);
        if (game.GetRun().shieldJam && m_runtime->GetShield().m_capacity > 0.0f)
            NoteMet("shield.jammed");
    }
}

void CPlayerShip::Steer()
{
    CGame& game = *GetGame();
    if (!game.GetDirector().IsGateOpen(GATE_STEERING))
    {
        // With the gate closed the turn speed is kept and the angle is not touched.
        m_runtime->SetThrottle(false, false, false);
        return;
    }
    const CControls& controls = game.GetControls();
    // Pressing the opposite way first drops the speed to zero: at 6, a left press gives min(6, 0)
    // - 3 = -3, and a hold reaches -15 in five ticks. Released, 15 decays through 9, 5, 3 and 1 to
    // 0 by truncation.
    if (IsActionOn(controls.GetAction(ACTION_TURN_LEFT)))
        s_turnSpeed = std::max(std::min(s_turnSpeed, 0) - TURN_STEP, -TURN_MAX);
    else if (IsActionOn(controls.GetAction(ACTION_TURN_RIGHT)))
        s_turnSpeed = std::min(std::max(s_turnSpeed, 0) + TURN_STEP, TURN_MAX);
    else
        s_turnSpeed = static_cast<int32_t>(static_cast<float>(s_turnSpeed) * TURN_DECAY);
    float angle = m_body.angle + static_cast<float>(s_turnSpeed);
    // Wraps the angle into [0, 360).
    while (angle >= 360.0f)
        angle -= 360.0f;
    while (angle < 0.0f)
        angle += 360.0f;
    m_body.angle = angle;

    const bool engine = m_engineDef != nullptr;
    const SControlAction& thrust = controls.GetAction(ACTION_THRUST);
    // Reverse is tried only when thrust is off or the ship is warping.
    if (IsActionOn(thrust) && m_info.warpState == WARP_NONE)
    {
        // Boost is a tap of thrust after a pause; the escape pod has none.
        const bool boost = thrust.repressed && GetStorageSlot() != 0;
        m_runtime->SetThrottle(engine, true, boost);
    }
    else if (IsActionOn(controls.GetAction(ACTION_REVERSE)))
        m_runtime->SetThrottle(engine, false, false);
    else
        m_runtime->SetThrottle(false, false, false);
}

void CPlayerShip::ReadWeapons()
{
    CGame& game = *GetGame();
    for (int group = 1; group <= 2; ++group)
    {
        // Relies on the second fire action following ACTION_FIRE_1, so group 2 reads ACTION_FIRE_1
        // + 1.
        const SControlAction& fire = game.GetControls().GetAction(ACTION_FIRE_1 + group - 1);
        if (game.GetDirector().IsGateOpen(group == 1 ? GATE_FIRE_GROUP_1 : GATE_FIRE_GROUP_2))
            m_runtime->SetGroupButtons(group, fire.down, fire.repressed, fire.held);
        else
            m_runtime->SetGroupButtons(group, false, false, false);
    }
}

void CPlayerShip::ReadBeam()
{
    CGame& game = *GetGame();
    const SControlAction& beam = game.GetControls().GetAction(ACTION_BEAM);
    bool asked = game.GetDirector().IsGateOpen(GATE_GRAVITY_BEAM) && (beam.down || beam.held || beam.repressed);
    // A full hold turns the beam off and plays the refusal sound on every frame it is asked for.
    if (asked && m_runtime->GetCargo().IsFull())
    {
        m_beamRefusedSound.Play(GetPosition());
        asked = false;
    }
    m_runtime->SetBeam(asked);
}

void CPlayerShip::ReadStationCall()
{
    CGame& game = *GetGame();
    // Only a fresh press calls; holding the key does nothing more.
    if (!game.GetControls().GetAction(ACTION_CALL_STATION).down || !game.GetDirector().IsGateOpen(GATE_CALL_STATION))
        return;
    const SRunState& run = game.GetRun();
    if (run.quickShip || run.survival)
        return;
    // Only the tutorial keeps the station away from a boss node.
    if (game.GetDirector().IsRuleInForce(RULE_STATION_SHUNS_BOSS_NODE) && game.GetZones().IsAtBossNode())
        return;
    // With the station present, RequestStationHelp limits the calls; otherwise a new station comes
    // only when the boss state says it is away.
    if (game.GetWorld() && game.GetWorld()->GetObject(game.GetStationHandle()))
        RequestStationHelp(GetPosition());
    else if (run.bossState == BOSS_STATE_STATION_AWAY)
        game.GetGameFlow().SpawnStation();
}

void CPlayerShip::Think()
{
    CGame* game = GetGame();
    if (!game || !m_runtime)
        return;
    UpdateHud();
    UpdateShieldJam();
    if (m_info.frozen)
    {
        // The controls are flushed once per freeze, while the runtime's controls are cleared and
        // it still steps every frozen frame.
        if (!m_controlsFlushed)
            game->GetControls().Flush(game->GetFrameCount());
        m_controlsFlushed = true;
        m_runtime->ClearControls();
        m_runtime->Step();
        return;
    }
    m_controlsFlushed = false;
    // Once death is pending, steering and firing stop and the body is held still until Die.
    if (m_deathTime != 0)
    {
        if (game->GetTime() >= m_deathTime)
            Die();
        else
        {
            m_body.velocity = CVector2D();
            m_body.force = CVector2D();
        }
        return;
    }
    Steer();
    // Copied after Steer has set the throttle for this frame.
    game->GetRun().shipBoosting = m_runtime->GetControls().boost;
    ReadWeapons();
    ReadBeam();
    ReadStationCall();
    m_runtime->Step();
    // Thrust is taken after Step, along the facing that Steer just set.
    CVector2D direction;
    direction.SetFromAngle(m_body.angle);
    m_body.force += m_runtime->GetThrust(direction);
}

bool CPlayerShip::Move()
{
    CGame* game = GetGame();
    if (!m_runtime)
        return false;
    if (m_info.frozen)
    {
        UpdateSprite();
        m_runtime->UpdateParts();
        return false;
    }
    if (game && game->GetPushGrid() && game->GetZones().GetNodeKind() == PUSHING_NODE_KIND)
        m_body.force += game->GetPushGrid()->GetPush(GetPosition()) * NODE_PUSH;
    const SShipControls& controls = m_runtime->GetControls();
    const bool boosting = controls.thrust && controls.boost;
    // Rebuilt from the stored limit each frame so that boosting never compounds: a limit of 20
    // becomes 30 only while thrust and boost are both on.
    m_body.velocityLimit =
        boosting ? static_cast<int32_t>(static_cast<float>(m_velocityLimit) * BOOST_SPEED) : m_velocityLimit;
    // A world width of 0 is passed when there is no game.
    m_body.Integrate(game ? game->GetWorldWidth() : 0.0f);
    m_runtime->UpdateParts();
    UpdateSprite();
    if (!m_hidden)
        m_flames.Update(*this, controls, m_engineOffset);
    if (game && game->GetRun().copyShipMotion)
    {
        SRunState& run = game->GetRun();
        run.shipMotionPosition = m_body.position;
        run.shipMotionDirection = m_body.heading;
        run.shipMotionVelocity = m_body.velocity;
    }
    // True while the body is still moving after integration.
    return m_body.moving != 0;
}

void CPlayerShip::UpdateSprite()
{
    m_bodySprite.SetPosition(m_body.position);
    m_bodySprite.SetAngle(m_body.angle);
    m_bodySprite.Animate();
    // Also called on the frozen path of Move, so the collision shape follows the ship even then.
    PlaceShape();
}

void CPlayerShip::SetVisible(bool visible)
{
    // Besides hiding the sprite, the flag stops Move from updating the flames.
    m_hidden = !visible;
    if (visible)
        m_bodySprite.Show();
    else
        m_bodySprite.Hide();
}

void CPlayerShip::SetFrozen(bool frozen)
{
    m_info.frozen = frozen;
    // A frozen ship (riding a port, held in the station) touches nothing.
    m_info.collidable = !frozen && m_info.warpState == WARP_NONE;
    if (!m_runtime)
        return;
    // Unfreezing lifts the suspension; the next UpdateShieldJam may put it back.
    m_runtime->GetShield().SetSuspended(frozen);
    if (frozen)
    {
        // Freezing drops all motion and flames, and unfreezing restores neither.
        m_body.velocity = CVector2D();
        m_body.force = CVector2D();
        m_flames.StopAll();
    }
}

void CPlayerShip::SetWarpState(EWarpState state)
{
    m_info.warpState = state;
    CGame* game = GetGame();
    const bool warping = state != WARP_NONE;
    // Collisions stay off for as long as any warp state is set.
    m_info.collidable = !warping;
    if (warping)
    {
        m_body.velocity = CVector2D();
        m_body.force = CVector2D();
    }
    if (game)
        game->GetRun().shipOutOfPlay = warping;
}
