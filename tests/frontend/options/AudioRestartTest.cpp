// Sound after the audio system restarts, on the game's own classes and the sample
// data: a game started with sound off (as the harness starts it), sound switched on
// through the options, then the system restarted again ("/audiorestart"). Every
// restart empties the sample table, so each owner must load its own sample again.

#include "core/WString.h"
#include "frontend/flow/GameFlow.h"
#include "frontend/options/Options.h"
#include "platform/AudioSystem.h"
#include "presentation/gui/GuiManager.h"
#include "tests/support/frontend/flow/FrontEndHarness.h"
#include "world/effects/EffectCache.h"
#include "world/effects/EffectDef.h"
#include "world/effects/Emitter.h"
#include "world/effects/SoundEffect.h"
#include "world/game/Game.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The file a sample slot holds, "" for none.
std::string SampleName(int index)
{
    const SSampleSlot* slot = g_audio ? g_audio->GetSampleSlot(index) : nullptr;
    char name[128] = "";
    if (!slot || slot->refCount <= 0 || !slot->name.ToNarrow(name, sizeof(name)))
        return std::string();
    return name;
}

// The first effect definition of the cache whose emitter names a sound.
CSoundEffect* FindEffectSound(CGame& game)
{
    CEffectCache& cache = game.GetEffectCache();
    for (int32_t i = 0; i < cache.GetDefinitionCount(); ++i)
    {
        CEffectDef* definition = cache.GetDefinition(i);
        CEmitter* emitter = definition ? definition->GetEmitter() : nullptr;
        if (emitter && emitter->GetSound().GetFileName()[0])
            return &emitter->GetSound();
    }
    return nullptr;
}
} // namespace

TEST(AudioRestart, SoundSwitchedOnAndRestartedGivesEachOwnerItsOwnSample)
{
    CFrontEndHarness harness;
    CGuiManager& gui = harness.GetGui();
    ASSERT_TRUE(gui.LoadSkin("defaultSkin"));
    harness.RunFrame();
    ASSERT_NE(g_audio, nullptr);
    ASSERT_TRUE(g_audio->IsDisabled());

    const CSoundEffect* alarm = harness.GetFlow().GetAlarm(CGameFlow::ALARM_HIT).GetEffect();
    ASSERT_NE(alarm, nullptr);
    CSoundEffect* effect = FindEffectSound(harness.GetGame());
    ASSERT_NE(effect, nullptr) << "the sample effects name no sound";
    // The sample skin's "default_select".
    const std::string select = "data\\sounds\\gui\\select.wav";
    // Off: names known, nothing loaded.
    EXPECT_EQ(gui.GetDefaultSound(CGuiManager::SOUND_SELECT), -1);
    EXPECT_FALSE(alarm->IsLoaded());
    EXPECT_FALSE(effect->IsLoaded());

    // Switched on as the options screen's Apply does it, then restarted once more.
    COptions& options = harness.GetFlow().GetOptions();
    options.GetSound().disabled = false;
    options.SetSoundChanged(true);
    ASSERT_TRUE(options.Apply());
    ASSERT_FALSE(g_audio->IsDisabled());
    for (int restart = 0; restart < 2; ++restart)
    {
        SCOPED_TRACE(restart);
        if (restart == 1)
        {
            ASSERT_TRUE(g_audio->Restart());
        }
        EXPECT_EQ(SampleName(gui.GetDefaultSound(CGuiManager::SOUND_SELECT)), select);
        ASSERT_TRUE(alarm->IsLoaded());
        EXPECT_EQ(SampleName(alarm->GetSample()), alarm->GetFileName());
        ASSERT_TRUE(effect->IsLoaded());
        EXPECT_EQ(SampleName(effect->GetSample()), effect->GetFileName());
        // And they play.
        EXPECT_TRUE(harness.GetFlow().GetAlarm(CGameFlow::ALARM_HIT).PlayAt(false, nullptr));
        harness.GetFlow().GetAlarm(CGameFlow::ALARM_HIT).Stop();
        harness.RunFrames(2); // past the effect's 50 ms between two starts
    }

    // Switched off again: nothing holds a sample of a system that has none.
    options.GetSound().disabled = true;
    options.SetSoundChanged(true);
    ASSERT_TRUE(options.Apply());
    EXPECT_EQ(gui.GetDefaultSound(CGuiManager::SOUND_SELECT), -1);
    EXPECT_FALSE(alarm->IsLoaded());
    EXPECT_FALSE(effect->IsLoaded());
}
