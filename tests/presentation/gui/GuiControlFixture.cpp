/*
 * Prepares the skinned GUI fixture: three fonts sharing one glyph table, a skin whose five default
 * sounds name WAV files, and those files. Each WAV is a second of mono 16-bit samples at its own
 * rate, so a playing channel's frequency tells which default sound it is. TakeSounds reads the
 * live channels, then stops them, so each call reports only sounds played since the last one.
 * TearDown releases the GUI before the audio system and then clears g_audio.
 */
#include "tests/presentation/gui/GuiControlFixture.h"

#include "platform/AudioSystem.h"
#include "platform/sound/SoundDevice.h"
#include "platform/sound/WaveFile.h"
#include "presentation/gui/GuiControl.h"
#include "presentation/gui/GuiWindow.h"
#include "tests/presentation/gui/GuiSkinText.h"

#include <sstream>

bool CGuiControlTest::s_keyboard = true;

namespace
{
// The sample rates that tell the default sounds apart, in the skin's order.
const char* const SOUND_NAMES[] = {"select", "backout", "incdec", "navigate", "alert"};
const uint32_t SOUND_RATES[] = {8000, 11025, 16000, 22050, 32000};

void SetKeyboard(bool enabled)
{
    CGuiControlTest::s_keyboard = enabled;
}
} // namespace

std::string CGuiControlTest::MakeFontTable()
{
    std::ostringstream table;
    // The count line comes first: codes 32 to 126 inclusive make 95 glyphs.
    table << (126 - 32 + 1) << "\n";
    for (int code = 32; code <= 126; ++code)
    {
        const int advance = code == ' ' ? 4 : (code == 'W' ? 10 : (code == 'i' ? 3 : 6));
        // Every glyph sits at 0 0 0 and is 10 high, with width equal to advance; for 'A' the row
        // reads "65 0 0 0 6 10 6".
        table << code << " 0 0 0 " << advance << " 10 " << advance << "\n";
    }
    return table.str();
}

void CGuiControlTest::SetUp()
{
    CGuiTest::SetUp();
    s_keyboard = true;
    for (const char* font : {"sysfont", "f0", "f1"})
    {
        m_folder.WritePage(std::string(font) + "000.tga", 16, 16);
        m_folder.WriteTable(font, MakeFontTable());
    }
    m_folder.WritePage("test.tga", SKIN_TEXT_TEXTURE_WIDTH, SKIN_TEXT_TEXTURE_HEIGHT);
    std::string skin = MakeSkinText();
    // Inserting before the last closing brace puts the keys inside the skin's outer block.
    skin.insert(skin.rfind('}'), "\tdefault_backout backout.wav\n\tdefault_incdec incdec.wav\n"
                                 "\tdefault_navigate navigate.wav\n");
    // The select and alert keys already in the skin text are removed, then added back naming the
    // fixture's wave files.
    skin = RemoveSkinKey(RemoveSkinKey(skin, "", "default_select"), "", "default_alert");
    skin.insert(skin.rfind('}'), "\tdefault_select select.wav\n\tdefault_alert alert.wav\n");
    m_folder.GetDir().WriteFile("data/gui/test.skin", skin);

    m_audio = std::make_unique<CAudioSystem>([] { return CSoundDevice::Create(ESoundOutput::Offline); });
    g_audio = m_audio.get();
    m_audio->SetDefaultSettings();
    ASSERT_TRUE(m_audio->Init());
    for (int i = 0; i < 5; ++i)
    {
        SSoundFormat format;
        format.channels = 1;
        format.rate = SOUND_RATES[i];
        format.bits = 16;
        // As many samples as the rate makes one second; the byte size is doubled because each
        // sample takes two bytes.
        std::vector<int16_t> samples(SOUND_RATES[i], 1000); // a second long
        std::vector<uint8_t> wave = BuildWave(format, samples.data(), uint32_t(samples.size() * 2));
        m_folder.GetDir().WriteFile(std::string(SOUND_NAMES[i]) + ".wav", std::string(wave.begin(), wave.end()));
    }
    ASSERT_TRUE(m_gui->LoadSkin("test"));
    // The hook stores each keyboard on/off call in s_keyboard, which SetUp resets to true.
    m_gui->SetKeyboardFlagHook(&SetKeyboard);
    m_renderer->ClearRecords();
}

void CGuiControlTest::TearDown()
{
    // The GUI is reset while the audio system still exists; g_audio is then cleared so no global
    // points at freed audio.
    m_gui.reset();
    m_audio.reset();
    g_audio = nullptr;
    CGuiTest::TearDown();
}

std::vector<int> CGuiControlTest::LoadLayoutText(const std::string& text, int32_t owner)
{
    m_folder.GetDir().WriteFile("data/layout.txt", text);
    std::vector<int> handles;
    EXPECT_TRUE(m_gui->LoadLayout("data/layout.txt", owner, &handles));
    return handles;
}

void CGuiControlTest::ShowWindows(const std::vector<int>& handles)
{
    // Windows with a parent are left as they are.
    for (int handle : handles)
        if (CGuiWindow* window = m_gui->GetWindow(handle))
            if (!window->GetParent())
                window->SetVisible(true);
}

void CGuiControlTest::DrawLayers()
{
    for (int layer = 0; layer < CGuiManager::LAYER_COUNT; ++layer)
        m_gui->DrawLayer(layer, 0.5f);
}

std::vector<std::string> CGuiControlTest::TakeSounds()
{
    std::vector<std::string> sounds;
    for (int channel = 0; channel < m_audio->GetChannelCount(); ++channel)
    {
        const SAudioChannel* state = m_audio->GetChannel(channel);
        // Channels with no buffer, or already stopped, are not reported.
        if (!state || !state->buffer || state->stopped)
            continue;
        // A channel whose frequency matches none of the five rates adds no name.
        for (int i = 0; i < 5; ++i)
            if (state->frequency == SOUND_RATES[i])
                sounds.push_back(SOUND_NAMES[i]);
    }
    // Stopping and updating empties the channels, so the next call starts from nothing.
    m_audio->StopAllChannels();
    m_audio->Update();
    return sounds;
}
