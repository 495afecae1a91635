// Stepping sprite and text tracks.

#include "presentation/cas/CasTracks.h"

#include "core/MetRecord.h"
#include "platform/AudioSystem.h"
#include "presentation/cas/CasTrackClock.h"
#include "presentation/sprites/SpriteTypes.h"

#include <cmath>

namespace
{
// Clamps value to 0..255, rounds it and shifts it into its byte. For example, 254.6 gives 255, -3
// gives 0, and NaN gives 0 because every comparison on it is false.
uint32_t PackChannel(float value, int shift)
{
    // Written so that a value that is not a number fails the first test.
    const float clamped = value > 0.0f ? (value < 255.0f ? value : 255.0f) : 0.0f;
    return static_cast<uint32_t>(std::lround(clamped)) << shift;
}
} // namespace

uint32_t PackCasColour(const SCasColourKey& key)
{
    // Bytes from high to low are alpha, red, green and blue.
    return PackChannel(key.m_alpha, 24) | PackChannel(key.m_red, 16) | PackChannel(key.m_green, 8) |
           PackChannel(key.m_blue, 0);
}

int GetCasPlane(const SCasPositionKey& key)
{
    const float last = static_cast<float>(SPRITE_PLANE_COUNT - 1);
    // Clamps z to 0 through the last plane, then rounds, so 2.6 gives plane 3. NaN gives plane 0.
    const float clamped = key.m_z > 0.0f ? (key.m_z < last ? key.m_z : last) : 0.0f;
    return static_cast<int>(std::lround(clamped));
}

void ApplySpriteKeys(SCasSpriteTrack& track)
{
    // A track without an instance is skipped entirely.
    SSpriteInstance* instance = track.m_instance;
    if (!instance)
        return;
    if (!track.m_frame.IsEmpty())
        instance->m_frame = track.m_frame.Current().m_value;
    // Only x and y reach the instance. The z value is the plane, which is read through
    // GetCasPlane.
    if (!track.m_position.IsEmpty())
    {
        instance->m_x = track.m_position.Current().m_x;
        instance->m_y = track.m_position.Current().m_y;
    }
    if (!track.m_rotation.IsEmpty())
        instance->m_rotation = track.m_rotation.Current().m_value;
    if (!track.m_scale.IsEmpty())
    {
        instance->m_scaleX = track.m_scale.Current().m_x;
        instance->m_scaleY = track.m_scale.Current().m_y;
    }
    if (!track.m_colour.IsEmpty())
        instance->m_colour = PackCasColour(track.m_colour.Current());
    if (!track.m_visible.IsEmpty())
        instance->SetVisible(track.m_visible.Current().m_value != 0);
}

void StepSpriteTrack(SCasSpriteTrack& track)
{
    // The keys are applied before counting, so the first step shows the step-0 keys.
    ApplySpriteKeys(track);
    AdvanceCasTrack(track);
}

void ApplyTextKeys(SCasTextTrack& track, CAudioSystem* audio)
{
    if (!track.m_position.IsEmpty())
    {
        track.m_x = track.m_position.Current().m_x;
        track.m_y = track.m_position.Current().m_y;
        track.m_z = track.m_position.Current().m_z;
    }
    if (track.m_colour.IsEmpty())
        return;
    const SCasColourKey& colour = track.m_colour.Current();
    track.m_colourValue = PackCasColour(colour);
    // The voice starts only once per play, on the first colour key with alpha above 0. A NaN alpha
    // counts as transparent.
    if (!(colour.m_alpha > 0.0f) || track.m_voiceStarted || track.m_voice.IsEmpty())
        return;
    // Set before the audio checks, so a missing audio system or a path that does not fit in 512
    // bytes also uses up this play's single start.
    track.m_voiceStarted = true;
    char path[512];
    if (audio && track.m_voice.ToNarrow(path, sizeof path))
    {
        audio->StopVoiceNow();
        // The event is noted only when PlayVoice reports success.
        if (audio->PlayVoice(path))
            NoteMet("cas.voice");
    }
}

void StepTextTrack(SCasTextTrack& track, CAudioSystem* audio)
{
    ApplyTextKeys(track, audio);
    AdvanceCasTrack(track);
}
