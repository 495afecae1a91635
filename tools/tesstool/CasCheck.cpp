/*
 * Checks a decoded .cas animation for what would go wrong when the game plays it. CheckCasSequence
 * reads and parses the file, then hands the result to a short-lived CSequenceCheck, which walks
 * the sprite, text and sound tracks in that order. Before each track, Sequence calls SetWhere, so
 * every line Add appends to the caller's list says which track it came from. Each track check
 * tests value ranges, the order of key steps against the track's own length, and the files the
 * track names. Problems accumulate; no check stops the walk.
 */
#include "tools/tesstool/CasCheck.h"

#include "tools/tesstool/SpriteFileCheck.h"

#include "core/FileBytes.h"
#include "core/StringTable.h"
#include "core/Utf8Text.h"
#include "platform/sound/WaveFile.h"
#include "presentation/cas/CasFile.h"
#include "presentation/sprites/SpriteTypes.h"
#include "utility/source/QelFile.h"

#include <cmath>

namespace
{
class CSequenceCheck
{
public:
    CSequenceCheck(const CStringTable* strings, std::vector<std::string>& problems)
        : m_strings(strings), m_problems(problems)
    {
    }

    // m_where stays empty until the first SetWhere, so a "no tracks" problem from Sequence carries
    // no track prefix.
    void Add(const std::string& text) { m_problems.push_back(m_where + text); }
    void SetWhere(const char* kind, size_t index)
    {
        // For example, SetWhere("sprite", 2) makes the prefix "sprite track 2: ".
        m_where = std::string(kind) + " track " + std::to_string(index) + ": ";
    }

    // Keys the player shows otherwise than a reader of the list would expect.
    template <typename TKey>
    void Keys(const SCasKeyList<TKey>& list, const char* what, uint32_t length)
    {
        // The three cases are tested in order and exclusively, so a key that is out of order is
        // not also tested against the length. With steps 0, 5, 5, 12 and length 10, the second 5
        // is reported as following step 5, and 12 as not below 10.
        const std::vector<TKey>& keys = list.m_keys;
        for (size_t i = 0; i < keys.size(); ++i)
        {
            const std::string at = std::string(what) + " key at step " + std::to_string(keys[i].m_step);
            if (i == 0 && keys[i].m_step != 0)
                Add(at + " is shown from step 0");
            else if (i > 0 && keys[i].m_step <= keys[i - 1].m_step)
                Add(at + " follows step " + std::to_string(keys[i - 1].m_step) + " and is never reached");
            else if (keys[i].m_step >= length)
                Add(at + " is not below the track's length " + std::to_string(length));
        }
    }

    void Colours(const SCasKeyList<SCasColourKey>& list)
    {
        for (const SCasColourKey& key : list.m_keys)
        {
            for (float channel : {key.m_alpha, key.m_red, key.m_green, key.m_blue})
            {
                // The negated test also reports NaN, which fails both bounds.
                if (!(channel >= 0.0f && channel <= 255.0f))
                {
                    Add("colour key at step " + std::to_string(key.m_step) + " has a channel outside 0..255");
                    // Stops at the first bad channel, so a key is reported once however many of
                    // its channels are off.
                    break;
                }
            }
        }
    }

    // The sprite file as the bank would read it: its frame count, or -1.
    int SpriteFrames(const CWString& name)
    {
        const std::string path = Utf16ToUtf8(name.GetText());
        const SSpriteFileOutcome& outcome = ReadSpriteFileOnce(path.c_str());
        if (!outcome.found)
            Add("sprite file \"" + path + "\" cannot be read");
        else if (!outcome.error.empty())
            Add("sprite file \"" + path + "\": " + outcome.error);
        // -1 tells Sprite to skip the frame-key bound, so an unreadable file yields one problem
        // rather than one per frame key.
        return outcome.found && outcome.error.empty() ? outcome.frames : -1;
    }

    void Sprite(const SCasSpriteTrack& track)
    {
        const uint32_t length = track.m_clock.m_length;
        const int frames = SpriteFrames(track.m_fileName);
        if (track.m_position.IsEmpty())
            Add("no position key: the sprite goes on plane 0 and is never placed");
        for (const SCasPositionKey& key : track.m_position.m_keys)
        {
            // Written negated so that a NaN plane is reported too.
            if (!(key.m_z >= 0.0f && key.m_z <= 20.0f))
                Add("position key at step " + std::to_string(key.m_step) + " names a plane outside 0..20");
        }
        for (const SCasIntKey& key : track.m_frame.m_keys)
        {
            // With a 4-frame sprite, a frame key of 4 or more is reported; with frames at -1
            // nothing is.
            if (frames >= 0 && key.m_value >= static_cast<uint32_t>(frames))
                Add("frame key at step " + std::to_string(key.m_step) + " shows frame " + std::to_string(key.m_value) +
                    " of a sprite with " + std::to_string(frames));
        }
        // Each list is measured against the sprite track's own clock length, not the animation's.
        Colours(track.m_colour);
        Keys(track.m_position, "position", length);
        Keys(track.m_rotation, "rotation", length);
        Keys(track.m_scale, "scale", length);
        Keys(track.m_colour, "colour", length);
        Keys(track.m_frame, "frame", length);
        Keys(track.m_visible, "visibility", length);
    }

    void Text(const SCasTextTrack& track)
    {
        // Fonts -1 to 3 pass; any other value is reported.
        if (track.m_font < -1 || track.m_font > 3)
            Add("font " + std::to_string(track.m_font) + " is drawn as the system font");
        for (const CWString& line : track.m_lines)
        {
            const char16_t* text = line.GetText();
            // Only lines beginning with two underscores are string keys. Without a string table
            // such lines are skipped, not reported.
            if (text[0] != u'_' || text[1] != u'_' || !m_strings)
                continue;
            uint32_t id = 0;
            const CWString* shown = nullptr;
            const CWString* voice = nullptr;
            // A failed lookup is reported once, and that line's voice file goes unchecked.
            if (!m_strings->FindId(line, id) || !m_strings->GetTexts(id, shown, voice))
            {
                Add("the string table has no key " + Utf16ToUtf8(text));
                continue;
            }
            // An empty voice path means the line has no voice, so nothing is looked for.
            const std::string voicePath = voice ? Utf16ToUtf8(voice->GetText()) : std::string();
            if (!voicePath.empty() && !FileExists("", voicePath.c_str()))
                Add("voice file \"" + voicePath + "\" of " + Utf16ToUtf8(text) + " is missing");
        }
        Colours(track.m_colour);
        Keys(track.m_position, "position", track.m_clock.m_length);
        Keys(track.m_colour, "colour", track.m_clock.m_length);
    }

    void Sound(const SCasSoundTrack& track)
    {
        const std::string path = Utf16ToUtf8(track.m_fileName.GetText());
        std::vector<uint8_t> bytes;
        SWaveData wave;
        const char* reason = nullptr;
        // An empty name is reported as unreadable without a read being tried. A parse failure
        // without a reason falls back to "not a WAV file".
        if (path.empty() || !ReadFileBytes(path.c_str(), bytes))
            Add("sample \"" + path + "\" cannot be read");
        else if (!ParseWave(bytes.data(), bytes.size(), wave, &reason))
            Add("sample \"" + path + "\": " + (reason ? reason : "not a WAV file"));
        for (const SCasFloatKey& key : track.m_pan.m_keys)
        {
            // The negated range test also catches NaN.
            if (!(key.m_value >= -1.0f && key.m_value <= 1.0f))
                Add("pan key at step " + std::to_string(key.m_step) + " is outside -1..1");
        }
        Keys(track.m_pan, "pan", track.m_clock.m_length);
        Keys(track.m_volume, "volume", track.m_clock.m_length);
        Keys(track.m_play, "play", track.m_clock.m_length);
    }

    void Sequence(const SCasAnimation& animation)
    {
        // For an empty animation, the three loops below do nothing, so this is its only problem.
        if (animation.m_spriteTracks.empty() && animation.m_textTracks.empty() && animation.m_soundTracks.empty())
            Add("no tracks");
        for (size_t i = 0; i < animation.m_spriteTracks.size(); ++i)
        {
            SetWhere("sprite", i);
            Sprite(animation.m_spriteTracks[i]);
        }
        for (size_t i = 0; i < animation.m_textTracks.size(); ++i)
        {
            SetWhere("text", i);
            Text(animation.m_textTracks[i]);
        }
        for (size_t i = 0; i < animation.m_soundTracks.size(); ++i)
        {
            SetWhere("sound", i);
            Sound(animation.m_soundTracks[i]);
        }
    }

private:
    // Null when the caller has no string table; Text then skips its key lines.
    const CStringTable* m_strings;
    // Refers to the caller's list, so the checker must not outlive it.
    std::vector<std::string>& m_problems;
    std::string m_where;
};
} // namespace

// A read or parse failure adds one problem and stops there. The checker is a temporary that lives
// only for the Sequence call.
void CheckCasSequence(const char* path, const CStringTable* strings, std::vector<std::string>& problems)
{
    std::vector<uint8_t> bytes;
    SCasAnimation animation;
    std::string error;
    if (!ReadFileBytes(path, bytes))
    {
        problems.push_back("cannot be read");
        return;
    }
    if (!ReadCasAnimation(bytes.data(), bytes.size(), animation, error))
    {
        problems.push_back(error);
        return;
    }
    CSequenceCheck(strings, problems).Sequence(animation);
}
