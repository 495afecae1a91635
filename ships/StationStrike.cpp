/*
 * Carries the station's strike through one flight. Launch shows the core as a sprite of its own at
 * the station and sets the station's body to its spent frame. Update moves the core toward its
 * target each frame, strikes once it is in reach, and after the target is gone waits out the
 * aftermath before End disables the centre turret and tells the director. m_active gates both
 * Launch and Update, and an m_endTime of 0 means the aftermath has not begun.
 */
#include "ships/StationStrike.h"

#include "presentation/bodies/ObjectBody.h"
#include "presentation/sprites/AnimationClock.h"
#include "presentation/sprites/EffectRequests.h"
#include "ships/Station.h"
#include "world/game/Game.h"
#include "world/links/DirectorLink.h"
#include "world/objects/World.h"

#include <algorithm>

bool CStationStrike::Launch(CStation& owner, int32_t target)
{
    // Only one strike flies at a time; a launch while one is active is refused and changes
    // nothing.
    if (m_active)
        return false;
    m_target = target;
    // Reset so that Update starts a fresh aftermath once this target is gone.
    m_endTime = 0;
    m_active = true;
    CObjectBody& body = owner.GetObjectBody();
    // A body said to have fewer frames shows its last one for each.
    const uint32_t frames = body.GetSpriteRef().GetFrameCount();
    // Clamps a frame to the last one the sprite has: with 2 frames, CORE_FRAME 2 becomes frame 1.
    // A count of 0 leaves the frame as asked.
    const auto frameOf = [frames](uint32_t frame) { return frames == 0 ? frame : std::min(frame, frames - 1); };
    body.GetSprite().SetFrame(frameOf(SPENT_FRAME));
    m_position = owner.GetPosition();
    // The sprite of an earlier strike is destroyed before a new one is initialised from the body's
    // sprite reference.
    m_sprite.Destroy();
    m_sprite.Init(body.GetSpriteRef(), PLANE);
    m_sprite.SetFrame(frameOf(CORE_FRAME));
    m_sprite.SetPosition(m_position);
    m_sprite.SetScale(1.0f, 1.0f);
    m_sprite.Show();
    // The centre turret moves to the plane just above the core, so it is drawn riding on it.
    if (STurret* turret = owner.GetTurrets().GetTurret(0))
        turret->sprite.SetPlane(TURRET_PLANE);
    m_started = true;
    return true;
}

void CStationStrike::End(CStation& owner)
{
    CTurretGroup& turrets = owner.GetTurrets();
    if (STurret* turret = turrets.GetTurret(0))
    {
        // Turret 0 is disabled, hidden and set to 0 health, so it stays out of play for the rest
        // of the game.
        turrets.SetDisabled(true, 0);
        turret->sprite.Hide();
        turret->health = 0;
    }
    m_sprite.Hide();
    m_active = false;
    if (CGame* game = GetGame())
        game->GetDirector().OnStationStrikeDone();
}

void CStationStrike::Update(CStation& owner, uint32_t now)
{
    if (!m_active)
        return;
    CWorld* world = GetRunningWorld();
    CGameObject* target = world && m_target != NO_OBJECT ? world->GetObject(m_target) : nullptr;
    if (!target)
    {
        // The first frame without a target sets off the explosion and starts the 4000 ms
        // aftermath. A value of 0 means not started, so a deadline that wraps to 0 is stored as 1.
        if (m_endTime == 0)
        {
            m_endTime = now + AFTERMATH_MS;
            if (m_endTime == 0)
                m_endTime = 1;
            // Set off where the strike is, belonging to no one.
            GetEffectRequests().StartEffect(EXPLOSION_EFFECT, NO_OBJECT, m_position, CVector2D());
        }
        else if (HasTimeCome(now, m_endTime))
            End(owner);
        return;
    }
    const CVector2D toTarget = target->GetPosition() - m_position;
    const float distance = toTarget.Length();
    // Within the target's radius plus 70, the strike deals its damage every frame and does not
    // move, until the target is gone.
    if (distance < *target->GetRadius() + REACH)
    {
        target->TakeDamage(0, nullptr, DAMAGE_KIND, DAMAGE);
        return;
    }
    // The step is scaled by SPEED over the distance, so the core moves 6 units a frame whatever
    // the distance.
    m_position = m_position + toTarget * (SPEED / distance);
    m_sprite.SetPosition(m_position);
    // The centre turret stays disabled for the whole flight, which makes the group's Update skip
    // it.
    owner.GetTurrets().SetDisabled(true, 0);
}
