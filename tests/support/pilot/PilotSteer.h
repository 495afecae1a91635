#pragma once
// The pilot's stick: turning the ship's nose onto a heading and its motion onto a
// wanted velocity with nothing but the turn keys, thrust and reverse, as the ship
// answers them (each frame a held turn key speeds the turn up by 3 degrees to at most
// 15, and a released one slows it to six tenths; thrust pushes along the nose,
// reverse against it).

#include "core/Vector2D.h"
#include "ships/EnemyTargets.h" // HeadingOf, TurnBetween
#include "tests/support/pilot/PilotKeys.h"

CVector2D UnitOf(const CVector2D& vector);

class CPilotSteer
{
public:
    // The ship's heading this frame: the turn it makes is measured from the last.
    void Observe(float angle);
    // Holds the turn key that brings the nose onto the heading without overshooting;
    // gives the turn left to make.
    float Turn(CPilotKeys& keys, float heading) const;
    // Steers the motion toward the velocity (units a tick), turning the nose onto the
    // thrust it needs unless `keepNose`, in which case only thrust and reverse along
    // the nose as it points are used. The velocity now is `velocity`.
    void Drive(CPilotKeys& keys, const CVector2D& velocity, const CVector2D& wanted, float angle, bool keepNose) const;
    // A velocity that brings the ship to the point and stops it there: toward it at
    // up to `speed`, slower as it comes near.
    static CVector2D Approach(const CVector2D& from, const CVector2D& to, float speed, float brake = 0.08f);

private:
    float m_angle = 0.0f;
    float m_turn = 0.0f; // the last frame's turn
    bool m_seen = false;
};
