// The player's files kept aside at start-up, said on the main menu once.

#include "frontend/flow/GameFlow.h"
#include "frontend/options/Options.h"
#include "frontend/records/HallOfFame.h"
#include "tests/support/core/ScopedConsole.h"
#include "tests/support/frontend/flow/FrontEndHarness.h"
#include "world/session/Controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(KeptFilesNotice, EachFileKeptAsideIsSaidOnTheMainMenuOnce)
{
    CFrontEndHarness harness;
    CScopedConsole console;
    const std::string data = harness.GetUserFolder().GetPath() + "/tessavar/data/";
    // Damaged records and key map, each with a copy kept earlier: the new copies are
    // numbered past it.
    for (const char* file : {"records.bin", "records.bin.damaged", "keymap.dat", "keymap.dat.damaged"})
        ASSERT_TRUE(harness.GetUserFolder().WriteFile(std::string("tessavar/data/") + file, "damaged"));
    CHallOfFame records;
    EXPECT_FALSE(records.Load(data.c_str()));
    CControls controls;
    COptions options(controls);

    harness.RunFrame();
    ASSERT_EQ(harness.GetFlow().GetCurrentScreenId(), SCREEN_MAIN_MENU);
    const std::vector<std::u16string> said = {
        u"records.bin could not be read and is kept as records.bin.damaged.2.",
        u"keymap.dat could not be read and is kept as keymap.dat.damaged.2.",
    };
    EXPECT_EQ(harness.GetFlow().GetKeptFilesNotice().GetLines(), said);
    harness.RunFrames(3);
    EXPECT_EQ(harness.GetFlow().GetKeptFilesNotice().GetLines(), said);

    // Once the player leaves the main menu the lines are gone, and do not come back.
    harness.GetFlow().SetScreen(SCREEN_OPTIONS);
    harness.RunFrame();
    EXPECT_TRUE(harness.GetFlow().GetKeptFilesNotice().GetLines().empty());
    harness.GetFlow().SetScreen(SCREEN_MAIN_MENU);
    harness.RunFrame();
    EXPECT_TRUE(harness.GetFlow().GetKeptFilesNotice().GetLines().empty());
}
