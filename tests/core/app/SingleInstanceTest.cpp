#include "core/app/SingleInstance.h"
#include "tests/support/OddFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

TEST(SingleInstance, SecondHolderIsToldAndFirstReleaseFreesTheLock)
{
    CTempDir dir;
    std::string path = dir.Join("lock");
    CSingleInstance first, second;
    EXPECT_FALSE(first.Acquire(path.c_str()));
    EXPECT_TRUE(first.IsHeld());
    EXPECT_TRUE(second.Acquire(path.c_str())); // another instance runs
    EXPECT_FALSE(second.IsHeld());
    first.Release();
    EXPECT_FALSE(second.Acquire(path.c_str()));
    EXPECT_TRUE(second.IsHeld());
}

// Whatever stands under the lock file's name, one copy still keeps out the next, and
// nothing is made through a link: a link to nothing stays a link to nothing.
TEST(SingleInstance, OddFilesUnderTheLocksNameStillKeepOneCopy)
{
    for (const SOddFile& odd : GetOddFiles())
    {
        CTempDir dir;
        const std::string path = dir.Join(".instance.lock");
        ASSERT_TRUE(MakeOddFile(path, odd.what)) << odd.what;
        CSingleInstance first, second;
        EXPECT_FALSE(first.Acquire(path.c_str())) << odd.what;
        EXPECT_TRUE(first.IsHeld()) << odd.what;
        EXPECT_TRUE(second.Acquire(path.c_str())) << odd.what;
        first.Release();
        EXPECT_FALSE(second.Acquire(path.c_str())) << odd.what;
        EXPECT_NE(access((path + ".nowhere").c_str(), F_OK), 0) << odd.what;
    }
}
