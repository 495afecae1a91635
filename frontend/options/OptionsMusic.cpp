// The options' music: three lists of tracks and the fades between them.

#include "frontend/clock/ScreenTime.h"
#include "frontend/options/MusicOutput.h"
#include "frontend/options/Options.h"
#include "utility/source/QelFile.h"

#include <initializer_list>

namespace
{
// Resets the list to count 0 and random order, then takes the names in order up to MAX_TRACKS; a
// sixth name and any after it are dropped.
void SetTracks(SMusicList& list, std::initializer_list<const char*> names)
{
    list = SMusicList();
    for (const char* name : names)
        if (list.count < SMusicList::MAX_TRACKS)
            list.tracks[list.count++] = name;
}
} // namespace

void MakeDefaultMusicLists(SMusicList* lists)
{
    SetTracks(lists[MUSIC_FRONT_END], {"music/credits.ogg"});
    SetTracks(lists[MUSIC_GAME],
              {"music/game1.ogg", "music/game2.ogg", "music/game3.ogg", "music/game4.ogg", "music/game5.ogg"});
    SetTracks(lists[MUSIC_BOSS], {"music/boss.ogg"});
}

std::string FindMusicFile(const std::string& track)
{
    // For example, "music/boss.ogg" opens as "data/music/boss.ogg" when that file exists, and
    // otherwise as "music/boss.ogg".
    return FileExists("data/", track.c_str()) ? "data/" + track : track;
}

CMusicOutput& COptions::GetMusic() const
{
    return m_music ? *m_music : GetAudioMusicOutput();
}

void COptions::SetMusicOutput(CMusicOutput* output)
{
    m_music = output;
}

void COptions::HoldMusic(uint32_t until)
{
    m_muteUntil = until;
    // The next update is due at once; until `until`, StepVolume keeps the level at 0.
    m_nextUpdate = GetScreenTime();
}

void COptions::SetMusicList(int list, const SMusicList& tracks)
{
    if (list < 0 || list >= MUSIC_LIST_COUNT)
        return;
    m_lists[list] = tracks;
    // A count outside 0 to MAX_TRACKS becomes 0, so such a list plays nothing rather than picking
    // from beyond its tracks.
    if (m_lists[list].count < 0 || m_lists[list].count > SMusicList::MAX_TRACKS)
        m_lists[list].count = 0;
}

void COptions::UpdateMusic(EMusicListId wanted)
{
    const uint32_t now = GetScreenTime();
    if (wanted < 0 || wanted >= MUSIC_LIST_COUNT || !HasTimeCome(now, m_nextUpdate))
        return;
    // Set from now, not from the previous due time, so a late call does not bring a burst of
    // catch-up steps.
    m_nextUpdate = now + MUSIC_STEP_MS;

    // The volume steps before the list check, so the update that brings it to 0 also stops the
    // track and starts the next. From level 5, a change seen at one update starts the new track
    // five updates, 1.25 s, later.
    StepVolume(now);

    // Another list is wanted, or the track has ended: out it fades, and at level 0
    // the stream stops.
    CMusicOutput& music = GetMusic();
    // During the hold the volume is already 0, so a list change stops the track at the first
    // update.
    if (m_playingTrack >= 0 && (m_playingList != wanted || music.IsFinished()))
    {
        m_fade = MUSIC_FADING_OUT;
        if (music.GetVolume() == 0)
        {
            music.Stop();
            m_playingTrack = -1;
            m_playingFile.clear();
        }
    }
    // Also reached while no track plays, so a track that failed to open is tried again at every
    // update.
    if (m_playingTrack < 0)
        StartTrack(wanted);
}

// Silent while the hold lasts; else a level up or down by the fade.
void COptions::StepVolume(uint32_t now)
{
    CMusicOutput& music = GetMusic();
    if (!HasTimeCome(now, m_muteUntil))
    {
        music.SetVolume(0);
        return;
    }
    int level = music.GetVolume();
    if (m_fade == MUSIC_FADING_IN)
    {
        // From 0 with a player level of 3, the level goes 1, 2, 3 and turns steady at the third
        // update. A player level of 0 turns steady at once.
        if (level < m_musicLevel)
            music.SetVolume(++level);
        if (level >= m_musicLevel)
            m_fade = MUSIC_STEADY;
    }
    else if (m_fade == MUSIC_FADING_OUT && level > 0)
        music.SetVolume(level - 1);
}

void COptions::StartTrack(EMusicListId wanted)
{
    SMusicList& list = m_lists[wanted];
    if (list.count <= 0)
        return;
    int track = 0;
    if (list.order == SMusicList::RANDOM_ORDER)
        track = m_random.Below(list.count);
    else
    {
        // A stored order outside the list starts again at 0. With 5 tracks and order 4, track 4
        // plays and the order wraps to 0.
        track = list.order >= 0 && list.order < list.count ? list.order : 0;
        // Advanced before Play, so a track that fails to open is passed over next time.
        list.order = (track + 1) % list.count;
    }
    const std::string file = FindMusicFile(list.tracks[track]);
    CMusicOutput& music = GetMusic();
    // Stopped first, so a failed Play leaves the stream silent and the playing state untouched,
    // with m_playingTrack still -1.
    music.Stop();
    if (!music.Play(file.c_str()))
        return;
    m_playingList = wanted;
    m_playingTrack = track;
    m_playingFile = file;
    // The fade starts from whatever level the output has; after a fade out that level is 0.
    m_fade = MUSIC_FADING_IN;
}
