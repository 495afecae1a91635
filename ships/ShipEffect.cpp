/*
 * Keeps one effect reference. Spawn releases any held effect, then asks the game's effect cache
 * for a new one by name for the owner. Every other call forwards to the live effect when Get
 * returns one and otherwise does nothing, and the queries fall back to false or zero.
 */
#include "ships/ShipEffect.h"

#include "world/effects/EffectCache.h"
#include "world/game/Game.h"

bool CShipEffect::Spawn(const std::string& name, const CGameObject* owner)
{
    // Releasing first means a respawn never leaves the old effect running. An empty name or a
    // missing game then returns false with nothing held.
    Release();
    CGame* game = GetGame();
    if (name.empty() || !game)
        return false;
    m_effect.Set(game->GetEffectCache().SpawnEffect(name.c_str(), SEffectOwner::Of(owner), false));
    // Success is judged by whether the reference now holds an effect, which covers an unknown name
    // or a full cache.
    return IsValid();
}

void CShipEffect::Release()
{
    if (CEffect* effect = Get())
        effect->Release();
    // Cleared even when Get returned null, so the reference never keeps a stale handle.
    m_effect.Clear();
}

void CShipEffect::Place(const CVector2D& position, float heading, const CVector2D& velocity)
{
    if (CEffect* effect = Get())
    {
        effect->SetPosition(position);
        effect->SetHeading(heading);
        effect->SetVelocity(velocity);
    }
}

void CShipEffect::SetPosition(const CVector2D& position)
{
    if (CEffect* effect = Get())
        effect->SetPosition(position);
}

void CShipEffect::Start()
{
    if (CEffect* effect = Get())
        effect->Start();
}

void CShipEffect::Stop()
{
    if (CEffect* effect = Get())
        effect->Stop();
}

void CShipEffect::StopEmitting()
{
    if (CEffect* effect = Get())
        effect->StopEmitting();
}

void CShipEffect::ResumeEmitting()
{
    if (CEffect* effect = Get())
        effect->ResumeEmitting();
}

bool CShipEffect::IsRunning() const
{
    const CEffect* effect = Get();
    return effect && effect->IsRunning();
}

bool CShipEffect::IsEmittingStopped() const
{
    const CEffect* effect = Get();
    return effect && effect->IsEmittingStopped();
}

void CShipEffect::SetEmissionScale(float scale)
{
    if (CEffect* effect = Get())
        effect->SetEmissionScale(scale);
}

void CShipEffect::SetStartArea(float size)
{
    if (CEffect* effect = Get())
        effect->SetStartArea(size);
}

float CShipEffect::GetStartExtent() const
{
    const CEffect* effect = Get();
    // Zero when no effect is held.
    return effect ? effect->GetStartExtent() : 0.0f;
}
