// The beam modes of a laser that run chains of points: homing, bounce and lightning.

#include "world/effects/StraightLaserEmitter.h"

#include "core/Random.h"
#include "world/effects/EffectCache.h"
#include "world/effects/EffectDef.h"
#include "world/session/GameServices.h"
#include "world/objects/GameObject.h"
#include "world/objects/Quadtree.h"
#include "world/objects/World.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Grows chains of points for three laser modes: homing beams that bend a little more each step
// toward a target, bounce beams that fly for a fixed time and turn away from what they strike, and
// lightning bolts that zig-zag toward random enemies in reach. Each mode's Start takes one emitter
// chain per beam record and seeds it with two points from the effect's position. Its Run, called
// each frame, grows, trims or fades those chains, strikes objects found at new points and draws.
// Start and Run share the beam records, m_activeBeams and the step clock, and Run reads the last
// two points of a chain, which Start provides.
static_assert(sizeof(CVector2D) == 2 * sizeof(float), "chains are handed to the renderer as x, y pairs");

namespace
{
// Lightning bolts grow by steps of 20 to 39 units.
constexpr float BOLT_STEP = 20.0f;
// Bounce beams fly for this long after StartBounce, then fade out in RunBounce.
constexpr float BOUNCE_LIFE_MS = 500.0f;

// The game time, or 0 when there are no game services.
uint32_t Now()
{
    CGameServices* game = GetGameServices();
    return game ? game->GetTime() : 0;
}

// The unit vector pointing at the given angle in degrees.
CVector2D Unit(float degrees)
{
    CVector2D unit;
    unit.SetFromAngle(degrees);
    return unit;
}

CVector2D Normalised(CVector2D vector)
{
    vector.Normalise();
    return vector;
}

// Handle 0 means no object; the result is also null when there is no game or world.
CGameObject* FindObject(int32_t handle)
{
    CGameServices* game = GetGameServices();
    return handle != 0 && game && game->GetWorld() ? game->GetWorld()->GetObject(handle) : nullptr;
}
} // namespace

// ---- Homing ----------------------------------------------------------------------

bool CStraightLaserEffect::StartHoming()
{
    // Every earlier beam is freed first, so homing always starts from scratch. Beam k leaves at
    // m_heading + k x 360 / count, so four beams with heading 0 fan out at 0, 90, 180 and 270
    // degrees. A beam whose chain cannot be taken is skipped and gets no points.
    CStraightLaserEmitter& emitter = Emitter();
    FreeBeams();
    for (SBeam& beam : m_beams)
    {
        beam.fade = 1.0f;
        beam.hit = false;
    }
    const int32_t count = emitter.GetBeamCount();
    // One segment is the beam's full length split into the maximum number of segments, e.g. 200 /
    // 10 = 20 units.
    const float segment = emitter.GetBeamLength() / static_cast<float>(emitter.GetMaxSegments());
    for (int32_t k = 0; k < count; ++k)
    {
        SBeam& beam = m_beams[k];
        beam.chain = emitter.TakeChain();
        if (beam.chain < 0)
            continue;
        beam.points = 0;
        AppendPoint(beam, m_position);
        AppendPoint(beam, m_position +
                              Unit(m_heading + static_cast<float>(k) * 360.0f / static_cast<float>(count)) * segment);
        beam.turn = 0.01f;
        beam.active = true;
        beam.hit = false;
        ++m_activeBeams;
        if (emitter.GetAttachedEffect()[0])
            beam.attached.Set(GetDefinition().GetCache().SpawnEffect(emitter.GetAttachedEffect(), m_owner, true));
    }
    // A step of one segment at the beam's speed, never shorter than a millisecond.
    const float period = segment / emitter.GetSpeed() * 1000.0f;
    // Example: a segment of 20 at speed 400 gives 50 ms. A period under 1 ms becomes 1. A period
    // of 1e6 or more, including the infinite one from a speed of 0, or NaN, becomes 1,000,000,
    // which keeps the cast in range.
    m_stepPeriod = period >= 1.0f && period < 1e6f ? static_cast<uint32_t>(period) : (period < 1.0f ? 1u : 1000000u);
    m_lastStep = Now();
    // With no chain taken there is nothing to run, so no target is searched.
    if (m_activeBeams == 0)
        return false;
    m_target = SearchHomingTarget();
    return true;
}

// Enemies of the player (BAD_TEAM) go straight for the player's ship when it exists. Otherwise the
// target is the nearest object in reach that is on another team, not an asteroid, alive and not
// warping, or 0 when none qualifies.
int32_t CStraightLaserEffect::SearchHomingTarget() const
{
    CGameServices* game = GetGameServices();
    if (!game)
        return 0;
    if (m_owner.team == BAD_TEAM)
    {
        if (CGameObject* ship = FindObject(game->GetPlayerShipHandle()))
            return ship->GetHandle();
    }
    if (!game->GetQuadtree())
        return 0;
    std::vector<CGameObject*> nearby;
    game->GetQuadtree()->QueryObjects(m_position, Emitter().GetMaxBeamLength(), nearby, true, true);
    const CGameObject* nearest = nullptr;
    float best = 0.0f;
    for (const CGameObject* object : nearby)
    {
        if (object->GetTeam() == m_owner.team || object->GetType() == OBJECT_ASTEROID ||
            object->GetBody().health <= 0 || object->GetInfo().warpState != WARP_NONE)
            continue;
        const CVector2D between = object->GetPosition() - m_position;
        // The squared distance is enough, since it is only compared.
        const float distance = between.x * between.x + between.y * between.y;
        if (!nearest || distance < best)
        {
            nearest = object;
            best = distance;
        }
    }
    return nearest ? nearest->GetHandle() : 0;
}

void CStraightLaserEffect::RunHoming(uint32_t now)
{
    // Unsigned subtraction keeps the elapsed time right across a wrap of the clock.
    const uint32_t elapsed = now - m_lastStep;
    // The period check also keeps the division below from dividing by zero before StartHoming has
    // set the period.
    if (m_stepPeriod > 0 && elapsed >= m_stepPeriod)
    {
        m_lastStep = now;
        // Missed steps are caught up: 120 ms elapsed at 50 ms per step runs 2 steps. Since
        // m_lastStep jumps to now, the 20 ms left over is dropped.
        const uint32_t steps = std::max<uint32_t>(1, elapsed / m_stepPeriod);
        const CGameObject* target = FindObject(m_target);
        // A replacement target is used only for this round and is not stored, so the search
        // repeats each round while m_target is missing.
        if (!target)
            target = FindObject(SearchHomingTarget());
        for (SBeam& beam : m_beams)
            for (uint32_t i = 0; i < steps && beam.active; ++i)
                StepHoming(beam, target);
    }
    // Drawing happens on every call, whether or not a step ran.
    DrawBeams(false);
}

void CStraightLaserEffect::StepHoming(SBeam& beam, const CGameObject* target)
{
    CStraightLaserEmitter& emitter = Emitter();
    // A beam that has struck shrinks from its tail by one point per step and ends once a single
    // point is left.
    if (beam.hit)
    {
        DropOldestPoint(beam);
        if (beam.points <= 1)
            EndBeam(beam);
        return;
    }
    const CVector2D* chain = emitter.GetChain(beam.chain);
    // A beam that has not struck always holds at least two points here: Start seeds two, and each
    // step drops one only just before appending one.
    const CVector2D head = chain[beam.points - 1];
    const CVector2D last = Normalised(head - chain[beam.points - 2]);
    // Without a target the beam keeps its last direction.
    const CVector2D wanted = target ? Normalised(target->GetPosition() - head) : last;
    if (CGameObject* object = FindHitAt(head, 0))
    {
        CGameObject* owner = m_owner.Find();
        // Strike is given the owner's velocity times 25, or a zero vector when the owner is gone.
        // From then on the beam only shrinks.
        Strike(*object, head, owner ? owner->GetBody().velocity * 25.0f : CVector2D());
        beam.hit = true;
        return;
    }
    // The new direction moves only the share beam.turn of the way from the last direction toward
    // the wanted one, which is 1% per step at the starting value of 0.01.
    const CVector2D direction = Normalised(last + (wanted - last) * beam.turn);
    if (beam.turn < 0.25f)
        beam.turn += 0.0001f + static_cast<float>(GameRand() % 100) * 0.00001f;
    const CVector2D next = head + direction * (emitter.GetBeamLength() / static_cast<float>(emitter.GetMaxSegments()));
    // Once the chain is full or longer than the maximum segments, the oldest point goes, so the
    // beam keeps its length while its head advances.
    if (beam.points > CStraightLaserEmitter::CHAIN_POINTS - 1 || beam.points > emitter.GetMaxSegments())
        DropOldestPoint(beam);
    AppendPoint(beam, next);
    if (CEffect* attached = beam.attached.Get())
    {
        attached->SetPosition(next);
        attached->SetHeading(direction.GetAngle());
    }
}

// ---- Bounce ----------------------------------------------------------------------

bool CStraightLaserEffect::StartBounce()
{
    CStraightLaserEmitter& emitter = Emitter();
    // Unlike homing, earlier beams are not freed: new beams fill free records only, up to
    // MAX_BEAMS in all.
    const int32_t count = std::min(emitter.GetBeamCount(), CStraightLaserEmitter::MAX_BEAMS);
    const CVector2D& range = emitter.GetAngleRange();
    // Beams spread evenly over the angle range around the heading: a range of -30 to 30 with 3
    // beams gives -30, 0 and 30, and a single beam takes range.x.
    const float step = count > 1 ? (range.y - range.x) / static_cast<float>(count - 1) : 0.0f;
    // Heads move speed / 25 units per RunBounce call.
    const float stepLength = emitter.GetSpeed() / 25.0f;
    const uint32_t now = Now();
    int32_t made = 0;
    int record = 0;
    for (int32_t k = 0; k < count; ++k)
    {
        // Beams still flying from an earlier start keep their records.
        while (record < CStraightLaserEmitter::MAX_BEAMS && m_beams[record].active)
            ++record;
        if (record >= CStraightLaserEmitter::MAX_BEAMS)
            break;
        SBeam& beam = m_beams[record];
        beam.chain = emitter.TakeChain();
        // When no chain is left, this beam's angle is skipped and the next beam tries the same
        // record.
        if (beam.chain < 0)
            continue;
        beam.points = 0;
        const CVector2D direction = Unit(m_heading + range.x + static_cast<float>(k) * step);
        AppendPoint(beam, m_position);
        AppendPoint(beam, m_position + direction * stepLength);
        beam.direction = direction;
        beam.fade = 1.0f;
        beam.target = 0;
        beam.endTime = now + static_cast<uint32_t>(BOUNCE_LIFE_MS);
        beam.active = true;
        ++m_activeBeams;
        ++made;
    }
    // True when at least one beam started.
    return made > 0;
}

void CStraightLaserEffect::RunBounce(uint32_t now)
{
    CStraightLaserEmitter& emitter = Emitter();
    const float stepLength = emitter.GetSpeed() / 25.0f;
    for (SBeam& beam : m_beams)
    {
        if (!beam.active)
            continue;
        // The signed difference still finds the end time when the clock wraps. A beam past its end
        // fades by 0.8 per call and ends after 21 calls from full.
        if (static_cast<int32_t>(now - beam.endTime) > 0)
        {
            beam.fade *= 0.8f;
            if (beam.fade < 0.01f)
                EndBeam(beam);
            continue;
        }
        CVector2D* chain = emitter.GetChain(beam.chain);
        const CVector2D head = chain[beam.points - 1];
        if (CGameObject* object = FindHitAt(head, beam.target))
        {
            CGameObject* owner = m_owner.Find();
            Strike(*object, head, owner ? owner->GetBody().velocity * 25.0f : CVector2D());
            beam.target = object->GetHandle();
            // The beam turns straight away from the struck object's centre. If the head sits
            // exactly on the centre, it turns back toward its tail instead.
            CVector2D away = Normalised(head - object->GetPosition());
            if (away.x == 0.0f && away.y == 0.0f)
                away = Normalised(chain[0] - head);
            if (beam.points > CStraightLaserEmitter::CHAIN_POINTS - 1 || beam.points > emitter.GetMaxSegments())
                DropOldestPoint(beam);
            // A hit adds a new point, leaving a corner in the chain. The head is read again
            // because DropOldestPoint may have moved the points.
            AppendPoint(beam, emitter.GetChain(beam.chain)[beam.points - 1] + away * stepLength);
        }
        else
        {
            const CVector2D along = Normalised(chain[beam.points - 1] - chain[beam.points - 2]);
            // Flying straight moves the head point itself, so the point count grows only at hits.
            chain[beam.points - 1] += along * stepLength;
        }
        // At most beamLength long: the tail follows.
        chain = emitter.GetChain(beam.chain);
        float total = 0.0f;
        for (int32_t i = 1; i < beam.points; ++i)
            total += (chain[i] - chain[i - 1]).Length();
        // Example: with a beamLength of 100 and a chain 130 long whose first segment is 50, the
        // tail point moves 30 along that segment. A first segment shorter than the excess is
        // dropped, and the rest is trimmed on later calls; a two-point beam only slides its tail.
        const float excess = total - emitter.GetBeamLength();
        if (excess > 1.0f && beam.points >= 2)
        {
            const CVector2D first = chain[1] - chain[0];
            const float firstLength = first.Length();
            if (firstLength < excess && beam.points > 2)
                DropOldestPoint(beam);
            else if (firstLength > 0.0f)
                chain[0] += first * (std::min(excess, firstLength) / firstLength);
        }
        // An attached effect follows the head.
        if (CEffect* attached = beam.attached.Get())
            attached->SetPosition(emitter.GetChain(beam.chain)[beam.points - 1]);
    }
    DrawBeams(false);
}

// ---- Lightning -------------------------------------------------------------------

bool CStraightLaserEffect::StartLightning()
{
    CStraightLaserEmitter& emitter = Emitter();
    // All records are freed and set waiting except record 0, the leading bolt, which the others
    // copy until they break off.
    FreeBeams();
    for (SBeam& beam : m_beams)
    {
        beam.target = 0;
        beam.fade = 1.0f;
        beam.done = false;
        beam.hit = false;
        beam.waiting = true;
    }
    m_beams[0].waiting = false;
    m_beams[0].direction = Unit(m_heading);
    // Without targets, every bolt aims at the point the full reach away along the heading.
    m_defaultAim = m_position + Unit(m_heading) * emitter.GetMaxBeamLength();
    const int32_t count = emitter.GetBeamCount();
    int record = 0;
    // Bolts fill records from 0 in order. A failed chain take does not use up a record, and the
    // loop stops at MAX_BEAMS.
    for (int32_t i = 0; i < count && record < CStraightLaserEmitter::MAX_BEAMS; ++i)
    {
        SBeam& beam = m_beams[record];
        beam.chain = emitter.TakeChain();
        if (beam.chain < 0)
            continue;
        beam.points = 0;
        AppendPoint(beam, m_position);
        // Each bolt starts with one step of BOLT_STEP along the heading, so Run always finds two
        // points.
        AppendPoint(beam, m_position + Unit(m_heading) * BOLT_STEP);
        beam.active = true;
        ++m_activeBeams;
        ++record;
    }
    if (m_activeBeams == 0)
        return false;
    // Targets are gathered once per start: objects in reach that are on another team and not
    // warping. Their health is checked only when a bolt picks one.
    m_targets.clear();
    CGameServices* game = GetGameServices();
    if (game && game->GetQuadtree())
    {
        std::vector<CGameObject*> nearby;
        game->GetQuadtree()->QueryObjects(m_position, emitter.GetMaxBeamLength(), nearby, true, true);
        for (const CGameObject* object : nearby)
            if (object->GetTeam() != m_owner.team && object->GetInfo().warpState == WARP_NONE)
                m_targets.push_back(object->GetHandle());
    }
    return true;
}

void CStraightLaserEffect::RunLightning()
{
    CGameObject* owner = m_owner.Find();
    // Without a live owner nothing grows or fades this call.
    if (!owner)
        return;
    CStraightLaserEmitter& emitter = Emitter();
    int32_t budget = emitter.GetMaxSegments();
    const int32_t count = std::min(emitter.GetBeamCount(), CStraightLaserEmitter::MAX_BEAMS);
    for (int32_t b = 0; b < count; ++b)
    {
        // Later bolts are shorter.
        budget = static_cast<int32_t>(static_cast<float>(budget) * 0.85f);
        SBeam& beam = m_beams[b];
        if (!beam.active)
            continue;
        if (beam.done)
        {
            // Finished bolts fade by 0.9 per call; nothing here ends them.
            beam.fade *= 0.9f;
            continue;
        }
        CVector2D aim = m_defaultAim;
        float aimRadius = 0.0f;
        if (!m_targets.empty())
        {
            CGameObject* target = FindObject(beam.target);
            if (!target || target->GetBody().health <= 0)
            {
                // A missing or dead target is swapped for a random handle from the start list. If
                // that one is gone too, the bolt aims at m_defaultAim.
                beam.target = m_targets[GameRand() % static_cast<uint32_t>(m_targets.size())];
                target = FindObject(beam.target);
            }
            if (target)
            {
                aim = target->GetPosition();
                aimRadius = *target->GetRadius();
            }
        }
        CVector2D* chain = emitter.GetChain(beam.chain);
        const CVector2D head = chain[beam.points - 1];
        // A bolt finishes when its chain or budget is full, or when its head has strayed more than
        // beamLength from the owner's current position.
        if (beam.points >= CStraightLaserEmitter::CHAIN_POINTS - 1 || beam.points >= budget ||
            (head - owner->GetPosition()).Length() > emitter.GetBeamLength())
        {
            beam.done = true;
            continue;
        }
        bool added = false;
        if (b == 0 || !beam.waiting)
        {
            const CVector2D toward = aim - head;
            const float length = toward.Length();
            // Within one step of the target's edge, the bolt takes a last step of BOLT_STEP toward
            // the aim and finishes.
            if (length - aimRadius < BOLT_STEP)
            {
                added = AppendPoint(beam, head + Normalised(toward) * BOLT_STEP);
                beam.done = true;
            }
            else
            {
                const CVector2D last = Normalised(head - chain[beam.points - 2]);
                // Otherwise the bolt bends 40% of the way toward the aim, then turns by a random 0
                // to 44 either way and steps 20 to 39 units.
                CVector2D direction = Normalised(last + (Normalised(toward) - last) * 0.4f);
                float turn = static_cast<float>(GameRand() % 45);
                if (GameRand() % 2 == 1)
                    turn = -turn;
                direction.Rotate(turn);
                added = AppendPoint(beam, head + direction * (BOLT_STEP + static_cast<float>(GameRand() % 20)));
            }
        }
        else
        {
            const SBeam& leader = m_beams[0];
            // A waiting bolt retraces the leader point by point. It breaks off with a 1 in 10
            // chance each call, once it has as many points as the leader, or when the leader has
            // no chain, and it grows on its own from the next call.
            if (GameRand() % 10 == 1 || beam.points >= leader.points || leader.chain < 0)
                beam.waiting = false;
            else
                added = AppendPoint(beam, emitter.GetChain(leader.chain)[beam.points]);
        }
        // Only a point actually added is checked for a hit, and the first hit finishes the bolt.
        if (!added)
            continue;
        const CVector2D point = emitter.GetChain(beam.chain)[beam.points - 1];
        if (CGameObject* object = FindHitAt(point, 0))
        {
            Strike(*object, point, m_velocity);
            beam.done = true;
        }
    }
    DrawBeams(true);
}
