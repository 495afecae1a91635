/*
 * Runs one pooled effect instance. It holds a doubly linked list of its live particles and two
 * sibling lists of child effects (trail and attached) hung off a parent, plus the use stamp and
 * serial that mark whether the instance is taken and which take it is. TakeForUse resets an
 * instance taken from the pool, and Start, Stop and the emit switches pass down to attached
 * children. Update walks the children and moves trail children onto their parent's particles.
 * Release and MakeIdle both return particles and leave the instance idle, and SBusy guards each
 * step that runs events or child code.
 */
#include "world/effects/Effect.h"

#include "world/effects/EffectCache.h"
#include "world/effects/EffectDef.h"
#include "world/effects/Emitter.h"
#include "world/session/GameServices.h"
#include "world/objects/GameObject.h"
#include "world/objects/World.h"

namespace
{
// Every walk over a parent's children has its own number, so a child the walk has
// handled is known when the walk starts again after its list changed under it.
uint32_t s_childPass = 0;
} // namespace

SEffectOwner SEffectOwner::Of(const CGameObject* object)
{
    // A null object leaves the default owner: handle -1, no team and OBJECT_NONE.
    SEffectOwner owner;
    if (object)
    {
        owner.handle = object->GetHandle();
        owner.team = object->GetTeam();
        owner.type = object->GetType();
    }
    return owner;
}

CGameObject* SEffectOwner::Find() const
{
    CGameServices* game = GetGameServices();
    // Null when there is no running game or world, or when the owner has no handle.
    if (handle == NO_OBJECT || !game || !game->GetWorld())
        return nullptr;
    return game->GetWorld()->GetObject(handle);
}

void SEffectRef::Set(CEffect* value)
{
    effect = value;
    // A null effect stores serial 0, and Get still answers null because the pointer is null.
    serial = value ? value->GetUseSerial() : 0;
}

CEffect* SEffectRef::Get() const
{
    // Valid only while the instance is in use and its serial still equals the one captured in Set.
    // For example, Set at serial 4, then the instance is released and retaken (serial 5), so Get
    // now returns null.
    return effect && effect->IsInUse() && effect->GetUseSerial() == serial ? effect : nullptr;
}

CEffect::CEffect(CEmitter& emitter) : m_emitter(emitter)
{
    // Every instance of this emitter plays the emitter's one sound.
    m_sound.SetEffect(&emitter.GetSound());
}

CEffect::~CEffect()
{
    // Runs before the owner and stamp are cleared, so Release still sees the effect as in use and
    // frees its live slot or parent link.
    CEffect::Release(true);
    m_owner = SEffectOwner();
    m_useStamp = 0;
    ReleaseAttachedChildren();
    m_sound.Stop();
}

const CEffectDef& CEffect::GetDefinition() const
{
    return m_emitter.GetDefinition();
}

void CEffect::TakeForUse(const SEffectOwner& owner, uint32_t stamp)
{
    // The reset of a stop, without the stop event: an event fired here would act at
    // the place of the instance's last use.
    StopInternal(false);
    Unlink();
    // Stamp 0 means idle, so a caller's stamp of 0 becomes 1 to keep the instance marked in use.
    m_useStamp = stamp ? stamp : 1;
    // Each take bumps the serial, so every SEffectRef captured during an earlier use now reads
    // null.
    ++m_useSerial;
    m_owner = owner;
    m_recyclable = false;
    m_trailedParticleGone = false;
    // A reused instance follows no particle until MakeTrailChild sets one.
    m_followed.Clear();
}

void CEffect::LinkParticle(SParticle& particle)
{
    // The particle is appended at the tail, so the list runs oldest to newest; its effect field is
    // what UnlinkParticle and RemoveParticle check.
    particle.effect = this;
    particle.next = nullptr;
    particle.prev = m_lastParticle;
    if (m_lastParticle)
        m_lastParticle->next = &particle;
    else
        m_firstParticle = &particle;
    m_lastParticle = &particle;
    ++m_liveParticles;
}

void CEffect::UnlinkParticle(SParticle& particle)
{
    // A particle that is not in this list is left alone, so unlinking it twice does not disturb
    // the links or the count.
    if (particle.effect != this)
        return;
    if (particle.prev)
        particle.prev->next = particle.next;
    else
        m_firstParticle = particle.next;
    if (particle.next)
        particle.next->prev = particle.prev;
    else
        m_lastParticle = particle.prev;
    particle.prev = particle.next = nullptr;
    particle.effect = nullptr;
    --m_liveParticles;
}

void CEffect::RemoveParticle(SParticle& particle)
{
    if (particle.effect != this)
        return;
    UnlinkParticle(particle);
    // The pool gets the particle back only after it is out of this list.
    m_emitter.ReturnParticle(particle);
}

void CEffect::ReturnParticles()
{
    // Loops on the head rather than following next pointers, because each unlink clears them.
    while (SParticle* particle = m_firstParticle)
    {
        UnlinkParticle(*particle);
        m_emitter.ReturnParticle(*particle);
    }
    m_liveParticles = 0;
    // Bumping the epoch lets a walk over the list notice that code it called emptied the list.
    ++m_particleEpoch;
}

CVector2D CEffect::GetParticleWorldPosition(const SParticle& particle) const
{
    // Particles that are not owner-relative already store world positions.
    if (!m_emitter.IsOwnerRelative())
        return particle.position;
    CVector2D offset = particle.position;
    // With owner-relative orientation the stored offset is in the effect's frame, so it is turned
    // by the heading before the effect's position is added.
    if (m_emitter.IsOwnerRelativeOri())
        offset.Rotate(m_heading);
    return m_position + offset;
}

void CEffect::StartCommon()
{
    // The busy guard lasts through the start event, whose handlers could spawn effects that would
    // otherwise take this instance back.
    SBusy busy(*this);
    for (CEffect* child = m_firstAttached; child; child = child->m_nextSibling)
        child->Start();
    m_running = true;
    m_emittingStopped = false;
    m_positionNotSet = true;
    m_emitter.FireEvent(EMITTER_EVENT_START, this, nullptr);
    m_sound.PlayAt(false, &m_position);
}

void CEffect::Start()
{
    StartCommon();
}

void CEffect::StopInternal(bool fireEvent)
{
    SBusy busy(*this);
    m_running = false;
    m_emittingStopped = false;
    m_sound.FadeOut();
    // Particles go before the children stop and before the stop event, so the event sees an effect
    // with no live particles.
    ReturnParticles();
    for (CEffect* child = m_firstAttached; child; child = child->m_nextSibling)
        child->Stop();
    if (fireEvent)
        m_emitter.FireEvent(EMITTER_EVENT_STOP, this, nullptr);
}

void CEffect::Stop()
{
    StopInternal(true);
}

void CEffect::StopEmitting()
{
    m_emittingStopped = true;
    // Only a looping sound is told to stop looping; a one-shot sound plays to its end.
    if (m_sound.GetEffect() && m_sound.GetEffect()->Loops())
        m_sound.StopLooping();
    for (CEffect* child = m_firstAttached; child; child = child->m_nextSibling)
        child->StopEmitting();
}

void CEffect::ResumeEmitting()
{
    m_emittingStopped = false;
    m_sound.Restart(&m_position);
    for (CEffect* child = m_firstAttached; child; child = child->m_nextSibling)
        child->ResumeEmitting();
}

void CEffect::Update()
{
    SBusy busy(*this);
    UpdateChildren();
}

void CEffect::Release(bool detach)
{
    if (detach)
        MakeTrailChildrenIdle();
    ReturnParticles();
    if (IsInUse())
    {
        // Captured before Unlink, which resets the link to none.
        const bool trail = m_link == EFFECT_LINK_TRAIL;
        Unlink();
        // A trail child holds no live slot, so only its stamp is cleared. Any other effect leaves
        // the cache's slot table, which clears the stamp too.
        if (trail)
            m_useStamp = 0;
        else
            GetDefinition().GetCache().RemoveLiveEffect(this);
    }
    // Attached children are released even when this effect was already idle.
    ReleaseAttachedChildren();
    m_sound.FadeOut();
    m_running = false;
}

void CEffect::MakeIdle()
{
    // Unlinking first takes a trail child out of its parent's list, which is what lets the
    // parent's MakeTrailChildrenIdle loop move on.
    Unlink();
    MakeTrailChildrenIdle();
    ReturnParticles();
    m_running = false;
    m_sound.FadeOut();
    if (IsInUse())
        GetDefinition().GetCache().RemoveLiveEffect(this);
    m_useStamp = 0;
}

void CEffect::MakeTrailChildrenIdle()
{
    // Each MakeIdle unlinks the child from this list, so the head advances and the loop ends.
    while (CEffect* child = m_firstTrail)
        child->MakeIdle();
}

void CEffect::ReleaseAttachedChildren()
{
    while (CEffect* child = m_firstAttached)
    {
        // Unlinked first because Release unlinks only effects still in use; without it an idle
        // child would stay at the head and the loop would never end.
        child->Unlink();
        child->Release(true);
    }
}

void CEffect::Unlink()
{
    if (!m_parent)
        return;
    // References to the head and tail of whichever parent list this effect is in, so one unlink
    // body serves both lists.
    CEffect*& first = m_link == EFFECT_LINK_TRAIL ? m_parent->m_firstTrail : m_parent->m_firstAttached;
    CEffect*& last = m_link == EFFECT_LINK_TRAIL ? m_parent->m_lastTrail : m_parent->m_lastAttached;
    if (m_prevSibling)
        m_prevSibling->m_nextSibling = m_nextSibling;
    else
        first = m_nextSibling;
    if (m_nextSibling)
        m_nextSibling->m_prevSibling = m_prevSibling;
    else
        last = m_prevSibling;
    m_prevSibling = m_nextSibling = nullptr;
    m_parent = nullptr;
    m_link = EFFECT_LINK_NONE;
    m_followed.Clear();
}

void CEffect::AttachChild(CEffect* child)
{
    // A null child or this effect itself is ignored. A child already linked elsewhere is moved
    // here.
    if (!child || child == this)
        return;
    child->Unlink();
    child->m_parent = this;
    child->m_link = EFFECT_LINK_ATTACHED;
    child->m_prevSibling = m_lastAttached;
    if (m_lastAttached)
        m_lastAttached->m_nextSibling = child;
    else
        m_firstAttached = child;
    m_lastAttached = child;
}

void CEffect::MakeTrailChild(CEffect& parent, SParticle* particle)
{
    if (&parent == this)
        return;
    Unlink();
    m_parent = &parent;
    m_link = EFFECT_LINK_TRAIL;
    m_prevSibling = parent.m_lastTrail;
    if (parent.m_lastTrail)
        parent.m_lastTrail->m_nextSibling = this;
    else
        parent.m_firstTrail = this;
    parent.m_lastTrail = this;
    // The particle is recorded through a reference, so a particle returned to its pool reads as
    // gone in UpdateChildren.
    m_followed.Set(particle);
}

void CEffect::SetPosition(const CVector2D& point)
{
    // While no position has been set since the last start, previous equals the new point.
    m_previousPosition = m_positionNotSet ? point : m_position;
    m_position = point;
    m_positionNotSet = false;
    for (CEffect* child = m_firstAttached; child; child = child->m_nextSibling)
        child->SetPosition(point);
}

void CEffect::UpdateChildren()
{
    // Trail children ride their particles; code they run may take a sibling away, so
    // the walk starts again from the front whenever the next one left the list.
    const uint32_t pass = ++s_childPass;
    CEffect* child = m_firstTrail;
    while (child)
    {
        CEffect* next = child->m_nextSibling;
        if (child->m_childPass != pass)
        {
            child->m_childPass = pass;
            // The particle must still belong to this effect; a particle that was returned and
            // reused elsewhere is not followed.
            SParticle* particle = child->m_followed.Get();
            if (particle && particle->effect == this)
            {
                // The direction is turned into the world frame when orientation is owner-relative,
                // and the velocity is that direction times the particle's speed.
                CVector2D direction = particle->direction;
                if (m_emitter.IsOwnerRelativeOri())
                    direction.Rotate(m_heading);
                child->SetPosition(GetParticleWorldPosition(*particle));
                child->SetVelocity(direction * particle->speed);
                child->SetHeading(direction.GetAngle());
                if (!child->m_running)
                    child->Start();
                child->Update();
            }
            else if (child->m_emitter.WaitsForNoParticles())
            {
                // The particle is gone, but this child waits for its own particles to end. It
                // keeps updating until none remain, then goes idle.
                child->m_trailedParticleGone = true;
                child->Update();
                // The parent check skips MakeIdle if the update already moved the child out of
                // this list.
                if (child->m_liveParticles == 0 && child->m_parent == this)
                    child->MakeIdle();
            }
            else
            {
                child->MakeIdle();
            }
        }
        // The next sibling is used only if it is still in this trail list; otherwise the walk
        // restarts at the head and skips children already marked with this pass. For example, with
        // A, B and C, if A's update idles B, the walk restarts at A, skips A and handles C.
        child = next && next->m_parent == this && next->m_link == EFFECT_LINK_TRAIL ? next : nullptr;
        if (!child && next)
            child = m_firstTrail;
        if (child && child->m_childPass == pass)
        {
            // Skip to the first one this walk has not handled.
            while (child && child->m_childPass == pass)
                child = child->m_nextSibling;
        }
    }

    // A fresh number, so the marks left by the trail walk do not count as handled here.
    const uint32_t attachedPass = ++s_childPass;
    child = m_firstAttached;
    while (child)
    {
        CEffect* next = child->m_nextSibling;
        if (child->m_childPass != attachedPass)
        {
            child->m_childPass = attachedPass;
            child->Update();
        }
        child = next && next->m_parent == this && next->m_link == EFFECT_LINK_ATTACHED ? next : nullptr;
        if (!child && next)
            child = m_firstAttached;
        while (child && child->m_childPass == attachedPass)
            child = child->m_nextSibling;
    }
}
