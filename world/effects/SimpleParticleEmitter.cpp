/*
 * Drives SIMPLE_PARTICLE effects. The emitter reads its ranges from the definition block, and each
 * effect it makes draws from those ranges to emit particles. Start sets the count still to create
 * and emits once at once. After that, Update emits whenever the scheduled time is reached, moves
 * live particles through the definition's controller, and ends the effect once nothing is left to
 * create and no particle lives. Each effect may replace the emitter's start area, speed and life
 * ranges with its own.
 */
#include "world/effects/SimpleParticleEmitter.h"

#include "core/DataTree.h"
#include "core/Random.h"
#include "world/effects/EffectDef.h"
#include "world/session/GameServices.h"
#include "world/effects/ParticleAppearance.h"
#include "world/effects/ParticleController.h"
#include "world/effects/EffectKeys.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace
{
// Whole-number bounds of data ranges; values beyond what a count or a time can be are cut.
int32_t Truncate(float value)
{
    // A NaN is the only value not equal to itself; it becomes 0 rather than reaching the cast.
    if (!(value == value))
        return 0;
    // Clamping to ±1e9 before the cast keeps huge or infinite floats inside int32_t's range.
    return static_cast<int32_t>(std::max(-1e9f, std::min(1e9f, value)));
}

uint32_t Now()
{
    // Without game services, time reads as 0.
    CGameServices* game = GetGameServices();
    return game ? game->GetTime() : 0;
}

// The fixed frame of the game: 1000 / 25 ms.
constexpr uint32_t FRAME_MS = 1000 / 25;
} // namespace

// Both bounds go through Truncate first, so (2.9, 5.7) is drawn as Between(2, 5).
int32_t DrawRangeInt(float min, float max)
{
    return GetGameRandom().Between(Truncate(min), Truncate(max));
}

void CSimpleParticleEmitter::Read(const CDataTree& block, CDefinitionProblems& problems)
{
    // The base emitter reads its common keys first; the keys below are this kind's own.
    CEmitter::Read(block, problems);
    ReadEffectPair(block, "randomStartOffsetX", m_offsetX, problems);
    ReadEffectPair(block, "randomStartOffsetY", m_offsetY, problems);
    ReadEffectFloat(block, "placementRadius", m_placementRadius, problems);
    ReadEffectPair(block, "randomNumCreated", m_numCreated, problems);
    ReadEffectPair(block, "randomStartVel", m_startVel, problems);
    ReadEffectPair(block, "randomStartOri", m_startOri, problems);
    ReadEffectPair(block, "randomLife", m_life, problems);
    ReadEffectPair(block, "randomEmissionRate", m_emissionRate, problems);
    block.GetBool("centreFirstParticle", m_centreFirst);
    ReadEffectPair(block, "randomEmissionQty", m_emissionQty, problems);
    block.GetBool("useEmitterVelocity", m_useEmitterVelocity);
    ReadEffectPair(block, "randomRotationRate", m_rotationRate, problems);
}

void CSimpleParticleEmitter::SetUpStart(CEffect& effect)
{
    CSimpleParticleEffect& particles = static_cast<CSimpleParticleEffect&>(effect);
    // A negative bound on either side makes the count -1, which never reaches 0, so emission goes
    // on until stopped. Otherwise (3, 5) sets a count drawn with Between(3, 5).
    const int32_t min = Truncate(m_numCreated.x), max = Truncate(m_numCreated.y);
    if (min < 0 || max < 0)
        particles.SetParticlesToCreate(-1);
    else
        particles.SetParticlesToCreate(GetGameRandom().Between(min, max));
}

CVector2D CSimpleParticleEmitter::GetStartOffsetMiddle() const
{
    // The midpoint of each offset range; for X (-10, 30) and Y (0, 0) it gives (10, 0).
    // SetStartArea centres its own area here.
    return CVector2D((m_offsetX.x + m_offsetX.y) * 0.5f, (m_offsetY.x + m_offsetY.y) * 0.5f);
}

std::unique_ptr<CEffect> CSimpleParticleEmitter::MakeEffect()
{
    // With nothrow, a failed allocation yields an empty pointer instead of an exception.
    return std::unique_ptr<CEffect>(new (std::nothrow) CSimpleParticleEffect(*this));
}

CSimpleParticleEffect::CSimpleParticleEffect(CSimpleParticleEmitter& emitter) : CEffect(emitter)
{
}

CSimpleParticleEffect::~CSimpleParticleEffect()
{
    // Passes false to Release, as the laser effect's destructor also does.
    Release(false);
}

CSimpleParticleEmitter& CSimpleParticleEffect::Emitter() const
{
    return static_cast<CSimpleParticleEmitter&>(m_emitter);
}

void CSimpleParticleEffect::Start()
{
    // SBusy is held for the whole start, which includes the first emission.
    SBusy busy(*this);
    StartCommon();
    CSimpleParticleEmitter& emitter = Emitter();
    // Sets m_toCreate before Emit reads it.
    emitter.SetUpStart(*this);
    // The sweep used by DrawAngle begins at the truncated low end of the orientation range.
    m_sweepAngle = static_cast<float>(Truncate(emitter.GetAngleRange().x));
    m_sweepDown = false;
    m_firstAfterStart = true;
    // The first emission happens inside Start; later ones wait for the time set by
    // ScheduleNextEmission.
    Emit();
}

void CSimpleParticleEffect::ScheduleNextEmission()
{
    const CVector2D& rate = Emitter().GetRateRange();
    // Rates are in seconds and are drawn in milliseconds: (0.1, 0.3) gives 100 to 300 ms after
    // now. A negative draw counts as 0.
    m_nextEmission = Now() + static_cast<uint32_t>(std::max(0, DrawRangeInt(rate.x * 1000.0f, rate.y * 1000.0f)));
}

void CSimpleParticleEffect::Emit()
{
    CSimpleParticleEmitter& emitter = Emitter();
    // With an emission scale set, the truncated bounds are scaled and truncated again: (2, 6) at
    // scale 0.5 becomes (1, 3).
    int32_t min = Truncate(emitter.GetQuantityRange().x), max = Truncate(emitter.GetQuantityRange().y);
    if (m_hasScale)
    {
        min = Truncate(static_cast<float>(min) * m_emissionScale);
        max = Truncate(static_cast<float>(max) * m_emissionScale);
    }
    int32_t quantity = GetGameRandom().Between(min, max);
    // A negative count (endless) puts no cap on the quantity.
    if (m_toCreate >= 0)
        quantity = std::min(quantity, m_toCreate);
    bool made = true;
    // The loop stops at the first particle that cannot be made. Only a positive count is
    // decremented, so -1 stays endless.
    for (int32_t i = 0; i < quantity && made; ++i)
    {
        made = CreateParticle();
        if (made && m_toCreate > 0)
            --m_toCreate;
    }
    ScheduleNextEmission();
    const CVector2D& rate = emitter.GetRateRange();
    if (rate.x == 0.0f && rate.y == 0.0f)
    {
        // No time between emissions: everything left at once; an endless count stops
        // when the pool runs dry, and at the latest after a pool's worth, since
        // particles that die as they are made never dry it.
        for (int32_t n = 0; made && m_toCreate != 0 && n < emitter.GetParticleCount(); ++n)
        {
            // Each pass here makes one particle. An endless count is limited to GetParticleCount()
            // passes.
            made = CreateParticle();
            if (made && m_toCreate > 0)
                --m_toCreate;
        }
    }
}

float CSimpleParticleEffect::DrawAngle(const CVector2D& range)
{
    // An empty or reversed range gives its low end. With no spread angle the angle is random. With
    // a spread, successive particles step through the range by the spread.
    const int32_t min = Truncate(range.x), max = Truncate(range.y);
    const float spread = m_emitter.GetSpreadAngle();
    if (max - min <= 0)
        return static_cast<float>(min);
    if (spread <= 0.0f)
        return static_cast<float>(GetGameRandom().Between(min, max));
    // A sweep across the range that turns at its ends.
    if (m_sweepAngle > static_cast<float>(max))
        m_sweepDown = true;
    else if (m_sweepAngle < static_cast<float>(min))
        m_sweepDown = false;
    // Returns the sweep position as it stood before this step. The direction turns only after the
    // sweep has gone past an end.
    const float angle = static_cast<float>(Truncate(m_sweepAngle));
    m_sweepAngle += m_sweepDown ? -spread : spread;
    return angle;
}

bool CSimpleParticleEffect::CreateParticle()
{
    // Once the particle being trailed is gone, no more can be made, and Emit's loops stop.
    if (m_trailedParticleGone)
        return false;
    CSimpleParticleEmitter& emitter = Emitter();
    // An empty pool returns null. That failure is what ends the all-at-once loop in Emit.
    SParticle* particle = emitter.TakeParticle();
    if (!particle)
        return false;
    const CEffectDef& definition = emitter.GetDefinition();

    const CVector2D life = GetLifeRange();
    // Life is drawn in milliseconds and clamped to fit the uint16_t fields: (1.5, 2.0) seconds
    // gives 1500 to 2000.
    const int32_t lifeMs = std::max(0, std::min(65535, DrawRangeInt(life.x * 1000.0f, life.y * 1000.0f)));
    particle->life = particle->remaining = static_cast<uint16_t>(lifeMs);

    const float angle = DrawAngle(emitter.GetAngleRange());

    CVector2D offset;
    const bool centred = m_firstAfterStart && emitter.CentresFirstParticle();
    // Cleared on every particle, so only the first one after Start can be centred.
    m_firstAfterStart = false;
    if (!centred)
    {
        // An area set by SetStartArea replaces the emitter's offset ranges.
        const CVector2D& rangeX = m_hasStartArea ? m_ownOffsetX : emitter.GetOffsetRangeX();
        const CVector2D& rangeY = m_hasStartArea ? m_ownOffsetY : emitter.GetOffsetRangeY();
        offset.x = static_cast<float>(DrawRangeInt(rangeX.x, rangeX.y));
        offset.y = static_cast<float>(DrawRangeInt(rangeY.x, rangeY.y));
        if (emitter.GetPlacementRadius() > 0.0f)
        {
            CVector2D ring;
            // A random direction in whole degrees. Its length is drawn below the truncated radius,
            // so a radius under 1 adds nothing.
            ring.SetFromAngle(static_cast<float>(GameRand() % 360));
            offset += ring * static_cast<float>(GetGameRandom().Below(Truncate(emitter.GetPlacementRadius())));
        }
    }

    const CVector2D speed = GetStartSpeedRange();
    particle->speed = static_cast<float>(DrawRangeInt(speed.x, speed.y));

    // The particle is linked to this effect before the controller or appearance sees it.
    LinkParticle(*particle);
    CController* controller = definition.GetController();
    if (controller)
        controller->SetUpParticle(*this, *particle, offset, angle, emitter.UsesEmitterVelocity());
    else
    {
        // An owner-relative particle keeps only its offset, with no effect position added.
        particle->position = emitter.IsOwnerRelative() ? offset : m_position + offset;
        particle->direction.SetFromAngle(angle);
    }
    if (const CAppearance* appearance = definition.GetAppearance())
    {
        CVector2D direction = particle->direction;
        // The appearance receives the direction as seen in the world, turned by the heading when
        // orientation is owner-relative.
        if (emitter.IsOwnerRelativeOri())
            direction.Rotate(m_heading);
        appearance->ShowNew(*particle, GetParticleWorldPosition(*particle), direction.GetAngle());
    }
    const CVector2D& rotation = emitter.GetRotationRange();
    // Degrees per second, drawn in thousandths, become degrees per millisecond: a rate of 90 gives
    // 90000 × 0.000001 = 0.09.
    particle->rotationRate = static_cast<float>(DrawRangeInt(rotation.x * 1000.0f, rotation.y * 1000.0f)) * 0.000001f;

    // Noted so the check after the first move can tell whether the slot still holds this particle.
    const uint32_t serial = particle->serial;
    // The new particle moves one frame at once. If that move reports false, the create event is
    // not fired, but creation still counts as a success.
    if (controller && !controller->MoveParticle(*this, *particle, FRAME_MS))
        return true;
    // Skips the event when the move left the slot in another effect or gave it a new serial.
    if (particle->effect == this && particle->serial == serial)
        emitter.FireEvent(EMITTER_EVENT_CREATE_PARTICLE, this, particle);
    return true;
}

void CSimpleParticleEffect::Update()
{
    SBusy busy(*this);
    if (!m_running)
    {
        // A stopped effect still updates its children.
        UpdateChildren();
        return;
    }
    // If the use stamp changes during emission or movement, this effect was reused meanwhile, and
    // the rest of the update must not touch it.
    const uint32_t stamp = m_useStamp;
    CSoundEffect* sound = m_sound.GetEffect();
    if (sound && sound->Loops())
        m_sound.UpdatePositional(m_position);
    // The signed difference keeps the time comparison right across a wrap of the unsigned clock.
    if (!m_emittingStopped && m_toCreate != 0 && static_cast<int32_t>(Now() - m_nextEmission) >= 0)
        Emit();
    if (m_liveParticles > 0)
        if (CController* controller = m_emitter.GetDefinition().GetController())
            controller->MoveParticles(*this, FRAME_MS);
    if (m_useStamp != stamp)
        return;
    UpdateChildren();
    EndWhenDone();
}

void CSimpleParticleEffect::EndWhenDone()
{
    // An endless count never reaches 0, so such an effect does not end here.
    if (!m_running || m_toCreate != 0 || m_liveParticles != 0)
        return;
    m_running = false;
    // Only a recyclable effect that is not a trail child gives itself back.
    if (m_recyclable && !IsTrailChild())
        Release(true);
}

void CSimpleParticleEffect::SetStartArea(float size)
{
    const CVector2D middle = m_emitter.GetStartOffsetMiddle();
    // The area reaches 0.7 × size on each side of the emitter's middle: middle (0, 0) and size 10
    // give (-7, 7) on both axes.
    m_ownOffsetX = CVector2D(middle.x - size * 0.7f, middle.x + size * 0.7f);
    m_ownOffsetY = CVector2D(middle.y - size * 0.7f, middle.y + size * 0.7f);
    m_hasStartArea = true;
}

float CSimpleParticleEffect::GetStartExtent() const
{
    const CVector2D& rangeX = m_hasStartArea ? m_ownOffsetX : Emitter().GetOffsetRangeX();
    const CVector2D& rangeY = m_hasStartArea ? m_ownOffsetY : Emitter().GetOffsetRangeY();
    // Half of the wider range: X (-7, 7) and Y (0, 4) give 7.
    return std::max((rangeX.y - rangeX.x) * 0.5f, (rangeY.y - rangeY.x) * 0.5f);
}

CVector2D CSimpleParticleEffect::GetStartSpeedRange() const
{
    // A range set by SetStartSpeedRange wins over the emitter's; SetLifeRange does the same for
    // life below.
    return m_hasSpeed ? m_ownSpeed : Emitter().GetSpeedRange();
}

void CSimpleParticleEffect::SetStartSpeedRange(const CVector2D& range)
{
    m_ownSpeed = range;
    m_hasSpeed = true;
}

CVector2D CSimpleParticleEffect::GetLifeRange() const
{
    return m_hasLife ? m_ownLife : Emitter().GetLifeRange();
}

void CSimpleParticleEffect::SetLifeRange(const CVector2D& seconds)
{
    m_ownLife = seconds;
    m_hasLife = true;
}
