/*
 * Loads one keyframe track, clamping its sprite, object and path references to what the set holds,
 * and drives it once a frame. Restart only raises a flag: the next Update releases the riders and
 * waits out the start delay in game ticks. After the delay it shows the sprites and objects and
 * puts them on the path. Later updates sample the keys at the elapsed time, shifted per sprite by
 * the stagger and wrapped when pulsing. The set calls MoveTaggedShapes after its paths have moved
 * the sprites.
 */
#include "presentation/animation/KeyTrack.h"

#include "core/DataTree.h"
#include "core/DefinitionProblems.h"
#include "core/MetRecord.h"
#include "core/Vector2D.h"
#include "core/Vector3.h"
#include "presentation/animation/RiderObjects.h"
#include "presentation/animation/SpriteAnimSet.h"
#include "presentation/bodies/SpriteOwner.h"
#include "presentation/collision/CollisionShape.h"
#include "presentation/sprites/AnimationClock.h"
#include "presentation/sprites/CollisionTag.h"

#include <cmath>
#include <cstdio>

namespace
{
// Non-finite definition values (NaN or infinity) fall back, so later comparisons and arithmetic on
// times stay meaningful.
float Finite(float value, float fallback)
{
    return std::isfinite(value) ? value : fallback;
}

// Clamps to 0..255 and truncates: 300.0 gives 255, -5.0 gives 0, 127.9 gives 127.
uint32_t ColourChannel(float value)
{
    return static_cast<uint32_t>(value <= 0.0f ? 0.0f : (value >= 255.0f ? 255.0f : value));
}

// Keeps [first, first + count) within [0, limit); what falls outside is dropped with a
// warning.
void ClampRange(const CDataTree& node, const char* what, int32_t limit, int32_t& first, int32_t& count,
                CDefinitionProblems& problems)
{
    // A zero or negative count means none of this kind, with no warning.
    if (count <= 0)
    {
        count = 0;
        return;
    }
    // A start outside the table drops the whole range: with limit 8, first 9 gives first 0, count
    // 0.
    if (first < 0 || first >= limit)
    {
        problems.AddWarning(&node, "%s from %d: there are %d", what, static_cast<int>(first), static_cast<int>(limit));
        first = 0;
        count = 0;
        return;
    }
    // A range running past the end is cut: limit 10, first 8, count 5 leaves count 2.
    if (count > limit - first)
    {
        problems.AddWarning(&node, "%d %s from %d: there are %d", static_cast<int>(count), what,
                            static_cast<int>(first), static_cast<int>(limit));
        count = limit - first;
    }
}
} // namespace

// Every field, run state included, is reset to its default before reading, so a reloaded track is
// stopped and again waits for its start delay.
void CKeyTrack::Load(const CDataTree& node, const CSpriteAnimSet& set, CDefinitionProblems& problems)
{
    *this = CKeyTrack();
    node.GetInt("firstSpriteId", m_firstSprite);
    node.GetInt("numSprites", m_spriteCount);
    node.GetInt("firstGameObjId", m_firstObject);
    node.GetInt("numGameObjs", m_objectCount);
    node.GetInt("pathId", m_pathId);
    node.GetFloat("offsetAnimStartTime", m_startDelay);
    m_startDelay = Finite(m_startDelay, 0.0f);
    node.GetBool("reverse", m_reverse);
    ClampRange(node, "sprites", static_cast<int32_t>(set.GetSprites().GetSpriteCount()), m_firstSprite, m_spriteCount,
               problems);
    ClampRange(node, "game objects", CSpriteAnimSet::OBJECT_SLOTS, m_firstObject, m_objectCount, problems);
    // -1 means no path; any other id must name a path the set has already loaded, so the set's
    // paths must load before its tracks.
    if (m_pathId != -1 && (m_pathId < 0 || static_cast<size_t>(m_pathId) >= set.GetPathCount() ||
                           !set.GetPath(static_cast<size_t>(m_pathId)).IsLoaded()))
    {
        problems.AddWarning(&node, "path %d does not exist: the track has no path", static_cast<int>(m_pathId));
        m_pathId = -1;
    }

    const CDataTree* keys = node.FindBlock("keys");
    // Without a keys block the track has no keys: it still shows and carries its riders but leaves
    // colour and scale alone.
    if (!keys)
        return;
    keys->GetFloat("offsetStartTime", m_stagger);
    m_stagger = Finite(m_stagger, 0.0f);
    keys->GetBool("pulseKeys", m_pulse);
    int32_t count = 0;
    keys->GetInt("numKeys", count);
    // A count above MAX_KEYS is cut with a warning; zero or negative leaves no keys.
    if (count > MAX_KEYS)
    {
        problems.AddWarning(keys, "%d keys: the first %d are used", static_cast<int>(count), MAX_KEYS);
        count = MAX_KEYS;
    }
    m_keyCount = count > 0 ? static_cast<size_t>(count) : 0;
    for (size_t i = 0; i < m_keyCount; ++i)
    {
        SKeyFrame& key = m_keys[i];
        char name[32];
        std::snprintf(name, sizeof(name), "time%d", static_cast<int>(i));
        keys->GetFloat(name, key.m_time);
        std::snprintf(name, sizeof(name), "rgb%d", static_cast<int>(i));
        CVector3 rgb;
        if (keys->GetVec3(name, rgb))
        {
            key.m_red = rgb.x;
            key.m_green = rgb.y;
            key.m_blue = rgb.z;
        }
        std::snprintf(name, sizeof(name), "alpha%d", static_cast<int>(i));
        keys->GetFloat(name, key.m_alpha);
        std::snprintf(name, sizeof(name), "scale%d", static_cast<int>(i));
        CVector2D scale(key.m_scaleX, key.m_scaleY);
        if (keys->GetVec2(name, scale))
        {
            key.m_scaleX = scale.x;
            key.m_scaleY = scale.y;
        }
        std::snprintf(name, sizeof(name), "rot%d", static_cast<int>(i));
        keys->GetFloat(name, key.m_rotation);
        // The time is checked after reading, so a non-finite time becomes 0 instead of defeating
        // Sample's comparisons.
        key.m_time = Finite(key.m_time, 0.0f);
    }
}

// Keys are searched in stored order. Example: key 0 at 0 s with alpha 0, key 1 at 2 s with alpha
// 255; at 0.5 s the share is 0.25 and alpha 63.75. The returned key carries the asked time.
SKeyFrame CKeyTrack::Sample(float seconds) const
{
    if (m_keyCount == 0)
        return SKeyFrame();
    if (m_keyCount == 1 || seconds < m_keys[0].m_time)
        return m_keys[0];
    // Between two keys the values are interpolated; of keys with equal times the later
    // one holds, and past the last key its values hold.
    for (size_t i = 0; i + 1 < m_keyCount; ++i)
    {
        const SKeyFrame& from = m_keys[i];
        const SKeyFrame& to = m_keys[i + 1];
        if (from.m_time <= seconds && seconds < to.m_time)
        {
            const float share = (seconds - from.m_time) / (to.m_time - from.m_time);
            SKeyFrame key;
            key.m_red = from.m_red + (to.m_red - from.m_red) * share;
            key.m_green = from.m_green + (to.m_green - from.m_green) * share;
            key.m_blue = from.m_blue + (to.m_blue - from.m_blue) * share;
            key.m_scaleX = from.m_scaleX + (to.m_scaleX - from.m_scaleX) * share;
            key.m_scaleY = from.m_scaleY + (to.m_scaleY - from.m_scaleY) * share;
            key.m_alpha = from.m_alpha + (to.m_alpha - from.m_alpha) * share;
            key.m_rotation = from.m_rotation + (to.m_rotation - from.m_rotation) * share;
            key.m_time = seconds;
            return key;
        }
    }
    return m_keys[m_keyCount - 1];
}

CAnimatedSprite* CKeyTrack::GetSprite(CSpriteAnimSet& set, int32_t index) const
{
    // The index counts from the track's first sprite; a sum past the set's sprites gives null, and
    // a negative sum wraps to a huge size_t and gives null too.
    const size_t at = static_cast<size_t>(m_firstSprite + index);
    return at < set.GetSprites().GetSpriteCount() ? &set.GetSprites().GetSprite(at) : nullptr;
}

void CKeyTrack::StartRiders(CSpriteAnimSet& set, const SSpriteOwner& owner)
{
    CPathSlot* path = m_pathId >= 0 ? &set.GetPath(static_cast<size_t>(m_pathId)) : nullptr;
    for (int32_t i = 0; i < m_spriteCount; ++i)
        if (CAnimatedSprite* sprite = GetSprite(set, i))
        {
            if (path)
                path->AddSpriteRider(*sprite, owner);
            sprite->Show();
        }
    for (int32_t i = 0; i < m_objectCount; ++i)
    {
        const int32_t handle = set.GetObject(m_firstObject + i);
        // -1 is an empty slot, the set's default, and 0 is skipped as well.
        if (handle == -1 || handle == 0)
            continue;
        if (path)
            path->AddObjectRider(handle, owner);
        GetRiderObjects().SetObjectVisible(handle, true);
    }
}

void CKeyTrack::ReleaseRiders(CSpriteAnimSet& set)
{
    if (m_pathId < 0)
        return;
    CPathSlot& path = set.GetPath(static_cast<size_t>(m_pathId));
    for (int32_t i = 0; i < m_spriteCount; ++i)
        if (CAnimatedSprite* sprite = GetSprite(set, i))
            path.ReleaseSpriteRider(*sprite);
    for (int32_t i = 0; i < m_objectCount; ++i)
        path.ReleaseObjectRider(set.GetObject(m_firstObject + i));
}

// Only flags the restart; Update does the releasing and re-arms the start delay, so several calls
// before one update act as one.
void CKeyTrack::Restart()
{
    m_elapsed = 0;
    m_running = true;
    m_restart = true;
}

void CKeyTrack::Stop(CSpriteAnimSet& set, bool show)
{
    // A pending start stays pending: Update returns at its start-delay check while the track is
    // not running.
    m_running = false;
    for (int32_t i = 0; i < m_spriteCount; ++i)
        if (CAnimatedSprite* sprite = GetSprite(set, i))
        {
            if (show)
                sprite->Show();
            else
                sprite->Hide();
        }
    ReleaseRiders(set);
}

void CKeyTrack::NoteMetKeys() const
{
    // Nothing changes over time with fewer than two keys or no sprite to apply them to.
    if (!IsMetRecordOn() || m_keyCount < 2 || m_spriteCount == 0)
        return;
    const SKeyFrame& first = m_keys[0];
    for (size_t i = 1; i < m_keyCount; ++i)
    {
        const SKeyFrame& key = m_keys[i];
        if (key.m_alpha != first.m_alpha)
            NoteMet("keytrack.fade");
        if (key.m_red != first.m_red || key.m_green != first.m_green || key.m_blue != first.m_blue)
            NoteMet("keytrack.tint");
        if (key.m_scaleX != first.m_scaleX || key.m_scaleY != first.m_scaleY)
            NoteMet("keytrack.scale");
    }
    if (m_spriteCount > 1 && m_stagger != 0.0f)
        NoteMet("keytrack.stagger");
    if (m_spriteCount > 1 && m_reverse)
        NoteMet("keytrack.reverse");
}

void CKeyTrack::Update(CSpriteAnimSet& set, const SSpriteOwner& owner)
{
    if (m_spriteCount == 0 && m_objectCount == 0)
        return;
    if (m_restart)
    {
        // A restarted track waits out its start delay again and starts its riders anew.
        m_restart = false;
        m_startPending = true;
        ReleaseRiders(set);
    }
    // The clock advances one game tick per update, only while running and not paused.
    if (m_running && !m_paused)
        m_elapsed += GAME_TICK_MS;
    if (m_startPending)
    {
        // Example: a 0.5 s delay is 500 ms; once elapsed passes it, say at 510, 500 is taken off
        // so the keys start from 10 ms. A track not running stays pending and changes nothing.
        const float delayMs = m_startDelay > 0.0f ? m_startDelay * 1000.0f : 0.0f;
        if (!m_running || static_cast<float>(m_elapsed) <= delayMs)
            return;
        m_elapsed -= static_cast<uint32_t>(delayMs);
        m_startPending = false;
        StartRiders(set, owner);
    }

    const float last = m_keyCount > 0 ? m_keys[m_keyCount - 1].m_time : 0.0f;
    // Pulsing repeats the keys with the last key's time as period; a last time of 0 or less turns
    // it off.
    const bool pulsing = m_pulse && last > 0.0f;
    float seconds = static_cast<float>(m_elapsed) / 1000.0f;
    if (m_running && m_keyCount > 0)
        NoteMetKeys();
    // Example: last key at 2 s and 2100 ms elapsed wraps to 100 ms, keeping the clock within one
    // period.
    if (pulsing && seconds > last)
    {
        NoteMet("keytrack.pulse");
        m_elapsed = static_cast<uint32_t>(std::fmod(static_cast<float>(m_elapsed), last * 1000.0f));
        seconds = static_cast<float>(m_elapsed) / 1000.0f;
    }
    for (int32_t k = 0; k < m_spriteCount; ++k)
    {
        // With reverse, the last sprite of the range gets k = 0 and so no stagger, and the first
        // gets the largest.
        CAnimatedSprite* sprite = GetSprite(set, m_reverse ? m_spriteCount - 1 - k : k);
        if (!sprite)
            continue;
        sprite->SetPosition(owner.position, owner.scaleX, owner.scaleY);
        if (m_keyCount == 0)
            continue;
        // With stagger 0.25 s, sprite 2 samples the keys at seconds + 0.5.
        float own = seconds + m_stagger * static_cast<float>(k);
        if (pulsing && (own > last || own < 0.0f))
        {
            // fmod keeps the sign of its argument, so a negative time moves up one period: last 2
            // s, -0.5 gives 1.5.
            own = std::fmod(own, last);
            own = own < 0.0f ? own + last : own;
        }
        const SKeyFrame key = Sample(own);
        // Packed as alpha, red, green, blue from the high byte down.
        sprite->SetColour(ColourChannel(key.m_alpha) << 24 | ColourChannel(key.m_red) << 16 |
                          ColourChannel(key.m_green) << 8 | ColourChannel(key.m_blue));
        sprite->SetScale(key.m_scaleX * owner.scaleX, key.m_scaleY * owner.scaleY);
    }
}

void CKeyTrack::MoveTaggedShapes(CSpriteAnimSet& set, const SSpriteOwner& owner)
{
    // Shapes stay put until the start delay has passed and the riders are placed.
    if (!owner.shapes || m_startPending)
        return;
    for (int32_t i = 0; i < m_spriteCount; ++i)
    {
        CAnimatedSprite* sprite = GetSprite(set, i);
        if (!sprite || sprite->GetCollisionTag() == 0)
            continue;
        // The sprite's offset from the owner, as the path left it this frame.
        const CVector2D offset = sprite->GetPosition() - owner.position;
        const uint32_t tags = sprite->GetCollisionTagCount();
        if (tags <= 1)
        {
            if (CCollisionShape* shape = owner.shapes->FindByTag(sprite->GetCollisionTag(), 0))
                shape->SetPartOffset(offset);
            continue;
        }
        // Several shapes: the tag with its first character replaced by "0", "1", ...
        for (uint32_t n = 0; n < tags && n < 10; ++n)
        {
            // Ten digits are available, so at most ten shapes: a count of 3 tries the tag with
            // '0', '1' and '2' as its first character.
            const uint32_t tag = ReplaceTagFirstCharacter(sprite->GetCollisionTag(), static_cast<char>('0' + n));
            if (CCollisionShape* shape = owner.shapes->FindByTag(tag, 0))
                shape->SetPartOffset(offset);
        }
    }
}
