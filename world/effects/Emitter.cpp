/*
 * Holds what every emitter kind shares: reading the common keys and event triggers, building the
 * pools, handing out live effects with recycling, and firing triggers. It also keeps unused
 * particles on a doubly linked free list. CreatePools must run before AcquireEffect or
 * TakeParticle; until then the effect pool is empty and the free list null. A taken particle keeps
 * only its sprite and an increased serial. The destructor clears the effect pool before freeing
 * sprites, because releasing effects hands their particles back.
 */
#include "world/effects/Emitter.h"

#include "core/DataTree.h"
#include "core/DefinitionProblems.h"
#include "presentation/sprites/SpriteBank.h"
#include "world/effects/Effect.h"
#include "world/effects/EffectDef.h"
#include "world/session/GameServices.h"
#include "world/effects/ParticleAppearance.h"
#include "world/effects/EffectKeys.h"

#include <new>

namespace
{
// Event triggers one emitter may hold; more are left out with a warning.
constexpr size_t MAX_EVENTS = 16;

// True only when the key is present and reads true; a missing key and "false" both give false.
// These flags can therefore only be switched on.
bool ReadTrue(const CDataTree& block, const char* key)
{
    bool value = false;
    return block.GetBool(key, value) && value;
}
} // namespace

CEmitter::CEmitter(CEffectDef& definition) : m_definition(definition)
{
}

CEmitter::~CEmitter()
{
    // The live effects first: releasing them returns their particles.
    m_pool.clear();
    // Sprites exist only when an appearance was given to CreatePools, so with none there is
    // nothing to free.
    if (m_appearance)
        for (int32_t i = 0; i < m_particleCount; ++i)
            m_appearance->FreeSprite(m_particles[static_cast<size_t>(i)]);
}

void CEmitter::Read(const CDataTree& block, CDefinitionProblems& problems)
{
    // Only child blocks named "event" become triggers. Past 16, each further one is warned about
    // and skipped. One whose allocation or Read fails is dropped here, and Read gives its own
    // warning.
    for (size_t i = 0; i < block.GetChildCount(); ++i)
    {
        const CDataTree* child = block.GetChildBlock(i);
        if (!child || !child->HasName(u"event"))
            continue;
        if (m_events.size() >= MAX_EVENTS)
        {
            problems.AddWarning(child, "more than %zu events: this one is left out", MAX_EVENTS);
            continue;
        }
        std::unique_ptr<CEmitterEvent> event(new (std::nothrow) CEmitterEvent(m_definition.GetCache()));
        if (!event || !event->Read(*child, problems))
            continue;
        // Only the first particle-collision trigger is remembered. Later ones still fire through
        // FireEvent.
        if (!m_collisionTrigger && event->GetKind() == EMITTER_EVENT_PARTICLE_COLLISION)
            m_collisionTrigger = event.get();
        m_events.push_back(std::move(event));
    }
    if (const CDataTree* sfx = block.FindBlock("sfx"))
        m_sound.Read(*sfx);
    ReadEffectFloat(block, "spreadAngle", m_spreadAngle, problems);
    // "ownerRelative" and "ownerRelativePos" each set both flags, so following the position always
    // means following the heading too.
    if (ReadTrue(block, "ownerRelative") || ReadTrue(block, "ownerRelativePos"))
        m_ownerRelativePos = m_ownerRelativeOri = true;
    if (ReadTrue(block, "ownerRelativeOri"))
        m_ownerRelativeOri = true;
    block.GetBool("waitForNoParticles", m_waitForNoParticles);
}

// Any earlier effect pool is cleared first. A failed MakeEffect returns false at once and keeps
// the instances made so far. With particles 0 or less, no particle array is made.
bool CEmitter::CreatePools(int32_t liveEffects, int32_t particles, CAppearance* appearance)
{
    m_appearance = appearance;
    m_pool.clear();
    for (int32_t i = 0; i < liveEffects; ++i)
    {
        std::unique_ptr<CEffect> effect = MakeEffect();
        if (!effect)
            return false;
        m_pool.push_back(std::move(effect));
    }
    if (particles <= 0)
        return true;
    m_particles.reset(new (std::nothrow) SParticle[static_cast<size_t>(particles)]);
    if (!m_particles)
        return false;
    m_particleCount = particles;
    // The free list in pool order, the first particle first out.
    for (int32_t i = particles - 1; i >= 0; --i)
    {
        SParticle& particle = m_particles[static_cast<size_t>(i)];
        if (m_appearance)
            m_appearance->MakeSprite(particle);
        particle.next = m_freeParticles;
        if (m_freeParticles)
            m_freeParticles->prev = &particle;
        m_freeParticles = &particle;
    }
    return true;
}

CEffect* CEmitter::AcquireEffect(const SEffectOwner& owner)
{
    CGameServices* game = GetGameServices();
    // One past the frame count, so the stamp is 1 on frame 0 and also when there are no game
    // services.
    const uint32_t stamp = (game ? game->GetFrameCount() : 0) + 1;
    for (const std::unique_ptr<CEffect>& effect : m_pool)
    {
        if (!effect->IsInUse())
        {
            effect->TakeForUse(owner, stamp);
            return effect.get();
        }
    }
    // Every instance is in use: the recyclable one taken first comes back (never one
    // whose own code is running, which would go on with a stranger's state).
    CEffect* oldest = nullptr;
    // Busy and non-recyclable instances are skipped. The strict comparison keeps the earlier pool
    // entry on a tie: stamps 5, 3, 3 pick the second instance.
    for (const std::unique_ptr<CEffect>& effect : m_pool)
    {
        if (effect->IsRecyclable() && !effect->IsBusy() && (!oldest || effect->GetUseStamp() < oldest->GetUseStamp()))
            oldest = effect.get();
    }
    if (!oldest)
        return nullptr;
    // The old use is released before the new owner takes the instance.
    oldest->Release(false);
    oldest->TakeForUse(owner, stamp);
    return oldest;
}

void CEmitter::FireEvent(EEmitterEventKind kind, CEffect* effect, SParticle* particle)
{
    // Every trigger of the kind fires, not only the first, in the order they were read.
    for (const std::unique_ptr<CEmitterEvent>& event : m_events)
        if (event->GetKind() == kind)
            event->Fire(effect, particle);
}

void CEmitter::RunDelayedEvents(uint32_t now)
{
    for (const std::unique_ptr<CEmitterEvent>& event : m_events)
        event->RunDue(now);
}

void CEmitter::ClearDelayedEvents()
{
    for (const std::unique_ptr<CEmitterEvent>& event : m_events)
        event->ClearDelayed();
}

SParticle* CEmitter::TakeParticle()
{
    // Pops the head of the free list and gives null when it is empty.
    SParticle* particle = m_freeParticles;
    if (!particle)
        return nullptr;
    m_freeParticles = particle->next;
    if (m_freeParticles)
        m_freeParticles->prev = nullptr;
    SSpriteInstance* sprite = particle->sprite;
    // Every field is reset except the sprite and the serial, which goes up by one with each take.
    const uint32_t serial = particle->serial + 1;
    *particle = SParticle();
    particle->sprite = sprite;
    particle->serial = serial;
    return particle;
}

void CEmitter::ReturnParticle(SParticle& particle)
{
    // The caller must have unlinked the particle from its effect and must not return it twice. It
    // goes back to the head, so it is the next one taken.
    if (m_appearance)
        m_appearance->Hide(particle);
    particle.effect = nullptr;
    particle.prev = nullptr;
    particle.next = m_freeParticles;
    if (m_freeParticles)
        m_freeParticles->prev = &particle;
    m_freeParticles = &particle;
}

int32_t CEmitter::CountFreeParticles() const
{
    int32_t count = 0;
    // Walks the whole free list, so the cost grows with the number of free particles.
    for (const SParticle* particle = m_freeParticles; particle; particle = particle->next)
        ++count;
    return count;
}
