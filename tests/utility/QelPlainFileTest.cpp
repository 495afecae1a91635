#include "tests/support/OddFiles.h"
#include "tests/support/TempDir.h"
#include "utility/source/QelFile.h"
#include "utility/source/QelPlainFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

TEST(PlainFile, SpecialFilesAreRefusedWithoutBlockingAndSayWhy)
{
    // Each of these once hung the reader (a pipe blocks its open until a writer
    // comes) or was refused without a reason.
    for (const SOddFile& odd : GetOddFiles())
    {
        CTempDir dir;
        const std::string path = dir.Join("records.bin");
        ASSERT_TRUE(MakeOddFile(path, odd.what)) << odd.what;
        std::vector<uint8_t> bytes;
        EFileRefusal refusal = EFileRefusal::None;
        EXPECT_FALSE(ReadPlainFile(path, 1000, bytes, refusal)) << odd.what;
        EXPECT_EQ(refusal, odd.refusal) << odd.what;

        CQelFile file;
        EXPECT_FALSE(file.Open((dir.GetPath() + "/").c_str(), "RECORDS.BIN", FILE_OPEN_READ)) << odd.what;
        EXPECT_EQ(file.GetRefusal(), odd.refusal) << odd.what;
    }
}

TEST(PlainFile, SizeLimitAndPlainFilesThroughLinks)
{
    CTempDir dir;
    const std::string big = dir.Join("Tessavar.cfg");
    // Two gigabytes on paper: refused from its size alone, nothing read.
    ASSERT_TRUE(MakeSparseFile(big, 2ull << 30));
    std::vector<uint8_t> bytes;
    EFileRefusal refusal = EFileRefusal::None;
    EXPECT_FALSE(ReadPlainFile(big, 65536, bytes, refusal));
    EXPECT_EQ(refusal, EFileRefusal::Oversized);
    EXPECT_TRUE(bytes.empty());

    // Exactly at the limit is read; one byte over is not.
    ASSERT_TRUE(dir.WriteFile("four", "abcd"));
    EXPECT_TRUE(ReadPlainFile(dir.Join("four"), 4, bytes, refusal));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abcd");
    EXPECT_FALSE(ReadPlainFile(dir.Join("four"), 3, bytes, refusal));
    EXPECT_EQ(refusal, EFileRefusal::Oversized);

    // A link to a plain file reads that file; a missing name is only missing.
    ASSERT_EQ(symlink("four", dir.Join("linked").c_str()), 0);
    EXPECT_TRUE(ReadPlainFile(dir.Join("LINKED"), 4, bytes, refusal));
    EXPECT_EQ(refusal, EFileRefusal::None);
    EXPECT_FALSE(ReadPlainFile(dir.Join("absent"), 4, bytes, refusal));
    EXPECT_EQ(refusal, EFileRefusal::Missing);
}

TEST(PlainFile, DamagedFilesAreMovedAsideButSpecialOnesStay)
{
    CTempDir dir;
    ASSERT_TRUE(dir.WriteFile("keymap.dat", "old map"));
    EXPECT_EQ(KeepDamagedFile(dir.Join("KEYMAP.DAT")), dir.Join("keymap.dat.damaged"));
    std::string kept;
    ASSERT_TRUE(dir.ReadFile("keymap.dat.damaged", kept));
    EXPECT_EQ(kept, "old map");
    EXPECT_NE(access(dir.Join("keymap.dat").c_str(), F_OK), 0);

    // A copy kept earlier is never replaced: the next goes to the first free number.
    const struct
    {
        const char* contents;
        const char* keptAs;
    } later[] = {{"second", "keymap.dat.damaged.2"}, {"third", "keymap.dat.damaged.3"}};
    for (const auto& file : later)
    {
        ASSERT_TRUE(dir.WriteFile("keymap.dat", file.contents));
        EXPECT_EQ(KeepDamagedFile(dir.Join("keymap.dat")), dir.Join(file.keptAs));
    }
    for (const auto& file : {std::pair<const char*, const char*>{"keymap.dat.damaged", "old map"},
                             {"keymap.dat.damaged.2", "second"},
                             {"keymap.dat.damaged.3", "third"}})
    {
        ASSERT_TRUE(dir.ReadFile(file.first, kept)) << file.first;
        EXPECT_EQ(kept, file.second) << file.first;
    }
    ASSERT_EQ(unlink(dir.Join("keymap.dat.damaged.2").c_str()), 0);
    ASSERT_TRUE(dir.WriteFile("keymap.dat", "fourth"));
    EXPECT_EQ(KeepDamagedFile(dir.Join("keymap.dat")), dir.Join("keymap.dat.damaged.2"));

    for (const SOddFile& odd : GetOddFiles())
    {
        CTempDir odds;
        ASSERT_TRUE(MakeOddFile(odds.Join("keymap.dat"), odd.what));
        EXPECT_EQ(KeepDamagedFile(odds.Join("keymap.dat")), "") << odd.what;
        EXPECT_NE(access(odds.Join("keymap.dat.damaged").c_str(), F_OK), 0) << odd.what;
    }
}
