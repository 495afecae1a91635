// A live laser: its start, its frame by mode, the straight beam, and what every mode
// shares (chains of points, hits, drawing).

#include "world/effects/StraightLaserEmitter.h"

#include "core/MetRecord.h"
#include "platform/Renderer.h"
#include "presentation/collision/CollisionShape.h"
#include "presentation/sprites/SpriteBank.h"
#include "world/effects/EffectCache.h"
#include "world/effects/EffectDef.h"
#include "world/effects/SimpleParticleEmitter.h"
#include "world/session/GameServices.h"
#include "world/objects/GameObject.h"
#include "world/objects/Quadtree.h"

#include <cmath>
#include <vector>

namespace
{
// Converts the heading, held in degrees, for the collision rectangle's angle.
constexpr float DEGREES_TO_RADIANS = 3.14159265358979f / 180.0f;
constexpr int32_t HIT_DAMAGE = 1;
// Both the radius of the hit probe and the radius of its quadtree query.
constexpr float HEAD_RADIUS = 5.0f;

uint32_t Now()
{
    CGameServices* game = GetGameServices();
    return game ? game->GetTime() : 0;
}
} // namespace

CStraightLaserEffect::CStraightLaserEffect(CStraightLaserEmitter& emitter) : CEffect(emitter)
{
    // Capacity for 256 targets is set aside when the effect is made.
    m_targets.reserve(256);
}

CStraightLaserEffect::~CStraightLaserEffect()
{
    Release(false);
    m_targets.clear();
}

CStraightLaserEmitter& CStraightLaserEffect::Emitter() const
{
    return static_cast<CStraightLaserEmitter&>(m_emitter);
}

// The signed difference stays correct when the clock wraps.
bool CStraightLaserEffect::HasPassedEnd(uint32_t now) const
{
    // On for onTimeSec: 0.2 s are the five frames at 0, 40, ..., 160 ms.
    return static_cast<int32_t>(now - m_endTime) >= 0;
}

bool CStraightLaserEffect::IsAlive() const
{
    return !HasPassedEnd(Now());
}

void CStraightLaserEffect::FollowWithLaunchEffect()
{
    // Each update gives the launch effect this laser's heading, position and velocity, so it
    // follows the beam.
    if (CEffect* launch = m_launch.Get())
    {
        launch->SetHeading(m_heading);
        launch->SetPosition(m_position);
        launch->SetVelocity(m_velocity);
    }
}

void CStraightLaserEffect::Start()
{
    SBusy busy(*this);
    CStraightLaserEmitter& emitter = Emitter();
    const uint32_t now = Now();
    m_firstFrame = true;
    m_finished = false;
    // Running from its start until its beams are done, as any effect is: a turret holds
    // its aim while its beam burns, and starts the next only after it.
    m_running = true;
    // The beam's end time is fixed at start; bounce beams do not use it to end.
    m_endTime = now + emitter.GetOnTimeMs();
    // The start offset is drawn once per start and turned by the heading every frame.
    m_offset.x = static_cast<float>(DrawRangeInt(emitter.GetOffsetRangeX().x, emitter.GetOffsetRangeX().y));
    m_offset.y = static_cast<float>(DrawRangeInt(emitter.GetOffsetRangeY().x, emitter.GetOffsetRangeY().y));
    // The launch effect is spawned only when the emitter names one and none is held yet, so a
    // restart reuses it.
    if (emitter.GetLaunchEffect()[0] && !m_launch.Get())
        m_launch.Set(GetDefinition().GetCache().SpawnEffect(emitter.GetLaunchEffect(), m_owner, false));
    if (CEffect* launch = m_launch.Get())
    {
        FollowWithLaunchEffect();
        launch->Start();
    }
    bool beams = true;
    if (emitter.IsBounce())
        beams = StartBounce();
    else if (emitter.IsLightning())
        beams = StartLightning();
    else if (emitter.IsHoming())
        beams = StartHoming();
    // A mode that could start no beam ends the laser at once, before any metric or sound.
    if (!beams)
    {
        Finish();
        return;
    }
    if (emitter.IsBounce())
        NoteMet("laser.bounce");
    else if (emitter.IsLightning())
        NoteMet("laser.lightning");
    else if (emitter.IsHoming())
        NoteMet("laser.homing");
    if (m_launch.Get())
        NoteMet("laser.launch");
    m_sound.PlayAt(false, &m_position);
}

void CStraightLaserEffect::Finish()
{
    m_finished = true;
    m_running = false;
    // Recyclable lasers give themselves back, as other fire-and-forget effects do.
    if (m_recyclable && !IsTrailChild() && IsInUse())
        Release(true);
}

void CStraightLaserEffect::Update()
{
    SBusy busy(*this);
    if (m_finished)
    {
        UpdateChildren();
        return;
    }
    CStraightLaserEmitter& emitter = Emitter();
    const uint32_t now = Now();
    FollowWithLaunchEffect();
    if (emitter.IsBounce())
    {
        // Bounce lasers last while any beam is active, whatever the time.
        if (m_activeBeams == 0)
        {
            Finish();
            return;
        }
    }
    else if (HasPassedEnd(now))
    {
        // Past its time, a laser ends unless it is homing with active beams. Those beams are
        // marked hit so they retract, and attached effects of inactive beams are given back.
        if (!emitter.IsHoming() || m_activeBeams == 0)
        {
            Finish();
            return;
        }
        // Homing beams pull back their heads once their time is over.
        for (SBeam& beam : m_beams)
        {
            if (beam.active)
                beam.hit = true;
            else if (CEffect* attached = beam.attached.Get())
            {
                attached->Release();
                beam.attached.Clear();
            }
        }
    }
    if (emitter.IsBounce())
        RunBounce(now);
    else if (emitter.IsLightning())
        RunLightning();
    else if (emitter.IsHoming())
        RunHoming(now);
    else
        RunStraight();
    UpdateChildren();
}

void CStraightLaserEffect::Stop()
{
    // Beams and their chains are freed before the base class stops or releases the effect.
    FreeBeams();
    m_finished = true;
    CEffect::Stop();
}

void CStraightLaserEffect::Release(bool detach)
{
    FreeBeams();
    m_finished = true;
    CEffect::Release(detach);
}

void CStraightLaserEffect::ForgetLaunchEffect()
{
    // Gives the launch effect back and drops the handle, so the next Start spawns a new one.
    if (CEffect* launch = m_launch.Get())
        launch->Release(false);
    m_launch.Clear();
}

void CStraightLaserEffect::EndBeam(SBeam& beam)
{
    // Only an active beam holds a chain and counts among the active beams. An inactive one is
    // still reset.
    if (beam.active)
    {
        Emitter().FreeChain(beam.chain);
        --m_activeBeams;
    }
    beam.chain = -1;
    beam.points = 0;
    beam.active = false;
    if (CEffect* attached = beam.attached.Get())
        attached->Release();
    beam.attached.Clear();
}

void CStraightLaserEffect::FreeBeams()
{
    for (SBeam& beam : m_beams)
        EndBeam(beam);
    // Sets the count directly, not relying on the decrements in EndBeam.
    m_activeBeams = 0;
}

bool CStraightLaserEffect::AppendPoint(SBeam& beam, const CVector2D& point)
{
    // Refused when the beam has no chain or already holds CHAIN_POINTS points.
    if (beam.chain < 0 || beam.points >= CStraightLaserEmitter::CHAIN_POINTS)
        return false;
    Emitter().GetChain(beam.chain)[beam.points++] = point;
    return true;
}

void CStraightLaserEffect::DropOldestPoint(SBeam& beam)
{
    if (beam.chain < 0 || beam.points <= 0)
        return;
    CVector2D* points = Emitter().GetChain(beam.chain);
    // Points shift down one place, keeping their order and index 0 as the oldest.
    for (int32_t i = 1; i < beam.points; ++i)
        points[i - 1] = points[i];
    --beam.points;
}

CGameObject* CStraightLaserEffect::FindHitAt(const CVector2D& point, int32_t excluded) const
{
    CGameServices* game = GetGameServices();
    if (!game || !game->GetQuadtree())
        return nullptr;
    std::vector<CGameObject*> nearby;
    game->GetQuadtree()->QueryObjects(point, HEAD_RADIUS, nearby, true, true);
    CCollisionCircle probe(HEAD_RADIUS, true);
    probe.SetPosition(point);
    for (CGameObject* object : nearby)
    {
        // Skips the owner's team, dead objects and the excluded handle; 0 excludes nothing.
        if (object->GetTeam() == m_owner.team || object->GetBody().health <= 0 ||
            (excluded != 0 && object->GetHandle() == excluded))
            continue;
        CCollisionShape* shape = object->GetBody().shape.get();
        CVector2D contact, data;
        // Returns the first colliding object in the quadtree's order.
        if (shape && probe.Collide(*shape, &contact, &data, nullptr))
            return object;
    }
    return nullptr;
}

// The collision effect at the point, then the damage.
void CStraightLaserEffect::Strike(CGameObject& object, const CVector2D& point, const CVector2D& velocity)
{
    CStraightLaserEmitter& emitter = Emitter();
    if (emitter.GetCollisionEffect()[0])
    {
        if (CEffect* spark = GetDefinition().GetCache().SpawnEffect(emitter.GetCollisionEffect(), m_owner, true))
        {
            spark->SetPosition(point);
            spark->SetHeading(m_heading);
            spark->SetVelocity(velocity);
            spark->Start();
        }
    }
    object.TakeDamage(m_owner.type, m_owner.Find(), HIT_DAMAGE, emitter.GetDamage());
}

void CStraightLaserEffect::RunStraight()
{
    CGameObject* owner = m_owner.Find();
    // Without an owner, the beam neither collides nor draws.
    if (!owner)
        return;
    CStraightLaserEmitter& emitter = Emitter();
    CVector2D direction;
    direction.SetFromAngle(m_heading);
    CVector2D offset = m_offset;
    offset.Rotate(m_heading);
    const CVector2D start = m_position + offset;
    const float maxLength = emitter.GetMaxBeamLength();
    CGameServices* game = GetGameServices();
    // Collides on the first frame only, unless the emitter collides every frame; other frames
    // reuse the stored length.
    if ((m_firstFrame || emitter.CollidesEveryFrame()) && game && game->GetQuadtree())
    {
        m_beamLength = maxLength;
        const CVector2D centre = start + direction * (maxLength * 0.5f);
        // The rectangle lies centred halfway along the full beam, turned to the heading.
        CCollisionRect beam(maxLength * 0.5f, 5.0f, m_heading * DEGREES_TO_RADIANS);
        beam.SetPosition(centre);
        std::vector<CGameObject*> nearby;
        game->GetQuadtree()->QueryObjects(centre, maxLength * 0.5f, nearby, true, true);
        const CVector2D reference = owner->GetPosition();
        for (CGameObject* object : nearby)
        {
            if (object == owner || object->GetTeam() == m_owner.team || !object->GetInfo().collidable)
                continue;
            CCollisionShape* shape = object->GetBody().shape.get();
            CVector2D contact, data;
            // The owner's position is passed as the reference point for the collision test.
            if (!shape || !beam.Collide(*shape, &contact, &data, &reference))
                continue;
            // The beam stops at the contact: the first hit in query order sets the length, takes
            // the strike and ends the search.
            m_beamLength = (contact - start).Length();
            Strike(*object, start + direction * m_beamLength, owner->GetBody().velocity * 25.0f);
            break;
        }
    }
    m_firstFrame = false;

    CRenderer* renderer = g_renderer;
    CSpriteBank* bank = game ? game->GetSpriteBank() : nullptr;
    if (!renderer || !bank)
        return;
    const CVector2D end = start + direction * m_beamLength;
    const float points[4] = {start.x, start.y, end.x, end.y};
    const float* from = emitter.GetStartColour();
    const float* to = emitter.GetEndColour();
    // Colours stored as 0 to 255 become the renderer's 0 to 1, as do the alphas below.
    const float startColour[3] = {from[0] / 255.0f, from[1] / 255.0f, from[2] / 255.0f};
    const float endColour[3] = {to[0] / 255.0f, to[1] / 255.0f, to[2] / 255.0f};
    // One segment from start to end, drawn relative to the camera.
    renderer->DrawRibbon(emitter.GetTexture(), emitter.GetBeamWidth(), points, 1,
                         static_cast<float>(bank->GetCameraX()), static_cast<float>(bank->GetCameraY()), startColour,
                         endColour, emitter.GetStartAlpha() / 255.0f, emitter.GetEndAlpha() / 255.0f, emitter.Blends(),
                         emitter.Tests(), emitter.Adds(), false);
}

void CStraightLaserEffect::DrawBeams(bool quads) const
{
    CGameServices* game = GetGameServices();
    CRenderer* renderer = g_renderer;
    CSpriteBank* bank = game ? game->GetSpriteBank() : nullptr;
    if (!renderer || !bank || !m_owner.Find())
        return;
    CStraightLaserEmitter& emitter = Emitter();
    const float* from = emitter.GetStartColour();
    for (const SBeam& beam : m_beams)
    {
        // A ribbon needs at least two points; n points draw n - 1 segments.
        if (!beam.active || beam.points < 2)
            continue;
        // The fade dims the colour, while alpha stays full.
        const float colour[3] = {from[0] / 255.0f * beam.fade, from[1] / 255.0f * beam.fade,
                                 from[2] / 255.0f * beam.fade};
        const CVector2D* chain = emitter.GetChain(beam.chain);
        renderer->DrawRibbon(emitter.GetTexture(), emitter.GetBeamWidth(), &chain[0].x, beam.points - 1,
                             static_cast<float>(bank->GetCameraX()), static_cast<float>(bank->GetCameraY()), colour,
                             colour, 1.0f, 1.0f, emitter.Blends(), emitter.Tests(), emitter.Adds(), quads);
    }
}
