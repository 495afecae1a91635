// Writing the tracks and keys of an animation in the ".cas" form.

#include "presentation/cas/CasFile.h"

#include <cstring>
#include <utility>

namespace
{
// Gathers the bytes of one animation in m_bytes. Animation writes the whole record, and
// WriteCasAnimation then moves the buffer out.
class CCasWriter
{
public:
    // The bytes come out little-endian whatever the host order. Shifts 0, 8, 16 and 24 emit the
    // low byte first, so 0x11223344 becomes the bytes 44 33 22 11.
    void U32(uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            m_bytes.push_back(static_cast<uint8_t>(value >> shift));
    }

    // The float's bit pattern is copied through memcpy rather than a pointer cast and written like
    // any 32-bit number, so 1.0f goes out as 00 00 80 3F.
    void Float(float value)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        U32(bits);
    }

    void String(const CWString& text) { text.AppendTo(m_bytes); }

    // Each list is its key count, then for every key its step followed by the fields the callback
    // writes. An empty list is a single zero count, and the current index is never written.
    template <typename TKey, typename TFields>
    void Keys(const SCasKeyList<TKey>& list, TFields fields)
    {
        U32(static_cast<uint32_t>(list.m_keys.size()));
        for (const TKey& key : list.m_keys)
        {
            U32(key.m_step);
            fields(key);
        }
    }

    void PositionKeys(const SCasKeyList<SCasPositionKey>& list)
    {
        Keys(list, [this](const SCasPositionKey& key) {
            Float(key.m_x);
            Float(key.m_y);
            Float(key.m_z);
        });
    }

    void FloatKeys(const SCasKeyList<SCasFloatKey>& list)
    {
        Keys(list, [this](const SCasFloatKey& key) { Float(key.m_value); });
    }

    void IntKeys(const SCasKeyList<SCasIntKey>& list)
    {
        Keys(list, [this](const SCasIntKey& key) { U32(key.m_value); });
    }

    void ColourKeys(const SCasKeyList<SCasColourKey>& list)
    {
        Keys(list, [this](const SCasColourKey& key) {
            Float(key.m_alpha);
            Float(key.m_red);
            Float(key.m_green);
            Float(key.m_blue);
        });
    }

    // Writes the header, the three track counts, then every sprite track, every text track and
    // every sound track in that order. Of each clock only the length is written, and the
    // animation's frames, loop flag, file name and groups are not.
    void Animation(const SCasAnimation& animation)
    {
        // The leading bytes "CAS" and 1, which readers pass over.
        U32(0x01534143u);
        U32(static_cast<uint32_t>(animation.m_spriteTracks.size()));
        U32(static_cast<uint32_t>(animation.m_textTracks.size()));
        U32(static_cast<uint32_t>(animation.m_soundTracks.size()));
        for (const SCasSpriteTrack& track : animation.m_spriteTracks)
        {
            String(track.m_fileName);
            // A group id of -1 goes out as 0xFFFFFFFF through the unsigned cast.
            U32(static_cast<uint32_t>(track.m_groupId));
            U32(track.m_clock.m_length);
            PositionKeys(track.m_position);
            FloatKeys(track.m_rotation);
            Keys(track.m_scale, [this](const SCasScaleKey& key) {
                Float(key.m_x);
                Float(key.m_y);
            });
            ColourKeys(track.m_colour);
            IntKeys(track.m_frame);
            IntKeys(track.m_visible);
        }
        for (const SCasTextTrack& track : animation.m_textTracks)
        {
            // Lines are written as stored, with string-table keys unresolved; the shown lines and
            // the voice are not written.
            U32(static_cast<uint32_t>(track.m_lines.size()));
            for (const CWString& line : track.m_lines)
                String(line);
            U32(track.m_clock.m_length);
            U32(static_cast<uint32_t>(track.m_font));
            PositionKeys(track.m_position);
            ColourKeys(track.m_colour);
        }
        for (const SCasSoundTrack& track : animation.m_soundTracks)
        {
            String(track.m_fileName);
            U32(track.m_clock.m_length);
            // The loop flag is one byte, not four, so every field after it in a sound track is off
            // the 4-byte grid.
            m_bytes.push_back(track.m_loop ? 1 : 0);
            FloatKeys(track.m_pan);
            FloatKeys(track.m_volume);
            IntKeys(track.m_play);
        }
    }

    std::vector<uint8_t> m_bytes;
};
} // namespace

std::vector<uint8_t> WriteCasAnimation(const SCasAnimation& animation)
{
    CCasWriter writer;
    writer.Animation(animation);
    return std::move(writer.m_bytes);
}
