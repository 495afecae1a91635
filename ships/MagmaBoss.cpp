// The magma boss: four blobs that swing out, fire round the ring and come back,
// ports that go with the parts that hold them, and the queen fighter it leaves.

#include "core/DataTree.h"
#include "presentation/sprites/CollisionTag.h"
#include "ships/Bosses.h"
#include "ships/EnemyTargets.h"
#include "ships/ShipPlacement.h"
#include "world/game/Game.h"
#include "world/links/DirectorLink.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float CENTRAL_ANGLE = 135.0f;
constexpr float LAST_BURST_ANGLE = 315.0f;
// These are the outward directions used when a blob's home offset has zero length.
const float BLOB_ANGLES[CMagmaBoss::BLOBS] = {270.0f, 0.0f, 90.0f, 180.0f};
// Ports 0 to 3 are held by parts 4 to 7; the core opens once these parts are dead.
constexpr int FIRST_PORT_PART = 4;
// Only when none of these eight parts is alive does Attack lift the core's invulnerability.
const int CORE_SHIELD_PARTS[] = {4, 5, 6, 7, 16, 17, 18, 19};
// The steps of the ring burst: -1 the centre, 0 to 3 the blobs toward the next one,
// 4 blob 0 once more.
constexpr int LAST_STEP = 4;

float LengthOf(const CVector2D& vector)
{
    return std::sqrt(vector.Dot(vector));
}
} // namespace

CMagmaBoss::CMagmaBoss() : CBoss(OBJECT_MAGMA_BOSS, 4, 16000)
{
}

void CMagmaBoss::GetScriptNeeds(int& parts, int& ports, int& turrets) const
{
    parts = 19;
    ports = 3;
    turrets = -1;
}

bool CMagmaBoss::ReadBossKeys(const CDataTree& section, CDefinitionProblems&)
{
    std::string emitter;
    ReadEffectName(section, "blobEmitter", emitter);
    // Each emitter is released before it is spawned again, so reading the keys twice leaves no
    // earlier emitter behind.
    m_central.Release();
    if (m_central.Spawn(emitter, this))
        m_central.Place(GetPosition(), CENTRAL_ANGLE, CVector2D());
    for (int i = 0; i < BLOBS; ++i)
    {
        SBlob& blob = m_blobs[i];
        blob.emitter.Release();
        blob.emitter.Spawn(emitter, this);
        const SBodyPart* part = GetPart(FIRST_BLOB_PART + i);
        // The home is the blob part's sprite offset at load time, and the outward direction is its
        // unit vector: a home of (0, -40) gives (0, -1).
        blob.home = part ? part->m_sprite.GetOffset() : CVector2D();
        blob.outward = CVector2D();
        const float length = LengthOf(blob.home);
        if (length > 0.0f)
            blob.outward = blob.home * (1.0f / length);
        else
            blob.outward.SetFromAngle(BLOB_ANGLES[i]);
    }
    m_queen = ReadQueenFile(section, "magmaFighterFile", m_queenFile);
    return true;
}

CVector2D CMagmaBoss::GetBlobOffset(int index) const
{
    const SBodyPart* part = index >= 0 && index < BLOBS && FIRST_BLOB_PART + index < GetPartCount()
                                ? &m_objectBody.GetPart(static_cast<size_t>(FIRST_BLOB_PART + index))
                                : nullptr;
    // When the part is missing, the stored home is returned.
    return part ? part->m_sprite.GetOffset() : m_blobs[index].home;
}

void CMagmaBoss::SetBlobOffset(int index, const CVector2D& offset)
{
    // With no part, the offset is left unchanged.
    if (SBodyPart* part = GetPart(FIRST_BLOB_PART + index))
        part->m_sprite.SetOffset(offset);
}

void CMagmaBoss::Attack(uint32_t now)
{
    if (!m_started)
    {
        // The phase clock starts on the first call.
        m_started = true;
        m_phaseTime = now;
    }
    for (int k = 0; k < 4; ++k)
    {
        CDockingPort* port = GetPort(k);
        // Port k is destroyed once part 4 + k is dead and no ship is in transit through it; while
        // one is, the port waits.
        if (port && port->GetState() != PORT_DESTROYED && !IsPartAlive(FIRST_PORT_PART + k) &&
            port->GetTransit() == NO_OBJECT)
            port->Destroy(*this, &m_objectBody, false, true);
    }
    if (std::none_of(std::begin(CORE_SHIELD_PARTS), std::end(CORE_SHIELD_PARTS),
                     [this](int part) { return IsPartAlive(part); }))
        m_coreInvulnerable = false;
    // The emitters follow the boss on every call, before the phase work.
    PlaceEmitters();

    // The phases run 0 (rest), 1 (swing out), 3 (bursts) and 4 (return); any other value resets to
    // 0.
    switch (m_phase)
    {
    case 0:
        if (now - m_phaseTime < REST_MS)
            break;
        for (int i = 0; i < BLOBS; ++i)
        {
            // Each blob's reach alternates between long and short from one cycle to the next.
            m_blobs[i].reach = m_longReachNext[i] ? LONG_REACH : SHORT_REACH;
            m_longReachNext[i] = !m_longReachNext[i];
            // The step clock starts here, so the rest time is not counted as movement.
            m_blobs[i].stepTime = now;
        }
        m_phase = 1;
        m_phaseTime = now;
        break;
    case 1:
    {
        bool moved = false;
        for (int i = 0; i < BLOBS; ++i)
        {
            SBlob& blob = m_blobs[i];
            const CVector2D offset = GetBlobOffset(i);
            const float distance = LengthOf(offset);
            if (distance < blob.reach)
            {
                // The step grows with the milliseconds since the last tick and is capped at the
                // current distance. The step time is refreshed for every blob, including those
                // already at reach.
                const float step = std::min(distance, BLOB_SPEED * static_cast<float>(now - blob.stepTime));
                SetBlobOffset(i, offset + blob.outward * step);
                moved = moved || step > 0.0f;
            }
            blob.stepTime = now;
        }
        if (!moved)
        {
            // A value of -2 means no burst is running, so RunBursts starts the centre burst
            // (m_next = -1) at once.
            m_current = -2;
            m_next = -1;
            m_phase = 3;
            m_phaseTime = now;
            RunBursts(now);
        }
        break;
    }
    case 3:
        RunBursts(now);
        break;
    case 4:
    {
        bool allHome = true;
        for (int i = 0; i < BLOBS; ++i)
        {
            SBlob& blob = m_blobs[i];
            const CVector2D offset = GetBlobOffset(i);
            const CVector2D back = blob.home - offset;
            const float distance = LengthOf(back);
            // The step is capped at the remaining distance, and a step that covers it snaps the
            // blob to home, so it never passes its home.
            const float step = std::min(distance, BLOB_SPEED * static_cast<float>(now - blob.stepTime));
            blob.stepTime = now;
            // A blob already home is skipped, and allHome stays true for it.
            if (distance <= 0.0f)
                continue;
            if (step >= distance)
                SetBlobOffset(i, blob.home);
            else
            {
                SetBlobOffset(i, offset - blob.outward * step);
                allHome = false;
            }
        }
        if (allHome)
        {
            m_phase = 0;
            m_phaseTime = now;
        }
        break;
    }
    default:
        m_phase = 0;
        m_phaseTime = now;
        break;
    }
}

void CMagmaBoss::RunBursts(uint32_t now)
{
    // After -2 a burst starts at once; otherwise each one waits for m_burstEnd.
    if (m_current != -2 && !HasTimeCome(now, m_burstEnd))
        return;
    // The running burst ends; the next one starts.
    if (m_current == -1)
        m_central.StopEmitting();
    else if (m_current >= 0)
        m_blobs[m_current == LAST_STEP ? 0 : m_current].emitter.StopEmitting();
    m_centralBurst = false;
    if (m_current >= 0)
        m_blobs[m_current == LAST_STEP ? 0 : m_current].emitting = false;
    if (m_current == LAST_STEP)
    {
        for (SBlob& blob : m_blobs)
            blob.stepTime = now;
        m_current = -1;
        m_next = -1;
        m_phase = 4;
        m_phaseTime = now;
        return;
    }
    // The sequence is -1, 0, 1, 2, 3, 4: six bursts of BURST_MS each.
    m_current = m_next;
    m_next = m_current + 1;
    // Blob 0's reach sets the size for this cycle: a short reach gives 0.25, or emission scale
    // 0.5, and a long reach gives 0.5, or scale 1.
    m_burstSize = m_blobs[0].reach == SHORT_REACH ? 0.25f : 0.5f;
    if (m_current == -1)
    {
        m_centralBurst = true;
        m_central.SetEmissionScale(m_burstSize / 0.5f);
        m_central.Place(GetPosition(), CENTRAL_ANGLE, VelocityPerSecond(*this));
        m_central.Start();
        m_burstEnd = now + BURST_MS;
        return;
    }
    if (m_current == LAST_STEP)
        StartBurst(0, LAST_BURST_ANGLE, now);
    else
    {
        // The modulo makes blob 3 aim toward blob 0.
        const int toward = (m_current + 1) % BLOBS;
        StartBurst(m_current, HeadingOf(GetBlobOffset(toward) - GetBlobOffset(m_current)), now);
    }
}

void CMagmaBoss::StartBurst(int blob, float angle, uint32_t now)
{
    SBlob& record = m_blobs[blob];
    record.emitting = true;
    record.emitter.SetEmissionScale(m_burstSize / 0.5f);
    record.emitter.Place(GetPosition() + GetBlobOffset(blob), angle, VelocityPerSecond(*this));
    record.emitter.Start();
    m_burstEnd = now + BURST_MS;
}

void CMagmaBoss::PlaceEmitters()
{
    const CVector2D velocity = VelocityPerSecond(*this);
    if (CEffect* central = m_central.Get())
    {
        central->SetPosition(GetPosition());
        central->SetVelocity(velocity);
    }
    for (int i = 0; i < BLOBS; ++i)
        if (CEffect* effect = m_blobs[i].emitter.Get())
        {
            effect->SetPosition(GetPosition() + GetBlobOffset(i));
            effect->SetVelocity(velocity);
        }
}

bool CMagmaBoss::IsStrikingHard() const
{
    // True while the blobs swing out or come back.
    return m_phase == 1 || m_phase == 4;
}

bool CMagmaBoss::IsBlobStrikingHard() const
{
    const uint32_t tag = GetHitTag();
    // A hit tag of 0 never matches a blob.
    if (!IsStrikingHard() || tag == 0)
        return false;
    for (int k = 0; k < BLOBS; ++k)
    {
        const SBodyPart* blob = GetPart(FIRST_BLOB_PART + k);
        if (blob && blob->m_tag == tag)
            return true;
    }
    return false;
}

bool CMagmaBoss::TakeDamage(int32_t sourceType, CGameObject* source, int32_t kind, int32_t amount)
{
    if (m_body.health <= 0 || !m_info.collidable || !m_loaded || IsIgnoredSource(sourceType, source))
        return false;
    const uint32_t tag = GetHitTag();
    // While the core is invulnerable, hits of kind 2 and hits tagged CORE are refused.
    if (m_coreInvulnerable && (kind == 2 || (tag != 0 && tag == PackCollisionTag("CORE"))))
        return false;
    for (int i = 0; i < BLOBS; ++i)
    {
        const SBodyPart* blob = GetPart(FIRST_BLOB_PART + i);
        // A hit on a blob does no damage.
        if (blob && tag != 0 && blob->m_tag == tag)
            return false;
    }
    int partIndex = -1;
    // When TakePartHit returns true, the hit ends there and false is returned.
    if (TakePartHit(amount, partIndex))
        return false;
    if (!TakeBossCoreHit(kind, amount))
        return false;
    // Once the core hit succeeds, the blobs are destroyed along with it.
    for (int i = 0; i < BLOBS; ++i)
        DestroyPart(FIRST_BLOB_PART + i);
    return true;
}

void CMagmaBoss::Die()
{
    int32_t queen = NO_OBJECT;
    // If LeaveQueen fails, the boss stays in the world and its emitters keep running.
    if (!LeaveQueen(m_queen, &queen))
        return;
    // The director gets the queen's handle only when a queen was left.
    if (queen != NO_OBJECT)
        if (CGame* game = GetGame())
            game->GetDirector().SetQueenHandle(queen);
    m_central.StopEmitting();
    for (SBlob& blob : m_blobs)
        blob.emitter.StopEmitting();
    RemoveFromWorld();
}
