/*
 * Keeps the view's top-left corner on a followed object. Update aims at the object's corner, eases
 * toward it by m_lag, and normally leads ahead of that aim by the gap still to close. After a snap
 * it shows the eased point instead, until it comes within 2 units. Each result is clamped inside
 * the world.
 */
#include "world/objects/Camera.h"

#include "world/objects/GameObject.h"
#include "world/objects/World.h"

namespace
{
// Holds a value to 0 through max; if max is negative, 0 wins.
float Clamp(float value, float max)
{
    if (value > max)
        value = max;
    return value < 0.0f ? 0.0f : value;
}
} // namespace

void CCamera::SetPosition(float x, float y)
{
    m_target = m_view = m_eased = CVector2D(x, y);
}

void CCamera::SetScreenSize(float width, float height)
{
    m_screenWidth = width;
    m_screenHeight = height;
}

void CCamera::Follow(int32_t handle, bool snap)
{
    m_followed = handle;
    if (snap)
    {
        m_eased = m_view;
        m_target = m_view;
        m_snapping = true;
    }
}

// Presets the eased point to the object's corner, so this Update lands exactly on it with no lead.
void CCamera::CenterOn(int32_t handle, const CWorld& world)
{
    m_followed = handle;
    CGameObject* object = world.GetObject(handle);
    if (object)
        m_eased = object->GetPosition() - CVector2D(m_screenWidth * 0.5f, m_screenHeight * 0.5f);
    float x = 0.0f;
    float y = 0.0f;
    Update(&world, &x, &y);
}

bool CCamera::IsVisible(const CVector2D& point, float radius) const
{
    return point.x + radius >= m_view.x && point.x - radius <= m_view.x + m_screenWidth &&
           point.y + radius >= m_view.y && point.y - radius <= m_view.y + m_screenHeight;
}

void CCamera::Update(const CWorld* world, float* x, float* y)
{
    CGameObject* object = world ? world->GetObject(m_followed) : nullptr;
    if (object)
        m_target = object->GetPosition() - CVector2D(m_screenWidth * 0.5f, m_screenHeight * 0.5f);
    // With target 100, eased 80 and lag 0.25, eased becomes 85 and the leading view below becomes
    // 115.
    m_eased += (m_target - m_eased) * m_lag;
    if (m_snapping)
    {
        m_view = m_eased;
        if ((m_eased - m_target).Length() < 2.0f)
            m_snapping = false;
    }
    else
        m_view = m_target + (m_target - m_eased);
    // A screen wider than the world clamps the view to 0.
    m_view.x = Clamp(m_view.x, m_worldWidth - m_screenWidth);
    m_view.y = Clamp(m_view.y, m_worldWidth - m_screenHeight);
    if (x)
        *x = m_view.x;
    if (y)
        *y = m_view.y;
}
