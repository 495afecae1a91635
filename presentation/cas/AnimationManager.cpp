/*
 * Loaded animations live in a fixed array of owning slots, and the ones that play are also held,
 * without ownership, in a separate playing list. Load reads a file into the first free slot and
 * resolves string-table lines once. Play or PlayRange resets the animation's frame counters and
 * every track's clock through StartCasTrack, then puts the animation at the front of the playing
 * list. Update steps each playing animation once. Release goes through UnloadMedia and
 * RemoveFromPlaying before it resets the slot's pointer, so the playing list is not left holding a
 * freed animation.
 */
#include "presentation/cas/AnimationManager.h"

#include "core/FileBytes.h"
#include "core/StringTable.h"
#include "platform/AudioSystem.h"
#include "presentation/cas/CasFile.h"
#include "presentation/cas/CasTrackClock.h"
#include "presentation/cas/CasTracks.h"

#include <algorithm>
#include <new>
#include <string>

namespace
{
// A line that begins with two underscores is a string-table key: the track shows
// the entry's text, and the entry's second text is the track's voice file. A key
// the table does not have is shown as it stands.
void ResolveLines(SCasTextTrack& track)
{
    // The lines are copied, so m_lines keeps the keys as read and only the shown copy is replaced.
    track.m_shownLines = track.m_lines;
    for (CWString& line : track.m_shownLines)
    {
        const char16_t* text = line.GetText();
        uint32_t id = 0;
        const CWString* entry = nullptr;
        const CWString* voice = nullptr;
        // text[0] is tested before text[1], so an empty or one-character line stops at its
        // terminator. A line stays as it stands unless the global table exists and both the id
        // lookup and the text lookup succeed.
        if (text[0] != u'_' || text[1] != u'_' || !g_stringTable || !g_stringTable->FindId(line, id) ||
            !g_stringTable->GetTexts(id, entry, voice))
            continue;
        // The first line with a non-empty voice text sets the track's voice; later lines find
        // m_voice already set and leave it alone.
        if (voice && voice->GetTextLength() > 0 && track.m_voice.IsEmpty())
            track.m_voice = *voice;
        line = *entry;
    }
}
} // namespace

CAnimationManager::CAnimationManager() = default;

CAnimationManager::~CAnimationManager()
{
    // Release returns false at once for a free slot, so walking every slot is enough. For each
    // loaded slot it stops sound and voice and gives back the media before the unique_ptr is
    // destroyed.
    for (int slot = 0; slot < SLOT_COUNT; ++slot)
        Release(slot);
}

SCasAnimation* CAnimationManager::GetSlot(int slot) const
{
    // A negative or too-large slot reads as free. Each method here that takes a slot goes through
    // this lookup, so it fails on such a value instead of indexing past the array.
    return slot >= 0 && slot < SLOT_COUNT ? m_slots[slot].get() : nullptr;
}

const SCasAnimation* CAnimationManager::GetAnimation(int slot) const
{
    return GetSlot(slot);
}

int CAnimationManager::Find(const char* fileName) const
{
    if (!fileName)
        return -1;
    // A linear search of all 128 slots; the first slot whose stored name equals fileName wins.
    for (int slot = 0; slot < SLOT_COUNT; ++slot)
    {
        if (m_slots[slot] && m_slots[slot]->m_fileName.EqualsNarrow(fileName))
            return slot;
    }
    return -1;
}

bool CAnimationManager::Load(const char* fileName, int& slot)
{
    // A name that is already loaded returns its slot and true without reading anything, so two
    // loads of one file share one animation.
    slot = Find(fileName);
    if (slot >= 0)
        return true;
    // Find returned -1 here, so a false result always leaves slot at -1.
    if (!fileName)
        return false;
    int free = 0;
    while (free < SLOT_COUNT && m_slots[free])
        ++free;
    if (free == SLOT_COUNT)
        return false;

    std::vector<uint8_t> bytes;
    // With nothrow, an allocation failure gives a null pointer and a false result instead of an
    // exception.
    std::unique_ptr<SCasAnimation> animation(new (std::nothrow) SCasAnimation());
    std::string error;
    // On any failure the unique_ptr frees the half-read animation and no slot is taken.
    if (!animation || !ReadFileBytes(fileName, bytes) ||
        !ReadCasAnimation(bytes.data(), bytes.size(), *animation, error))
        return false;
    // The name is set only after the read, because ReadCasAnimation resets the whole animation
    // before it starts.
    animation->m_fileName.AssignNarrow(fileName);
    for (SCasTextTrack& track : animation->m_textTracks)
        ResolveLines(track);
    m_slots[free] = std::move(animation);
    slot = free;
    return true;
}

// Release works in a fixed order. UnloadMedia first stops a playing animation and gives back its
// media, RemoveFromPlaying makes sure no pointer to it stays in the list, and only then is the
// slot reset, since the earlier steps still use the animation.
bool CAnimationManager::Release(int slot)
{
    SCasAnimation* animation = GetSlot(slot);
    if (!animation)
        return false;
    UnloadMedia(slot);
    RemoveFromPlaying(animation);
    m_slots[slot].reset();
    return true;
}

void CAnimationManager::RemoveFromPlaying(SCasAnimation* animation)
{
    // The erase-remove idiom drops every copy of the pointer, and it does nothing when the pointer
    // is absent.
    m_playing.erase(std::remove(m_playing.begin(), m_playing.end(), animation), m_playing.end());
    animation->m_playing = false;
}

void CAnimationManager::StartPlaying(SCasAnimation& animation)
{
    // Removing first keeps one entry per animation when a playing one is started again. Inserting
    // at the front keeps the most recently started animation first, and Update and Draw follow
    // that order.
    RemoveFromPlaying(&animation);
    m_playing.insert(m_playing.begin(), &animation);
    animation.m_playing = true;
    // The voice-started mark of an earlier play does not carry over into the new one.
    for (SCasTextTrack& track : animation.m_textTracks)
        track.m_voiceStarted = false;
}

bool CAnimationManager::Play(int slot, bool loop)
{
    SCasAnimation* animation = GetSlot(slot);
    if (!animation)
        return false;
    animation->m_soundsMuted = false;
    animation->m_currentFrame = 0;
    animation->m_loopFrame = 0;
    // Example with length 120 and loop set: a step that ends on frame 119 raises the counter to
    // 120, which reaches m_endFrame, so the counter goes back to m_loopFrame 0. Without loop the
    // counter keeps rising, and nothing here takes the animation off the playing list.
    animation->m_endFrame = animation->m_length;
    animation->m_loop = loop;
    for (SCasSpriteTrack& track : animation->m_spriteTracks)
        StartCasTrack(track, 0, track.m_clock.m_length, loop);
    for (SCasTextTrack& track : animation->m_textTracks)
        StartCasTrack(track, 0, track.m_clock.m_length, loop);
    for (SCasSoundTrack& track : animation->m_soundTracks)
        StartCasTrack(track, 0, track.m_clock.m_length, loop);
    StartPlaying(*animation);
    return true;
}

bool CAnimationManager::PlayRange(int slot, uint32_t start, uint32_t end, bool loop)
{
    SCasAnimation* animation = GetSlot(slot);
    if (!animation)
        return false;
    // A start beyond the end is clamped to it. For example, start 50 with end 30 plays from 30.
    start = std::min(start, end);
    animation->m_soundsMuted = true;
    animation->m_currentFrame = start;
    animation->m_loopFrame = start;
    animation->m_endFrame = end;
    animation->m_loop = loop;
    StartPlaying(*animation);
    // The state of the start step shows at once, without sound or voice.
    for (SCasSpriteTrack& track : animation->m_spriteTracks)
    {
        // The keys of the start step are applied at once, so the start state shows before the
        // first Update.
        StartCasTrack(track, start, end, loop);
        ApplySpriteKeys(track);
    }
    for (SCasTextTrack& track : animation->m_textTracks)
    {
        StartCasTrack(track, start, end, loop);
        // A null audio system means no voice can start from this first application.
        ApplyTextKeys(track, nullptr);
    }
    for (SCasSoundTrack& track : animation->m_soundTracks)
        StartCasTrack(track, start, end, loop);
    return true;
}

bool CAnimationManager::Stop(int slot)
{
    SCasAnimation* animation = GetSlot(slot);
    if (!animation)
        return false;
    // The voice is stopped before the animation's own sound tracks are stopped.
    if (g_audio)
        g_audio->StopVoiceNow();
    for (SCasSoundTrack& track : animation->m_soundTracks)
        StopSoundTrack(track, g_audio);
    RemoveFromPlaying(animation);
    return true;
}

bool CAnimationManager::CentreText(int slot)
{
    SCasAnimation* animation = GetSlot(slot);
    if (!animation)
        return false;
    for (SCasTextTrack& track : animation->m_textTracks)
        track.m_centred = true;
    return true;
}

uint32_t CAnimationManager::GetCurrentFrame(int slot) const
{
    const SCasAnimation* animation = GetSlot(slot);
    return animation ? animation->m_currentFrame : 0;
}

uint32_t CAnimationManager::GetLength(int slot) const
{
    const SCasAnimation* animation = GetSlot(slot);
    return animation ? animation->m_length : 0;
}

bool CAnimationManager::IsPlaying(int slot) const
{
    const SCasAnimation* animation = GetSlot(slot);
    return animation && animation->m_playing;
}

// StepAnimation does not change m_playing, so it is safe to iterate the list directly.
void CAnimationManager::Update()
{
    for (SCasAnimation* animation : m_playing)
        StepAnimation(*animation);
}

void CAnimationManager::StepAnimation(SCasAnimation& animation)
{
    // Sprite tracks step first, then text tracks, then sound tracks. The frame counter moves only
    // after all of them.
    for (SCasSpriteTrack& track : animation.m_spriteTracks)
        StepSpriteTrack(track);
    // Muted plays start no voice either.
    CAudioSystem* voice = animation.m_soundsMuted ? nullptr : g_audio;
    for (SCasTextTrack& track : animation.m_textTracks)
        StepTextTrack(track, voice);
    // While muted, the sound tracks are not stepped at all.
    if (!animation.m_soundsMuted)
    {
        for (SCasSoundTrack& track : animation.m_soundTracks)
            StepSoundTrack(track, g_audio);
    }
    // The counter saturates at UINT32_MAX instead of wrapping to 0.
    if (animation.m_currentFrame < UINT32_MAX)
        ++animation.m_currentFrame;
    // The counter wraps only when loop is set. PlayRange set m_loopFrame to its start, so a range
    // loop goes back there rather than to 0.
    if (animation.m_loop && animation.m_currentFrame >= animation.m_endFrame)
        animation.m_currentFrame = animation.m_loopFrame;
}
