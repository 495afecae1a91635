// Compiling the readable source of an animation into its tracks and keys.

#include "presentation/cas/CasSource.h"

#include "presentation/cas/CasFile.h"

#include "core/DataFile.h"
#include "core/DataTree.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <memory>

namespace
{
// Infinity as a range bound means no limit. SplitNumbers already turns away values that are not
// finite, so such a bound never refuses a value.
constexpr double ANY = std::numeric_limits<double>::infinity();

// Inclusive bounds for one value of a key line.
struct SRange
{
    double min;
    double max;
};

// One kind of key line: its name, the number of values after the step, whether
// they are whole numbers, and the range of each.
struct SKeyKind
{
    // The key line's name, which is also the key of that kind's raw list in CTrackSource::m_keys
    // and what the Compile functions pass to GetKeys.
    const char* name;
    // The number of values after the step, at most 4 to fit range and SRawKey::values. A plain
    // line carries 1 + count numbers and a ramp line carries 2 + 2 * count.
    int count;
    // Integral kinds take no Ramp form, and each of their values must be a whole number.
    bool integral;
    SRange range[4];
};

// The sprite plane value is bounded 0..20 here. Frame is bounded so that its later cast to
// uint32_t stays in range.
const SKeyKind SPRITE_KEYS[] = {
    {"position", 3, false, {{-ANY, ANY}, {-ANY, ANY}, {0, 20}}},
    {"rotation", 1, false, {{-ANY, ANY}}},
    {"scale", 2, false, {{-ANY, ANY}, {-ANY, ANY}}},
    {"colour", 4, false, {{0, 255}, {0, 255}, {0, 255}, {0, 255}}},
    {"frame", 1, true, {{0, 4294967295.0}}},
    {"visible", 1, true, {{0, 1}}},
};
const SKeyKind TEXT_KEYS[] = {
    {"position", 3, false, {{-ANY, ANY}, {-ANY, ANY}, {-ANY, ANY}}},
    {"colour", 4, false, {{0, 255}, {0, 255}, {0, 255}, {0, 255}}},
};
const SKeyKind SOUND_KEYS[] = {
    {"pan", 1, false, {{-1, 1}}},
    {"volume", 1, false, {{0, 1}}},
    {"play", 1, true, {{0, 1}}},
};

// One key before conversion to its typed form. Only the first count values of its kind are
// meaningful, and the rest stay 0.
struct SRawKey
{
    uint32_t step = 0;
    double values[4] = {};
};

// Keeps ASCII units and turns each other unit into '?', so names and messages can be compared and
// built as narrow strings.
std::string Narrow(const std::u16string& text)
{
    std::string out;
    for (char16_t unit : text)
        out += unit < 128 ? static_cast<char>(unit) : '?';
    return out;
}

// Strips spaces and tabs from both ends and returns an empty string when nothing else is left.
std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    // For "  ab " the first kept index is 2 and the last is 3, so the length taken is 3 - 2 + 1 =
    // 2.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Reads comma-separated numbers, each trimmed. "3, 1.5" gives [3, 1.5]. "3," fails on its empty
// second token, and "", "x" or "2a" fail as well.
bool SplitNumbers(const std::string& text, std::vector<double>& numbers)
{
    numbers.clear();
    size_t start = 0;
    while (true)
    {
        const size_t comma = text.find(',', start);
        const std::string token =
            Trim(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        double value = 0;
        const char* end = token.data() + token.size();
        std::from_chars_result result = std::from_chars(token.data(), end, value);
        // from_chars must take up the whole token, so trailing text is refused rather than
        // ignored.
        if (token.empty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
            return false;
        numbers.push_back(value);
        if (comma == std::string::npos)
            return true;
        start = comma + 1;
    }
}

// A step is a whole number that fits the uint32_t it is cast to.
bool IsStep(double value)
{
    return value >= 0 && value <= 4294967295.0 && value == std::floor(value);
}

// Keeps the wide text, so characters that Narrow would replace survive. Only leading spaces and
// tabs are stripped beyond what GetTrimmedText already did.
void SetWide(CWString& out, const CDataValue* value)
{
    std::u16string text = value->GetTrimmedText();
    const size_t first = text.find_first_not_of(u" \t");
    text = first == std::u16string::npos ? u"" : text.substr(first);
    out.AssignWideN(text.data(), text.size());
}

// Reads one track block against a table of key kinds. It collects raw keys per kind, the length
// and optionally the file name. The owning Compile function then converts those into the track.
// Errors go into the shared error string, prefixed with the track's location.
class CTrackSource
{
public:
    // With file given, the track's "file" line is required and read into it.
    CTrackSource(const CDataTree& block, const std::string& where, const SKeyKind* kinds, size_t kindCount,
                 CWString* file, std::string& error)
        : m_block(block), m_where(where), m_kinds(kinds), m_kindCount(kindCount), m_file(file), m_error(error)
    {
    }

    // Always returns false so callers can write "return Fail(...)".
    bool Fail(const std::string& what)
    {
        m_error = m_where + what;
        return false;
    }

    // Reads every value line: key lines into the raw lists, the rest through
    // setting (false when it is not one of the track's settings either).
    template <typename TSetting>
    bool Read(TSetting setting)
    {
        for (size_t i = 0; i < m_block.GetChildCount(); ++i)
        {
            const CDataNode* node = m_block.GetChild(i);
            // A track block holds only value lines, so any nested block is refused.
            if (node->IsBlock())
                return Fail("unexpected block \"" + Narrow(node->GetName()) + "\"");
            const std::string name = Narrow(node->GetName());
            const std::string text = Trim(Narrow(static_cast<const CDataValue*>(node)->GetTrimmedText()));
            bool handled = false;
            // Each handler sets handled when the line is its own, and it returns false only after
            // Fail. Key lines are tried first, then length and file.
            if (!ReadKeyLine(name, text, handled) || !ReadCommonLine(name, text, node, handled))
                return false;
            if (handled)
                continue;
            if (!setting(name, text, static_cast<const CDataValue*>(node)))
                return m_error.empty() ? Fail("unknown line \"" + name + "\"") : false;
        }
        // The length is checked only after all lines are read, because CheckKeys compares every
        // key step against it.
        if (!m_hasLength)
            return Fail("no length");
        if (m_file && m_file->GetTextLength() == 0)
            return Fail("no file");
        for (size_t k = 0; k < m_kindCount; ++k)
        {
            if (!CheckKeys(m_kinds[k]))
                return false;
        }
        return true;
    }

    bool ReadLength(const std::string& text)
    {
        std::vector<double> numbers;
        // A length of 0 is refused. With length 75, keys may use steps 0 to 74.
        if (!SplitNumbers(text, numbers) || numbers.size() != 1 || !IsStep(numbers[0]) || numbers[0] == 0)
            return Fail("length \"" + text + "\" is not a whole number above 0");
        m_length = static_cast<uint32_t>(numbers[0]);
        m_hasLength = true;
        return true;
    }

    bool ReadInt(const std::string& name, const std::string& text, double min, double max, int32_t& out)
    {
        std::vector<double> numbers;
        // Bounds are inclusive, so the range -1..3 accepts -1, 0, 1, 2 and 3.
        if (!SplitNumbers(text, numbers) || numbers.size() != 1 || numbers[0] != std::floor(numbers[0]) ||
            numbers[0] < min || numbers[0] > max)
            return Fail(name + " \"" + text + "\" is not a whole number from " + std::to_string(int64_t(min)) + " to " +
                        std::to_string(int64_t(max)));
        out = static_cast<int32_t>(numbers[0]);
        return true;
    }

    uint32_t GetLength() const { return m_length; }
    // Uses the map's operator[], so a kind with no lines yields an empty list, not an error.
    const std::vector<SRawKey>& GetKeys(const char* kind) { return m_keys[kind]; }

private:
    bool ReadCommonLine(const std::string& name, const std::string& text, const CDataNode* node, bool& handled)
    {
        // A line ReadKeyLine took is left alone. A "file" line is common only when the track was
        // given a file to fill. Otherwise it reaches the setting and is reported there.
        if (handled || (name != "length" && (name != "file" || !m_file)))
            return true;
        handled = true;
        if (name == "length")
            return ReadLength(text);
        SetWide(*m_file, static_cast<const CDataValue*>(node));
        // The name is checked on the narrowed text, but the wide text is what gets stored.
        return !text.empty() || Fail("an empty file name");
    }

    const SKeyKind* FindKind(const std::string& name) const
    {
        for (size_t k = 0; k < m_kindCount; ++k)
        {
            if (name == m_kinds[k].name)
                return &m_kinds[k];
        }
        return nullptr;
    }

    bool ReadKeyLine(const std::string& name, const std::string& text, bool& handled)
    {
        // The size test keeps a bare "Ramp" from being read as a ramp of an empty name.
        const bool ramp = name.size() > 4 && name.compare(name.size() - 4, 4, "Ramp") == 0;
        const SKeyKind* kind = FindKind(ramp ? name.substr(0, name.size() - 4) : name);
        // Unknown names, and Ramp on integral kinds such as frameRamp, leave handled false, so
        // they fall through to the settings and are reported as unknown lines.
        if (!kind || (ramp && kind->integral))
            return true;
        handled = true;
        std::vector<double> numbers;
        // For example, "positionRamp 0, 2, 0, 0, 0, 10, 20, 4" needs 2 + 2 * 3 = 8 numbers.
        const size_t expected = ramp ? 2 + 2 * kind->count : 1 + kind->count;
        if (!SplitNumbers(text, numbers) || numbers.size() != expected)
            return Fail(name + " \"" + text + "\": needs " + std::to_string(expected) + " numbers separated by commas");
        if (!IsStep(numbers[0]) || (ramp && !IsStep(numbers[1])))
            return Fail(name + " \"" + text + "\": a step is a whole number from 0");
        std::vector<SRawKey>& keys = m_keys[kind->name];
        if (!ramp)
        {
            SRawKey key;
            key.step = static_cast<uint32_t>(numbers[0]);
            // Only the count values after the step are copied, which never overruns the 4 slots.
            std::copy(numbers.begin() + 1, numbers.end(), key.values);
            keys.push_back(key);
            return true;
        }
        const uint32_t from = static_cast<uint32_t>(numbers[0]);
        const uint32_t to = static_cast<uint32_t>(numbers[1]);
        if (to <= from)
            return Fail(name + " \"" + text + "\": the ramp must end after it starts");
        // Caps the keys one line can write at 100001.
        if (to - from > 100000)
            return Fail(name + " \"" + text + "\": a ramp of more than 100000 steps");
        // Both ends are included, so a ramp from 0 to 2 writes keys at steps 0, 1 and 2.
        for (uint32_t step = from; step <= to; ++step)
        {
            // t runs from 0 at FROM to 1 at TO. With 0 to 2, it takes the values 0, 0.5 and 1.
            const double t = static_cast<double>(step - from) / static_cast<double>(to - from);
            SRawKey key;
            key.step = step;
            for (int v = 0; v < kind->count; ++v)
                key.values[v] = numbers[2 + v] + (numbers[2 + kind->count + v] - numbers[2 + v]) * t;
            keys.push_back(key);
        }
        return true;
    }

    bool CheckKeys(const SKeyKind& kind)
    {
        std::vector<SRawKey>& keys = m_keys[kind.name];
        // stable_sort keeps lines with equal steps in file order. The adjacent-step test below
        // then reports such duplicates.
        std::stable_sort(keys.begin(), keys.end(), [](const SRawKey& a, const SRawKey& b) { return a.step < b.step; });
        const std::string what = std::string(kind.name) + " key at step ";
        for (size_t i = 0; i < keys.size(); ++i)
        {
            const SRawKey& key = keys[i];
            const std::string at = what + std::to_string(key.step);
            // The first key must be at step 0, so the key list always has a current key from the
            // start.
            if (i == 0 && key.step != 0)
                return Fail(std::string(kind.name) + " keys begin at step " + std::to_string(key.step) + ", not 0");
            if (i > 0 && keys[i - 1].step == key.step)
                return Fail("two " + std::string(kind.name) + " keys at step " + std::to_string(key.step));
            if (key.step >= m_length)
                return Fail(at + " is not below the length " + std::to_string(m_length));
            for (int v = 0; v < kind.count; ++v)
            {
                const double value = key.values[v];
                // Ramp values are checked here too, so both ends of a ramp must lie in range.
                // Integral kinds also refuse fractions, such as visible 0.5.
                if (value < kind.range[v].min || value > kind.range[v].max ||
                    (kind.integral && value != std::floor(value)))
                    return Fail(at + ": value " + std::to_string(value) + " is outside " +
                                std::to_string(kind.range[v].min) + " to " + std::to_string(kind.range[v].max));
            }
        }
        return true;
    }

    const CDataTree& m_block;
    std::string m_where;
    const SKeyKind* m_kinds;
    size_t m_kindCount;
    // Null for text tracks, which have no file line.
    CWString* m_file;
    // Refers to the caller's error string, which both Fail and the setting lambdas write through.
    std::string& m_error;
    // Raw keys per kind name, filled by ReadKeyLine and sorted in place by CheckKeys.
    std::map<std::string, std::vector<SRawKey>> m_keys;
    uint32_t m_length = 0;
    // Separate from m_length, because "no length" has to be told apart from a refused one.
    bool m_hasLength = false;
};

float F(double value)
{
    return static_cast<float>(value);
}

// Replaces the list's keys with typed copies of the raw keys in sorted order, and leaves the list
// empty when the kind had no lines.
template <typename TKey, typename TFill>
void FillKeys(SCasKeyList<TKey>& list, const std::vector<SRawKey>& raw, TFill fill)
{
    list.m_keys.clear();
    for (const SRawKey& key : raw)
    {
        TKey typed;
        typed.m_step = key.step;
        fill(typed, key.values);
        list.m_keys.push_back(typed);
    }
}

void FillPosition(SCasPositionKey& key, const double* v)
{
    key.m_x = F(v[0]);
    key.m_y = F(v[1]);
    key.m_z = F(v[2]);
}

void FillFloat(SCasFloatKey& key, const double* v)
{
    key.m_value = F(v[0]);
}

void FillInt(SCasIntKey& key, const double* v)
{
    key.m_value = static_cast<uint32_t>(v[0]);
}

void FillColour(SCasColourKey& key, const double* v)
{
    key.m_alpha = F(v[0]);
    key.m_red = F(v[1]);
    key.m_green = F(v[2]);
    key.m_blue = F(v[3]);
}

bool CompileSprite(const CDataTree& block, const std::string& where, SCasSpriteTrack& track, std::string& error)
{
    CTrackSource source(block, where, SPRITE_KEYS, std::size(SPRITE_KEYS), &track.m_fileName, error);
    // "group" is the only setting. Any other name returns false and becomes "unknown line".
    auto setting = [&](const std::string& name, const std::string& text, const CDataValue*) {
        return name == "group" && source.ReadInt(name, text, INT32_MIN, INT32_MAX, track.m_groupId);
    };
    if (!source.Read(setting))
        return false;
    // A sprite needs a position key because, as the message says, its plane places the sprite.
    if (source.GetKeys("position").empty())
        return source.Fail("no position key (its plane places the sprite)");
    track.m_clock.m_length = source.GetLength();
    FillKeys(track.m_position, source.GetKeys("position"), FillPosition);
    FillKeys(track.m_rotation, source.GetKeys("rotation"), FillFloat);
    FillKeys(track.m_scale, source.GetKeys("scale"), [](SCasScaleKey& key, const double* v) {
        key.m_x = F(v[0]);
        key.m_y = F(v[1]);
    });
    FillKeys(track.m_colour, source.GetKeys("colour"), FillColour);
    FillKeys(track.m_frame, source.GetKeys("frame"), FillInt);
    FillKeys(track.m_visible, source.GetKeys("visible"), FillInt);
    return true;
}

bool CompileText(const CDataTree& block, const std::string& where, SCasTextTrack& track, std::string& error)
{
    CTrackSource source(block, where, TEXT_KEYS, std::size(TEXT_KEYS), nullptr, error);
    auto setting = [&](const std::string& name, const std::string& text, const CDataValue* value) {
        if (name == "line")
        {
            track.m_lines.emplace_back();
            SetWide(track.m_lines.back(), value);
            return true;
        }
        // A failing ReadInt leaves its own message, so Read does not replace it with "unknown
        // line".
        return name == "font" && source.ReadInt(name, text, -1, 3, track.m_font);
    };
    if (!source.Read(setting))
        return false;
    track.m_clock.m_length = source.GetLength();
    FillKeys(track.m_position, source.GetKeys("position"), FillPosition);
    FillKeys(track.m_colour, source.GetKeys("colour"), FillColour);
    return true;
}

bool CompileSound(const CDataTree& block, const std::string& where, SCasSoundTrack& track, std::string& error)
{
    CTrackSource source(block, where, SOUND_KEYS, std::size(SOUND_KEYS), &track.m_fileName, error);
    auto setting = [&](const std::string& name, const std::string& text, const CDataValue*) {
        if (name != "loop")
            return false;
        // Only true, 1, false and 0 are accepted.
        if (text != "true" && text != "1" && text != "false" && text != "0")
            return source.Fail("loop \"" + text + "\" is not true or false");
        track.m_loop = text == "true" || text == "1";
        return true;
    };
    if (!source.Read(setting))
        return false;
    track.m_clock.m_length = source.GetLength();
    FillKeys(track.m_pan, source.GetKeys("pan"), FillFloat);
    FillKeys(track.m_volume, source.GetKeys("volume"), FillFloat);
    FillKeys(track.m_play, source.GetKeys("play"), FillInt);
    return true;
}
} // namespace

bool CompileCasSource(const CDataTree& source, SCasAnimation& animation, std::string& error)
{
    // Starts from an empty animation, so tracks from an earlier compile never carry over.
    animation = SCasAnimation();
    error.clear();
    for (size_t i = 0; i < source.GetChildCount(); ++i)
    {
        const CDataNode* node = source.GetChild(i);
        const std::string name = Narrow(node->GetName());
        if (!node->IsBlock())
        {
            error = "unexpected line \"" + name + "\" between the tracks";
            break;
        }
        const CDataTree& block = *static_cast<const CDataTree*>(node);
        bool ok = false;
        if (name == "sprite")
        {
            // The track is added before compiling, so size() - 1 is its index for the error
            // prefix.
            animation.m_spriteTracks.emplace_back();
            ok = CompileSprite(block, "sprite track " + std::to_string(animation.m_spriteTracks.size() - 1) + ": ",
                               animation.m_spriteTracks.back(), error);
        }
        else if (name == "text")
        {
            animation.m_textTracks.emplace_back();
            ok = CompileText(block, "text track " + std::to_string(animation.m_textTracks.size() - 1) + ": ",
                             animation.m_textTracks.back(), error);
        }
        else if (name == "sound")
        {
            animation.m_soundTracks.emplace_back();
            ok = CompileSound(block, "sound track " + std::to_string(animation.m_soundTracks.size() - 1) + ": ",
                              animation.m_soundTracks.back(), error);
        }
        else
            error = "unknown block \"" + name + "\" (sprite, text or sound)";
        // Every path that leaves ok false has already set error, so the check after the loop
        // catches it.
        if (!ok)
            break;
    }
    if (!error.empty())
    {
        // On any error the animation is reset, so partly compiled tracks are never returned.
        animation = SCasAnimation();
        return false;
    }
    // A block with no track blocks at all is refused.
    if (animation.m_spriteTracks.empty() && animation.m_textTracks.empty() && animation.m_soundTracks.empty())
    {
        error = "no tracks";
        return false;
    }
    SetCasLength(animation);
    return true;
}

bool CompileCasSourceFile(const char* path, SCasAnimation& animation, std::string& error)
{
    CDataTree* tree = nullptr;
    if (!LoadDataTree(path, &tree))
    {
        error = std::string("cannot read a block from ") + path;
        return false;
    }
    // The tree is deleted when the function returns, whichever way compilation ends.
    std::unique_ptr<CDataTree> owned(tree);
    return CompileCasSource(*owned, animation, error);
}
