// The media of an animation: sprite files and instances, groups and samples.

#include "presentation/cas/AnimationManager.h"

#include "platform/AudioSystem.h"
#include "presentation/cas/CasTracks.h"
#include "presentation/sprites/SpriteBank.h"
#include "utility/source/QelFile.h"

namespace
{
bool NarrowName(const CWString& name, char (&path)[FILE_PATH_SIZE])
{
    // A name that ToNarrow reports it cannot convert into the buffer fails, and so does an empty
    // name, so no empty path reaches the loaders.
    return name.ToNarrow(path, sizeof path) && path[0] != 0;
}

// The group of the id, made on first use on the plane of the track that asks.
SSpriteGroup* FindOrMakeGroup(SCasAnimation& animation, int32_t id, int plane)
{
    // Groups are looked up by id. A group is made on the plane of the first track that asks for
    // it; later tracks with the same id join it whatever plane their own keys give.
    for (const SCasGroup& group : animation.m_groups)
    {
        if (group.m_id == id)
            return group.m_group;
    }
    SSpriteGroup* made = nullptr;
    if (!g_spriteBank->CreateGroup(plane, made))
        return nullptr;
    animation.m_groups.push_back({id, made});
    return made;
}

bool LoadSpriteTrack(SCasAnimation& animation, SCasSpriteTrack& track)
{
    char path[FILE_PATH_SIZE];
    if (!g_spriteBank || !NarrowName(track.m_fileName, path) || !g_spriteBank->LoadFile(path, true, track.m_fileIndex))
    {
        // Resetting the index to -1 means UnloadMedia releases no file for this track.
        track.m_fileIndex = -1;
        return false;
    }
    // Without a position key the instance goes on plane 0.
    const int plane = track.m_position.IsEmpty() ? 0 : GetCasPlane(track.m_position.m_keys[0]);
    bool made = false;
    // A group id of -1 gives the track an instance of its own. Any other id puts the instance in
    // that group, and if the group cannot be made, made stays false.
    if (track.m_groupId == -1)
        made = g_spriteBank->CreateInstance(plane, track.m_fileIndex, track.m_instance);
    else if (SSpriteGroup* group = FindOrMakeGroup(animation, track.m_groupId, plane))
        made = g_spriteBank->CreateGroupInstance(group, track.m_fileIndex, track.m_instance);
    if (!made)
    {
        track.m_instance = nullptr;
        return false;
    }
    // The instance is flagged as placed in virtual-screen units.
    track.m_instance->m_flags |= SPRITE_VIRTUAL;
    return true;
}

// Without an audio system the track stays silent, as with audio switched off.
bool LoadSoundTrack(SCasSoundTrack& track)
{
    char path[FILE_PATH_SIZE];
    // The sample is set to -1 before any early return, so a failed track gives nothing back to
    // UnloadMedia.
    track.m_sample = -1;
    if (!NarrowName(track.m_fileName, path))
        return false;
    // Without an audio system the track succeeds with no sample.
    return !g_audio || g_audio->LoadSample(path, track.m_sample);
}
} // namespace

bool CAnimationManager::LoadMedia(int slot)
{
    SCasAnimation* animation = GetSlot(slot);
    if (!animation)
        return false;
    // A second LoadMedia call loads nothing again.
    if (animation->m_mediaLoaded)
        return true;
    // Marked first, so that a failure part-way gives back what was loaded.
    animation->m_mediaLoaded = true;
    for (SCasSpriteTrack& track : animation->m_spriteTracks)
    {
        if (!LoadSpriteTrack(*animation, track))
        {
            // UnloadMedia sees the flag set, gives back every track loaded so far and clears the
            // flag.
            UnloadMedia(slot);
            return false;
        }
    }
    for (SCasSoundTrack& track : animation->m_soundTracks)
    {
        if (!LoadSoundTrack(track))
        {
            UnloadMedia(slot);
            return false;
        }
    }
    return true;
}

bool CAnimationManager::UnloadMedia(int slot)
{
    SCasAnimation* animation = GetSlot(slot);
    if (!animation)
        return false;
    // The animation is stopped first, so nothing plays while its instances and samples are given
    // back.
    if (animation->m_playing)
        Stop(slot);
    if (!animation->m_mediaLoaded)
        return true;
    for (SCasSpriteTrack& track : animation->m_spriteTracks)
    {
        // Group members go with their group.
        if (track.m_instance && !track.m_instance->m_group && g_spriteBank)
            g_spriteBank->DestroyInstance(track.m_instance);
        track.m_instance = nullptr;
    }
    for (SCasGroup& group : animation->m_groups)
    {
        if (g_spriteBank)
            g_spriteBank->DestroyGroup(group.m_group);
    }
    animation->m_groups.clear();
    // Sprite files are released only after every instance and group that may use them is gone.
    for (SCasSpriteTrack& track : animation->m_spriteTracks)
    {
        if (track.m_fileIndex >= 0 && g_spriteBank)
            g_spriteBank->ReleaseFile(track.m_fileIndex);
        track.m_fileIndex = -1;
    }
    for (SCasSoundTrack& track : animation->m_soundTracks)
    {
        // Each sound track is stopped before its sample is released, including when the animation
        // was not playing.
        StopSoundTrack(track, g_audio);
        if (track.m_sample >= 0 && g_audio)
            g_audio->ReleaseSample(track.m_sample);
        track.m_sample = -1;
    }
    animation->m_mediaLoaded = false;
    return true;
}
