// The clean-up of a killed game's unfinished writes, in the player's own folders.

#include "core/app/UnfinishedWrites.h"
#include "tests/support/EnvOverride.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <iterator>
#include <sys/stat.h>

// In each user folder the temporary files of the files the game writes there go; a
// file of the user's that happens to have such a name stays, as does anything outside.
TEST(UnfinishedWrites, OnlyTheTemporaryFilesOfTheGamesOwnFilesAreRemoved)
{
    CTempDir home;
    CEnvOverride homeVariable("TESSAVAR_HOME", home.GetPath().c_str());
    const char* const gone[] = {
        "Tessavar/Tessavar.cfg.tmpa1B2c3",
        "Tessavar/data/keymap.dat.tmpK1ll3d",
        "Tessavar/data/records.bin.tmpX0x0X0",
        "Tessavar/data/saves/save0zone.bin.tmp7fGh2K",
        "Tessavar/data/saves/SAVE5SHIPS.TXT.tmpAAAAAA",
        "Tessavar/data/saves/save2ships.txt.bak.tmp000000",
        "Tessavar/screengrabs/Tessavar_00012.tga.tmpZZZZZZ",
    };
    const char* const kept[] = {
        "Tessavar/Tessavar.cfg",
        "Tessavar/notes.txt.tmpa1B2c3",
        "Tessavar/keymap.dat.tmpK1ll3d", // the key map lives in data/
        "Tessavar/data/records.bin",
        "Tessavar/data/Tessavar.cfg.tmpa1B2c3",
        "Tessavar/data/saves/save6zone.bin.tmp7fGh2K", // no seventh slot
        "Tessavar/data/saves/readme.txt.tmp7fGh2K",
        "Tessavar/screengrabs/Tessavar_12.tga.tmpZZZZZZ",
        "other.bin.tmpa1B2c3",
    };
    for (const char* file : gone)
        ASSERT_TRUE(home.WriteFile(file, "stray")) << file;
    for (const char* file : kept)
        ASSERT_TRUE(home.WriteFile(file, "kept")) << file;

    EXPECT_EQ(RemoveUnfinishedWrites(), std::size(gone));
    struct stat info;
    for (const char* file : kept)
        EXPECT_EQ(stat(home.Join(file).c_str(), &info), 0) << file;
    for (const char* file : gone)
        EXPECT_NE(stat(home.Join(file).c_str(), &info), 0) << file;
    EXPECT_EQ(RemoveUnfinishedWrites(), 0u);
}
