/*
 * Forwards each music call to the global audio system. Without one, the volume reads 0, Play fails
 * and the stream counts as finished. GetAudioMusicOutput returns one shared instance.
 */
#include "frontend/options/MusicOutput.h"

#include "platform/AudioSystem.h"

int CMusicOutput::GetVolume() const
{
    return g_audio ? g_audio->GetMusicVolume() : 0;
}

void CMusicOutput::SetVolume(int level)
{
    if (g_audio)
        g_audio->SetMusicVolume(level);
}

bool CMusicOutput::Play(const char* fileName)
{
    return g_audio && g_audio->PlayMusic(fileName);
}

bool CMusicOutput::IsFinished() const
{
    return !g_audio || g_audio->IsMusicFinished();
}

void CMusicOutput::Stop()
{
    if (g_audio)
        g_audio->StopMusic();
}

CMusicOutput& GetAudioMusicOutput()
{
    static CMusicOutput s_output;
    return s_output;
}
