// ".cas" animations: the reader, the writer on what it read, and the player
// stepping and drawing the file's tracks (played whole and as a range) without media.

#include "presentation/cas/AnimationManager.h"
#include "presentation/cas/CasFile.h"
#include "presentation/cas/CasFonts.h"
#include "fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace
{
// A font with fixed metrics that draws nothing, so layout code runs without media: line height 13,
// each character 9 wide.
class CNullFont : public CCasFont
{
public:
    int GetLineHeight() const override { return 13; }
    // Counts characters up to the terminating zero, 9 each: "abc" gives 27, an empty string 0.
    int MeasureWidth(const char16_t* text) const override
    {
        int width = 0;
        while (*text++)
            width += 9;
        return width;
    }
    void DrawText(float, float, float, const char16_t*, uint32_t) override {}
};

class CNullFonts : public CCasFontSource
{
public:
    // Only index 1 resolves; any other index gets nullptr, so the player meets both a found and a
    // missing font.
    CCasFont* GetFont(int index) override { return index == 1 ? &m_font : nullptr; }
    CCasFont* GetSystemFont() override { return &m_font; }

private:
    CNullFont m_font;
};

// Plays the slot looping with centred text for 260 drawn frames, then as a range, then with an
// inverted range, and stops it.
void Play(CAnimationManager& player, int slot, uint32_t length)
{
    player.Play(slot, true);
    player.CentreText(slot);
    for (int i = 0; i < 260; ++i)
    {
        player.Update();
        player.Draw();
    }
    // A range running past the end: a length of 100 gives 50 to 103.
    player.PlayRange(slot, length / 2, length + 3, true);
    for (int i = 0; i < 40; ++i)
        player.Update();
    // The start lies beyond the end and both lie past any track.
    player.PlayRange(slot, UINT32_MAX, UINT32_MAX - 1, false);
    player.Update();
    player.Stop(slot);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SCasAnimation animation;
    std::string error;
    if (!ReadCasAnimation(data, size, animation, error))
    {
        // A refused read must leave an error text and no tracks.
        if (error.empty() || !animation.m_spriteTracks.empty() || !animation.m_textTracks.empty() ||
            !animation.m_soundTracks.empty())
            std::abort(); // a refused file says why and keeps nothing
        return 0;
    }
    // The file's length must equal its longest track clock; with no tracks that is 0.
    uint32_t longest = 0;
    for (const SCasSpriteTrack& track : animation.m_spriteTracks)
        longest = std::max(longest, track.m_clock.m_length);
    for (const SCasTextTrack& track : animation.m_textTracks)
        longest = std::max(longest, track.m_clock.m_length);
    for (const SCasSoundTrack& track : animation.m_soundTracks)
        longest = std::max(longest, track.m_clock.m_length);
    if (animation.m_length != longest)
        std::abort();

    // What was read writes back to a file that reads the same.
    const std::vector<uint8_t> written = WriteCasAnimation(animation);
    SCasAnimation again;
    // The reread must itself rewrite to identical bytes.
    if (!ReadCasAnimation(written.data(), written.size(), again, error) || WriteCasAnimation(again) != written)
        std::abort();

    // The player loads by file name, so the input is written out first; if it cannot be written
    // the input ends here.
    const std::string path = WriteFuzzFile("input.cas", data, size);
    if (path.empty())
        return 0;
    CNullFonts fonts;
    CAnimationManager player;
    player.SetFontSource(&fonts);
    int slot = -1;
    // A file the reader took must also load in the player.
    if (!player.Load("input.cas", slot))
        std::abort();
    Play(player, slot, animation.m_length);
    return 0;
}
