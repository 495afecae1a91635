#include "tests/support/pilot/PilotSteer.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int TURN_STEP = 3;
constexpr int TURN_MOST = 15;

// The turn still made after the key is let go at this turn speed: each frame the
// speed falls to six tenths (cut to a whole number) and the nose turns by it.
int CoastOf(int speed)
{
    int total = 0;
    speed = std::abs(speed);
    while (speed > 0)
    {
        speed = speed * 6 / 10;
        total += speed;
    }
    return total;
}
} // namespace

CVector2D UnitOf(const CVector2D& vector)
{
    CVector2D unit = vector;
    unit.Normalise();
    return unit;
}

void CPilotSteer::Observe(float angle)
{
    m_turn = m_seen ? TurnBetween(m_angle, angle) : 0.0f;
    m_angle = angle;
    m_seen = true;
}

float CPilotSteer::Turn(CPilotKeys& keys, float heading) const
{
    const float error = TurnBetween(m_angle, heading);
    const int speed = static_cast<int>(std::lround(m_turn));
    const int sign = error >= 0.0f ? 1 : -1;
    const float need = std::fabs(error);
    const int along = speed * sign; // the turn speed toward the heading
    bool hold = false;
    if (along < 0)
        hold = need > 1.0f;
    else
    {
        const int next = std::min(along + TURN_STEP, TURN_MOST);
        hold = need >= static_cast<float>(next + CoastOf(next)) - 1.0f;
    }
    if (hold)
        keys.Hold(sign > 0 ? PILOT_KEY_RIGHT : PILOT_KEY_LEFT);
    return error;
}

void CPilotSteer::Drive(CPilotKeys& keys, const CVector2D& velocity, const CVector2D& wanted, float angle,
                        bool keepNose) const
{
    const CVector2D error = wanted - velocity;
    const float size = error.Length();
    CVector2D nose;
    nose.SetFromAngle(angle);
    if (keepNose)
    {
        const float along = error.Dot(nose);
        if (along > 0.4f)
            keys.Hold(PILOT_KEY_UP);
        else if (along < -0.4f)
            keys.Hold(PILOT_KEY_DOWN);
        return;
    }
    if (size < 0.4f)
        return;
    const float heading = HeadingOf(error);
    const float off = std::fabs(TurnBetween(angle, heading));
    // Reverse pushes against the nose: an error behind is met without turning round.
    if (off > 150.0f)
    {
        keys.Hold(PILOT_KEY_DOWN);
        return;
    }
    Turn(keys, heading);
    if (off < 35.0f)
        keys.Hold(PILOT_KEY_UP);
}

CVector2D CPilotSteer::Approach(const CVector2D& from, const CVector2D& to, float speed, float brake)
{
    const CVector2D way = to - from;
    const float distance = way.Length();
    if (distance < 1.0f)
        return CVector2D();
    return UnitOf(way) * std::min(speed, distance * brake);
}
