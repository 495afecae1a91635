/*
 * Runs the animation player against a sprite bank, with the temporary folder as the current
 * directory, so tests can write animations and sprites there and load them by relative name. SetUp
 * publishes the bank as g_spriteBank and hands the player the recording fonts. Animations come
 * from readable source, compiled and written as file bytes, or from tracks built in code.
 * StartAudio installs an offline audio system as g_audio. TearDown releases the player, then the
 * audio, then the globals, before the base fixture tears down the bank.
 */
#include "tests/presentation/cas/CasFixture.h"

#include "core/DataFile.h"
#include "platform/AudioSystem.h"
#include "platform/sound/SoundDevice.h"
#include "platform/sound/WaveFile.h"
#include "presentation/cas/CasFile.h"
#include "presentation/cas/CasSource.h"

CRecordingCasFonts::CRecordingCasFonts()
{
    // Makes five fonts: ids 0 to 3 answer GetFont, and id 4 is reached only through GetSystemFont.
    for (int i = 0; i < 5; ++i)
        m_fonts[i] = std::make_unique<CRecordingFont>(*this, i);
}

CCasFont* CRecordingCasFonts::GetFont(int index)
{
    // Only indexes 0 to 3 that are not marked missing give a font. Any other index, including 4,
    // gives null, which lets tests force the fallback to the system font.
    return index >= 0 && index < 4 && !m_missing[index] ? m_fonts[index].get() : nullptr;
}

int CRecordingCasFonts::CRecordingFont::MeasureWidth(const char16_t* text) const
{
    // Every UTF-16 unit counts 7 units wide, so "AB1" measures 21.
    return 7 * static_cast<int>(std::u16string(text).size());
}

void CRecordingCasFonts::CRecordingFont::DrawText(float x, float y, float z, const char16_t* text, uint32_t colour)
{
    // Each draw is appended to the owner's list with this font's id, so tests can check which font
    // drew what, where and in which colour.
    m_owner.m_drawn.push_back({m_id, x, y, z, text, colour});
}

void CCasFixture::SetUp()
{
    CSpriteFixture::SetUp();
    // The bank is published before the player exists, since the player's sprite instances are
    // created in it.
    g_spriteBank = m_bank.get();
    m_cwd = std::make_unique<CCurrentDir>(m_dir.GetPath());
    m_player = std::make_unique<CAnimationManager>();
    m_player->SetFontSource(&m_fonts);
}

void CCasFixture::TearDown()
{
    // The player goes first, while the audio system and sprite bank it may still hold are alive;
    // each global is cleared only after the object behind it is gone.
    m_player.reset();
    m_audio.reset();
    g_audio = nullptr;
    m_cwd.reset();
    g_spriteBank = nullptr;
    CSpriteFixture::TearDown();
}

std::vector<uint8_t> CCasFixture::Compile(const std::string& source)
{
    CDataNodeList nodes;
    EXPECT_TRUE(ParseDataBytes(reinterpret_cast<const uint8_t*>(source.data()), source.size(), nodes));
    SCasAnimation animation;
    std::string error;
    EXPECT_FALSE(nodes.empty());
    // Without a leading block there is nothing to compile; the empty vector is returned, and the
    // failed expectations above mark the test.
    if (nodes.empty() || !nodes[0]->IsBlock())
        return {};
    EXPECT_TRUE(CompileCasSource(*static_cast<CDataTree*>(nodes[0].get()), animation, error)) << error;
    return WriteCasAnimation(animation);
}

void CCasFixture::WriteSource(const std::string& name, const std::string& source)
{
    WriteBytes(name, Compile(source));
}

void CCasFixture::WriteAnimation(const std::string& name, const SCasAnimation& animation)
{
    WriteBytes(name, WriteCasAnimation(animation));
}

std::string CCasFixture::AddSprite(const std::string& name, uint32_t frames)
{
    SSpriteSpec spec;
    spec.frames = frames;
    WriteSprite(name, spec);
    return name;
}

int CCasFixture::LoadPlayable(const std::string& name)
{
    int slot = -1;
    // The slot stays -1 if Load fails, and LoadMedia is still called so its failure is reported
    // too.
    EXPECT_TRUE(m_player->Load(name.c_str(), slot)) << name;
    EXPECT_TRUE(m_player->LoadMedia(slot)) << name;
    return slot;
}

void CCasFixture::Step(int times)
{
    for (int i = 0; i < times; ++i)
        m_player->Update();
}

SSpriteInstance* CCasFixture::Instance(int slot, size_t track) const
{
    const SCasAnimation* animation = m_player->GetAnimation(slot);
    // Gives null for an unknown slot or a track index past the sprite tracks.
    return animation && track < animation->m_spriteTracks.size() ? animation->m_spriteTracks[track].m_instance
                                                                 : nullptr;
}

CAudioSystem& CCasFixture::StartAudio()
{
    // The offline device needs no sound hardware.
    m_audio = std::make_unique<CAudioSystem>([] { return CSoundDevice::Create(ESoundOutput::Offline); });
    g_audio = m_audio.get();
    m_audio->SetDefaultSettings();
    EXPECT_TRUE(m_audio->Init());
    SSoundFormat format;
    format.channels = 1;
    format.rate = 22050;
    format.bits = 16;
    // 22050 samples at 22050 Hz, mono and 16-bit, make one second of a constant level. The data is
    // 44100 bytes, two per sample.
    std::vector<int16_t> samples(22050, 1000);
    WriteBytes("beep.wav", BuildWave(format, samples.data(), static_cast<uint32_t>(samples.size() * 2)));
    return *m_audio;
}
