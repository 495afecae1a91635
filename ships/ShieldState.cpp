/*
 * Tracks a ship's shield: the energy it holds against its capacity, its definition, and a shield
 * effect and an edge effect that ride with the ship. Reset clears everything, and SetUp spawns the
 * effects and marks the shield active. Absorb then takes incoming damage out of the energy. Follow
 * runs each frame: it places both effects on the ship and shows the edge effect only while energy
 * remains, scaled by strength. While suspended, the shield absorbs nothing and its effects stay
 * where they are.
 */
#include "ships/ShieldState.h"

#include "ships/ComponentDef.h"
#include "core/MetRecord.h"
#include "ships/ShipPlacement.h"
#include "world/objects/GameObject.h"

void SShieldState::Reset()
{
    m_effect.Release();
    m_edgeEffect.Release();
    m_energy = m_capacity = 0.0f;
    m_def = nullptr;
    m_active = m_raised = m_suspended = false;
}

void SShieldState::SetUp(const CGameObject& ship)
{
    if (m_def)
    {
        // Without a definition no effects are spawned, yet the shield still becomes active; Absorb
        // still refuses damage because it also checks m_def.
        m_effect.Spawn(m_def->m_shieldEffect, &ship);
        m_edgeEffect.Spawn(m_def->m_shieldEdgeEffect, &ship);
    }
    m_active = true;
}

void SShieldState::Absorb(int32_t& damage)
{
    if (!m_active || m_suspended || !m_def)
        return;
    // Energy is truncated to whole points. With 7.6 energy and 10 damage, 7 is absorbed, 3 passes
    // through, and the energy drops to 0, so the fraction is lost.
    const int32_t energy = static_cast<int32_t>(m_energy);
    if (energy > 0 && damage > 0)
        NoteMet("shield.hit");
    // Damage equal to the energy takes the else branch: 5 against 5 leaves 0 damage and an empty
    // shield.
    if (damage < energy)
    {
        m_energy -= static_cast<float>(damage);
        damage = 0;
    }
    else
    {
        damage -= energy;
        m_energy = 0.0f;
    }
    if (!m_effect.IsRunning())
        m_effect.Start();
}

void SShieldState::SetSuspended(bool suspended)
{
    m_suspended = suspended;
    if (suspended)
        m_edgeEffect.Stop();
}

float SShieldState::GetStrength() const
{
    // A design whose shields need no energy has nothing to show.
    return m_capacity > 0.0f ? m_energy / m_capacity : 0.0f;
}

void SShieldState::Follow(const CGameObject& ship)
{
    // m_raised is set before the suspension check, so it follows the energy even while suspended.
    m_raised = m_energy > 0.0f;
    if (m_suspended)
        return;
    const CVector2D velocity = VelocityPerSecond(ship);
    m_effect.Place(ship.GetPosition(), ship.GetBody().angle, velocity);
    m_edgeEffect.Place(ship.GetPosition(), ship.GetBody().angle, velocity);
    // The scale is energy over capacity: 30 of 120 gives 0.25.
    m_edgeEffect.SetEmissionScale(GetStrength());
    if (m_energy > 0.0f)
    {
        if (!m_edgeEffect.IsRunning())
            m_edgeEffect.Start();
    }
    else if (m_edgeEffect.IsRunning())
        m_edgeEffect.Stop();
}
