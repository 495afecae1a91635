/*
 * Tests the CQelFile layer, which opens a file either loose on disk or as an entry of the mounted
 * main pack, reads and writes typed little-endian values, and reports sizes, times and CRCs. The
 * FileLayer fixture writes a pack named Tessavar.000 into a temporary folder, mounts it through
 * the global g_packArchive and frees it after each test. Disk paths match in any case and with
 * either separator. A write goes to a new file that takes the target's place only on a successful
 * Close, keeps only usable permissions and never follows a link. The time tests pin the zone to
 * UTC so that the dates they expect hold on any machine.
 */
#include "core/WString.h"
#include "tests/support/CurrentDir.h"
#include "tests/support/PackBytes.h"
#include "tests/support/TempDir.h"
#include "utility/source/QelCrc32.h"
#include "utility/source/QelFile.h"
#include "utility/source/QelPackArchive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Sizes the text from GetFileSize and trims it to the bytes actually read. A failed read returns
// "<failed>", which can't equal any expected contents.
std::string ReadAllOf(CFileInterface& file)
{
    std::string text(file.GetFileSize(), '\0');
    uint32_t got = 0;
    if (!file.Read(text.data(), static_cast<uint32_t>(text.size()), &got))
        return "<failed>";
    text.resize(got);
    return text;
}

// A program folder with a main pack mounted from it.
class FileLayer : public ::testing::Test
{
protected:
    // Writes the pack bytes as Tessavar.000 and mounts them while the temporary folder is current.
    // An ASSERT failure here ends only this helper, not the calling test.
    void MountPack(const std::string& bytes)
    {
        ASSERT_TRUE(m_dir.WriteFile("Tessavar.000", bytes));
        CCurrentDir inFolder(m_dir.GetPath());
        ASSERT_TRUE(InitPackArchive());
        ASSERT_NE(g_packArchive, nullptr);
    }
    // Frees the global pack after every test so that no mount carries over into the next one.
    void TearDown() override { FreePackArchive(); }

    CTempDir m_dir;
};

TEST_F(FileLayer, OpenPrefersDiskButWholeFileReadsPreferThePack)
{
    // data/both.txt exists both in the pack and on disk with different contents, so each read
    // shows which source was used.
    MountPack(MakeStoredRecord("data/both.txt", "packed") + MakeStoredRecord("data/packonly.txt", "only packed"));
    ASSERT_TRUE(m_dir.WriteFile("data/both.txt", "loose"));
    CCurrentDir inFolder(m_dir.GetPath());

    CQelFile file;
    ASSERT_TRUE(file.Open("data/", "both.txt", FILE_OPEN_READ));
    EXPECT_FALSE(file.IsInPack());
    EXPECT_EQ(ReadAllOf(file), "loose");

    const uint8_t* buffer = nullptr;
    uint32_t size = 0;
    bool isCopy = true;
    // ReadWholeFile looks in the pack first, even on an object opened from disk, and hands back
    // the pack's own bytes rather than a copy. isCopy then tells ReleaseWholeFile which kind of
    // buffer it was given.
    ASSERT_TRUE(file.ReadWholeFile("data\\both.txt", buffer, size, isCopy));
    EXPECT_FALSE(isCopy);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer), size), "packed");
    ReleaseWholeFile(buffer, isCopy);
    ASSERT_TRUE(file.Close());

    // A leading backslash and a name in the wrong case still find the pack entry, whose size is
    // its stored length of 11.
    ASSERT_TRUE(file.Open("\\data\\", "PackOnly.TXT", FILE_OPEN_READ));
    EXPECT_TRUE(file.IsInPack());
    EXPECT_EQ(file.GetFileSize(), 11u);
    EXPECT_EQ(ReadAllOf(file), "only packed");
    uint32_t high = 0, low = 0;
    // Pack entries have no write time to report.
    EXPECT_FALSE(file.GetLastWriteTime(high, low));
    // FileExists counts pack entries as well as loose files.
    EXPECT_TRUE(FileExists("data/", "packonly.txt"));
    EXPECT_FALSE(FileExists("data/", "absent.txt"));
}

TEST_F(FileLayer, WholeFileFromDiskIsACopy)
{
    ASSERT_TRUE(m_dir.WriteFile("Data/Game1.TXT", "zones"));
    CCurrentDir inFolder(m_dir.GetPath());
    CQelFile file;
    const uint8_t* buffer = nullptr;
    uint32_t size = 0;
    bool isCopy = false;
    // ReadWholeFile fails before Open, even though the name is passed in.
    EXPECT_FALSE(file.ReadWholeFile("data\\game1.txt", buffer, size, isCopy)); // needs an open object
    ASSERT_TRUE(file.Open("", "data/game1.txt", FILE_OPEN_READ));
    // The disk file was written as Data/Game1.TXT and is found through a lower-case name with a
    // backslash. Its buffer is a copy that must be released.
    ASSERT_TRUE(file.ReadWholeFile("data\\game1.txt", buffer, size, isCopy));
    EXPECT_TRUE(isCopy);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer), size), "zones");
    ReleaseWholeFile(buffer, isCopy);
    EXPECT_FALSE(file.ReadWholeFile("data/none.txt", buffer, size, isCopy));
}

TEST(QelFile, DiskPathsTakeEitherSeparatorAndAnyCase)
{
    CTempDir dir;
    ASSERT_TRUE(dir.WriteFile("data/foo.txt", "foo"));
    ASSERT_TRUE(dir.WriteFile("Data2/Sub/Bar.TXT", "bar"));
    struct SCase
    {
        std::string folder, name, text;
    };
    const SCase cases[] = {
        {dir.GetPath() + "\\", "DATA\\Foo.TXT", "foo"},
        {dir.GetPath() + "/data/", "FOO.txt", "foo"},
        {dir.GetPath() + "/data2\\sub/", "bar.txt", "bar"},
    };
    for (const SCase& c : cases)
    {
        CQelFile file;
        ASSERT_TRUE(file.Open(c.folder.c_str(), c.name.c_str(), FILE_OPEN_READ)) << c.folder << c.name;
        EXPECT_EQ(ReadAllOf(file), c.text);
        // GetPath gives back the folder and the name joined exactly as they were passed, with
        // separators and case unchanged.
        EXPECT_EQ(std::string(file.GetPath()), c.folder + c.name);
    }
    // A folder is not a file.
    CQelFile file;
    EXPECT_FALSE(file.Open(dir.GetPath().c_str(), "/data", FILE_OPEN_READ));
}

TEST(QelFile, OpenRefusesBadFlagsSecondOpensAndOverlongPaths)
{
    CTempDir dir;
    ASSERT_TRUE(dir.WriteFile("f", "x"));
    std::string folder = dir.GetPath() + "/";
    CQelFile file;
    // A mode must name exactly one of read or write. FILE_OPEN_KEEP is only accepted together with
    // FILE_OPEN_WRITE, as the write-and-keep open further down shows.
    EXPECT_FALSE(file.Open(folder.c_str(), "f", 0));
    EXPECT_FALSE(file.Open(folder.c_str(), "f", FILE_OPEN_READ | FILE_OPEN_WRITE));
    EXPECT_FALSE(file.Open(folder.c_str(), "f", FILE_OPEN_KEEP));
    ASSERT_TRUE(file.Open(folder.c_str(), "f", FILE_OPEN_READ));
    // An object that is already open refuses a second Open, and Close succeeds only once.
    EXPECT_FALSE(file.Open(folder.c_str(), "f", FILE_OPEN_READ));
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.Close());
    // A name of FILE_PATH_SIZE characters leaves no room for the folder and the terminating NUL,
    // so the open fails.
    EXPECT_FALSE(file.Open(folder.c_str(), std::string(FILE_PATH_SIZE, 'n').c_str(), FILE_OPEN_WRITE));
}

TEST(QelFile, WritingCreatesOneMissingFolderLevel)
{
    CTempDir dir;
    // Writing "keep" creates Tessavar/data, whose case differs from the path used below.
    ASSERT_TRUE(dir.WriteFile("Tessavar/data/keep", ""));
    CQelFile file;
    // "saves" is missing under an existing "data" (found in another case).
    std::string folder = dir.GetPath() + "/tessavar/DATA/saves/";
    // Only the last level, saves, is created. tessavar/DATA is matched to the existing
    // Tessavar/data.
    ASSERT_TRUE(file.Open(folder.c_str(), "save0zone.bin", FILE_OPEN_WRITE));
    ASSERT_TRUE(file.WriteU32(7));
    ASSERT_TRUE(file.Close());
    std::string bytes;
    ASSERT_TRUE(dir.ReadFile("Tessavar/data/saves/save0zone.bin", bytes));
    EXPECT_EQ(bytes, std::string("\x07\0\0\0", 4));

    // Two missing levels are not created.
    EXPECT_FALSE(file.Open((dir.GetPath() + "/other/saves/").c_str(), "x.bin", FILE_OPEN_WRITE));
    // The failed open leaves no partial folder behind.
    EXPECT_FALSE(std::filesystem::exists(dir.Join("other")));

    // A whole path is split at its last separator of either kind.
    CQelFile byPath;
    // The path is split just before a.cfg. screens is the single missing level under the existing
    // data folder, so it is created.
    ASSERT_TRUE(OpenFileByPath(byPath, (dir.GetPath() + "\\tessavar\\data\\screens\\a.cfg").c_str(), FILE_OPEN_WRITE));
    ASSERT_TRUE(byPath.WriteString("abc"));
    ASSERT_TRUE(byPath.Close());
    EXPECT_TRUE(dir.ReadFile("Tessavar/data/screens/a.cfg", bytes));
}

TEST(QelFile, TypedValuesAreLittleEndianAndRoundTrip)
{
    CTempDir dir;
    std::string folder = dir.GetPath() + "/";
    CQelFile out;
    ASSERT_TRUE(out.Open(folder.c_str(), "typed.bin", FILE_OPEN_WRITE));
    ASSERT_TRUE(out.WriteU8(0xAB));
    ASSERT_TRUE(out.WriteU16(0x1234));
    ASSERT_TRUE(out.WriteU32(0xDEADBEEF));
    ASSERT_TRUE(out.WriteS32(-2));
    ASSERT_TRUE(out.WriteFloat(1.0f));
    ASSERT_TRUE(out.WriteVec2(-2.5f, 0.5f));
    ASSERT_TRUE(out.WriteVec3(1.0f, 2.0f, 3.0f));
    ASSERT_TRUE(out.WriteString("abc"));
    ASSERT_TRUE(out.Close());

    std::string bytes;
    ASSERT_TRUE(dir.ReadFile("typed.bin", bytes));
    // The expected bytes are 0xAB, then 0x1234 as 34 12, then 0xDEADBEEF low byte first, then -2
    // as FE FF FF FF. After those come 1.0f, the Vec2 and the Vec3 as IEEE floats. Last is "abc"
    // as a u32 length of 4 (counting the NUL) followed by the letters and the NUL.
    const std::string expected = std::string("\xAB\x34\x12\xEF\xBE\xAD\xDE\xFE\xFF\xFF\xFF\x00\x00\x80\x3F", 15) +
                                 std::string("\x00\x00\x20\xC0\x00\x00\x00\x3F", 8) +
                                 std::string("\x00\x00\x80\x3F\x00\x00\x00\x40\x00\x00\x40\x40", 12) +
                                 std::string("\x04\x00\x00\x00"
                                             "abc\x00",
                                             8);
    EXPECT_EQ(bytes, expected);

    CQelFile in;
    ASSERT_TRUE(in.Open(folder.c_str(), "typed.bin", FILE_OPEN_READ));
    uint8_t u8;
    int8_t s8;
    uint16_t u16;
    uint32_t u32;
    int32_t s32;
    float f, x, y, z;
    // Reading the first byte as signed turns 0xAB (171) into 171 - 256 = -85.
    ASSERT_TRUE(in.ReadS8(s8));
    EXPECT_EQ(s8, -85);
    ASSERT_TRUE(in.ReadU16(u16));
    EXPECT_EQ(u16, 0x1234);
    ASSERT_TRUE(in.ReadU32(u32));
    EXPECT_EQ(u32, 0xDEADBEEFu);
    ASSERT_TRUE(in.ReadS32(s32));
    EXPECT_EQ(s32, -2);
    ASSERT_TRUE(in.ReadFloat(f));
    EXPECT_EQ(f, 1.0f);
    ASSERT_TRUE(in.ReadVec2(x, y));
    EXPECT_EQ(x, -2.5f);
    EXPECT_EQ(y, 0.5f);
    ASSERT_TRUE(in.ReadVec3(x, y, z));
    EXPECT_EQ(z, 3.0f);
    char text[8];
    uint32_t length = 0;
    ASSERT_TRUE(in.ReadString(text, sizeof(text), &length));
    EXPECT_EQ(length, 4u);
    EXPECT_STREQ(text, "abc");
    // Typed reads at the end fail.
    EXPECT_FALSE(in.ReadU8(u8));
    EXPECT_FALSE(in.ReadU32(u32));
    ASSERT_TRUE(in.Rewind());
    // After Rewind, skipping 3 bytes passes the u8 and the u16 and lands on the u32.
    ASSERT_TRUE(in.Skip(3));
    ASSERT_TRUE(in.ReadU32(u32));
    EXPECT_EQ(u32, 0xDEADBEEFu);
    // From offset 7, a step back of 100 would go before the start, so it is refused.
    EXPECT_FALSE(in.Skip(-100));
}

TEST(QelFile, ReadStringChecksTheStoredLength)
{
    struct SCase
    {
        const char* what;
        std::string bytes;
        uint32_t bufferSize;
        bool ok;
        std::string text;
    };
    // The stored length includes the NUL and must be at least 1. The data must hold that many
    // bytes, and the text plus a NUL must fit bufferSize. So "abc\0" fits a 4-byte buffer, while 3
    // unterminated bytes need 4 bytes of buffer and fail with only 3.
    const SCase cases[] = {
        {"fits exactly",
         std::string("\x04\0\0\0"
                     "abc\0",
                     8),
         4, true, "abc"},
        {"longer than the buffer",
         std::string("\x05\0\0\0"
                     "abcd\0",
                     9),
         4, false, ""},
        {"zero length", std::string("\0\0\0\0", 4), 4, false, ""},
        {"short data",
         std::string("\x06\0\0\0"
                     "ab",
                     6),
         8, false, ""},
        {"no NUL, room to add one",
         std::string("\x03\0\0\0"
                     "xyz",
                     7),
         8, true, "xyz"},
        {"no NUL and no room",
         std::string("\x03\0\0\0"
                     "xyz",
                     7),
         3, false, ""},
        {"length cut short", std::string("\x03\0", 2), 8, false, ""},
    };
    for (const SCase& c : cases)
    {
        CTempDir dir;
        ASSERT_TRUE(dir.WriteFile("s", c.bytes));
        CQelFile file;
        ASSERT_TRUE(file.Open((dir.GetPath() + "/").c_str(), "s", FILE_OPEN_READ));
        char buffer[16];
        // The '#' fill shows that ReadString terminates the buffer itself, even when it fails.
        std::memset(buffer, '#', sizeof(buffer));
        EXPECT_EQ(file.ReadString(buffer, c.bufferSize, nullptr), c.ok) << c.what;
        // Success or not, the buffer holds a terminated text within its size.
        ASSERT_LT(strnlen(buffer, c.bufferSize), c.bufferSize) << c.what;
        // Every refused case leaves an empty text.
        EXPECT_EQ(std::string(buffer), c.text) << c.what;
    }
    // A refused length leaves the text unread.
    CTempDir dir;
    // A length of 9 doesn't fit the 4-byte buffer.
    ASSERT_TRUE(dir.WriteFile("s", std::string("\x09\0\0\0"
                                               "ABCDxxxx\0",
                                               13)));
    CQelFile file;
    ASSERT_TRUE(file.Open((dir.GetPath() + "/").c_str(), "s", FILE_OPEN_READ));
    char small[4];
    EXPECT_FALSE(file.ReadString(small, sizeof(small), nullptr));
    uint32_t next = 0;
    ASSERT_TRUE(file.ReadU32(next));
    // 0x44434241 is "ABCD" taken little-endian, which shows that only the 4-byte length field was
    // consumed.
    EXPECT_EQ(next, 0x44434241u);
}

TEST_F(FileLayer, PackEntryReadsStopAtItsEnd)
{
    // The 60-byte entry is followed by another record, so a read running past its end would pick
    // up that record's bytes.
    MountPack(MakeStoredRecord("data/sixty.bin", std::string(60, 'z')) + MakeStoredRecord("data/next.bin", "NEXT"));
    CCurrentDir inFolder(m_dir.GetPath());
    CQelFile file;
    ASSERT_TRUE(file.Open("", "data/sixty.bin", FILE_OPEN_READ));
    char buffer[100];
    uint32_t got = 0;
    // A read asking for more than remains succeeds with the shorter count of 60. At the end, a
    // read still succeeds with 0, while a typed read there fails.
    EXPECT_TRUE(file.Read(buffer, 100, &got));
    EXPECT_EQ(got, 60u);
    EXPECT_TRUE(file.Read(buffer, 100, &got));
    EXPECT_EQ(got, 0u);
    uint32_t value = 0;
    EXPECT_FALSE(file.ReadU32(value));
    // Skip may move past the end of the entry. A read from that point then fails instead of
    // returning 0.
    ASSERT_TRUE(file.Skip(1));
    EXPECT_FALSE(file.Read(buffer, 1, &got));
    ASSERT_TRUE(file.Rewind());
    // 56 + 4 reaches exactly the end of the entry, and the last four 'z' bytes read as 0x7A7A7A7A.
    ASSERT_TRUE(file.Skip(56));
    ASSERT_TRUE(file.ReadU32(value));
    EXPECT_EQ(value, 0x7A7A7A7Au);
    // From offset 60, stepping back 61 would go before the entry's start.
    EXPECT_FALSE(file.Skip(-61));
}

TEST(QelFile, FailedOrAbandonedWritesKeepTheOldFile)
{
    CTempDir dir;
    ASSERT_TRUE(dir.WriteFile("data/cfg", "old contents"));
    std::string folder = dir.GetPath() + "/data/";
    std::string bytes;

    {
        CQelFile file;
        // Until Close, the new contents are kept apart from data/cfg, so dropping the object
        // leaves the old file in place.
        ASSERT_TRUE(file.Open(folder.c_str(), "cfg", FILE_OPEN_WRITE));
        ASSERT_TRUE(file.WriteString("half"));
        file.Abandon();
    }
    {
        // Destroyed without Close: same as abandoned.
        CQelFile file;
        ASSERT_TRUE(file.Open(folder.c_str(), "cfg", FILE_OPEN_WRITE));
        ASSERT_TRUE(file.WriteString("half"));
    }
    ASSERT_TRUE(dir.ReadFile("data/cfg", bytes));
    EXPECT_EQ(bytes, "old contents");

    CQelFile file;
    // The name CFG, in a different case, still replaces the existing cfg rather than making a
    // second file.
    ASSERT_TRUE(file.Open(folder.c_str(), "CFG", FILE_OPEN_WRITE));
    ASSERT_TRUE(file.WriteU8('n'));
    ASSERT_TRUE(file.Close());
    ASSERT_TRUE(dir.ReadFile("data/cfg", bytes));
    EXPECT_EQ(bytes, "n");
    // No temporary file is left behind.
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Join("data")))
        count += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(count, 1);

    // Keeping the contents writes in place.
    ASSERT_TRUE(file.Open(folder.c_str(), "cfg", FILE_OPEN_WRITE | FILE_OPEN_KEEP));
    EXPECT_EQ(file.GetFileSize(), 1u);
    ASSERT_TRUE(file.WriteU8('N'));
    ASSERT_TRUE(file.Close());
    ASSERT_TRUE(dir.ReadFile("data/cfg", bytes));
    EXPECT_EQ(bytes, "N");
}

namespace
{
// What the umask leaves of 0666: the permissions the user's new files get.
mode_t NormalMode()
{
    // umask can only be read by setting it, so a value is set and the old mask is put straight
    // back. With a mask of 022 the result is 0644.
    const mode_t mask = umask(022);
    umask(mask);
    return 0666 & ~mask;
}
} // namespace

// A file rewritten keeps its permissions while its owner can read and write it; a mode
// no one could use (the owner unable to read it back, say) is never carried over.
TEST(QelFile, ANewFileHasAUsableMode)
{
    struct SCase
    {
        const char* what;
        int before; // -1: no file before
        mode_t after;
    };
    // A mode carries over only when the owner can both read and write the file. Otherwise, and
    // also when no file existed before, the new file gets NormalMode(). Special bits are dropped,
    // so 04755 becomes 0755.
    const SCase cases[] = {
        {"no file before", -1, NormalMode()},
        {"a file of mode 000", 0000, NormalMode()},
        {"a file its owner may only read", 0444, NormalMode()},
        {"a file its owner may only write", 0200, NormalMode()},
        {"a private file", 0600, 0600},
        {"a file the group may read", 0640, 0640},
        {"a file all may write", 0666, 0666},
        {"set-user-id dropped", 04755, 0755},
    };
    for (const SCase& c : cases)
    {
        CTempDir dir;
        if (c.before >= 0)
        {
            ASSERT_TRUE(dir.WriteFile("save0zone.bin", "old")) << c.what;
            ASSERT_EQ(chmod(dir.Join("save0zone.bin").c_str(), static_cast<mode_t>(c.before)), 0) << c.what;
        }
        CQelFile file;
        ASSERT_TRUE(file.Open((dir.GetPath() + "/").c_str(), "save0zone.bin", FILE_OPEN_WRITE)) << c.what;
        ASSERT_TRUE(file.WriteU8('n')) << c.what;
        ASSERT_TRUE(file.Close()) << c.what;
        struct stat info;
        ASSERT_EQ(stat(dir.Join("save0zone.bin").c_str(), &info), 0) << c.what;
        // Masking with 07777 keeps the set-id and sticky bits in the comparison, so a carried-over
        // set-user-id bit would show up.
        EXPECT_EQ(info.st_mode & 07777, c.after) << c.what;
    }
}

TEST(QelFile, WritingReplacesALinkAndNeverItsTarget)
{
    // A link in the user folder may name anything (a device, another user's file):
    // the new file takes the link's place and the target is left as it was.
    CTempDir dir;
    ASSERT_TRUE(dir.WriteFile("kept/real.cfg", "old"));
    ASSERT_TRUE(dir.WriteFile("user/other", ""));
    // The relative target resolves from user/ to kept/real.cfg.
    ASSERT_EQ(symlink("../kept/real.cfg", dir.Join("user/Link.cfg").c_str()), 0);
    ASSERT_EQ(chmod(dir.Join("kept/real.cfg").c_str(), 0600), 0);

    // The variable is static so the capture-less lambda can reach it.
    static std::string s_notice;
    s_notice.clear();
    SetFileNoticeHook([](const char* text) { s_notice += text; });
    CQelFile file;
    // The lower-case name finds Link.cfg. The notice reports the link's real name and its target
    // text exactly as stored.
    ASSERT_TRUE(file.Open((dir.GetPath() + "/user/").c_str(), "link.cfg", FILE_OPEN_WRITE));
    ASSERT_TRUE(file.WriteU8('n'));
    ASSERT_TRUE(file.Close());
    SetFileNoticeHook(nullptr);
    // The player is told, once, what became of the link.
    EXPECT_EQ(s_notice, dir.Join("user/Link.cfg") +
                            " was a link to ../kept/real.cfg: the link is replaced by the file itself, and "
                            "../kept/real.cfg is left as it was");

    struct stat info;
    // lstat examines the name itself rather than following it, so S_ISREG shows that the link was
    // replaced by a regular file.
    ASSERT_EQ(lstat(dir.Join("user/Link.cfg").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, NormalMode()); // not the target's permissions either
    std::string bytes;
    ASSERT_TRUE(dir.ReadFile("user/Link.cfg", bytes));
    EXPECT_EQ(bytes, "n");
    ASSERT_TRUE(dir.ReadFile("kept/real.cfg", bytes));
    EXPECT_EQ(bytes, "old");

    // Writing in place never goes through a link, and never waits on a pipe.
    ASSERT_EQ(symlink("../kept/real.cfg", dir.Join("user/log.txt").c_str()), 0);
    EXPECT_FALSE(file.Open((dir.GetPath() + "/user/").c_str(), "log.txt", FILE_OPEN_WRITE | FILE_OPEN_KEEP));
    ASSERT_EQ(mkfifo(dir.Join("user/pipe.txt").c_str(), 0644), 0);
    // Opening a FIFO for writing would block until a reader appeared. The open must fail instead,
    // which keeps this test from hanging.
    EXPECT_FALSE(file.Open((dir.GetPath() + "/user/").c_str(), "pipe.txt", FILE_OPEN_WRITE | FILE_OPEN_KEEP));
    ASSERT_TRUE(dir.ReadFile("kept/real.cfg", bytes));
    EXPECT_EQ(bytes, "old");
}

class LocalTimeIsUtc : public ::testing::Test
{
protected:
    // Saves TZ, or the fact that it was unset, so TearDown can restore it. tzset makes the C
    // library's local-time conversion pick up the new zone.
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        m_hadTz = tz != nullptr;
        if (tz)
            m_oldTz = tz;
        // UTC0 is a POSIX zone string with no offset, so local times equal UTC.
        setenv("TZ", "UTC0", 1);
        tzset();
    }
    void TearDown() override
    {
        if (m_hadTz)
            setenv("TZ", m_oldTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    bool m_hadTz = false;
    std::string m_oldTz;
};

TEST_F(LocalTimeIsUtc, FileTimesCountFrom1601)
{
    CTempDir dir;
    ASSERT_TRUE(dir.WriteFile("t", "x"));
    // 2001-09-09 01:46:40 UTC.
    timespec times[2] = {{1000000000, 0}, {1000000000, 5000}};
    ASSERT_EQ(utimensat(AT_FDCWD, dir.Join("t").c_str(), times, 0), 0);
    CQelFile file;
    ASSERT_TRUE(file.Open((dir.GetPath() + "/").c_str(), "t", FILE_OPEN_READ));
    uint32_t high = 0, low = 0;
    ASSERT_TRUE(file.GetLastWriteTime(high, low));
    uint64_t ticks = (static_cast<uint64_t>(high) << 32) | low;
    // Ticks are 100-nanosecond units counted from 1601. The 11644473600 seconds from 1601 to 1970
    // are added to the Unix time before scaling by 10,000,000, and the 5000 ns adds 50.
    EXPECT_EQ(ticks, (1000000000ull + 11644473600ull) * 10000000ull + 50u);
    SFileDate date{};
    ASSERT_TRUE(file.GetDate(date));
    EXPECT_EQ(date.year, 2001);
    EXPECT_EQ(date.month, 9);
    EXPECT_EQ(date.day, 9);
    EXPECT_EQ(date.hour, 1);
    EXPECT_EQ(date.minute, 46);
    EXPECT_EQ(date.second, 40);

    // The month's name comes from the installed lookup, by the month's text id.
    SetMonthNameLookup([](uint32_t textId, CWString& out) {
        out.AssignNarrow(textId == 0xa6000001u ? "September" : "wrong month");
        return true;
    });
    CWString month;
    int day = 0, hour = 0, minute = 0, second = 0;
    ASSERT_TRUE(file.GetDateText(month, day, hour, minute, second));
    // The lookup is reset right after use so that it doesn't outlive this test.
    SetMonthNameLookup(nullptr);
    EXPECT_TRUE(month.EqualsNarrow("September"));
    EXPECT_EQ(day, 9);
    EXPECT_EQ(hour, 1);
    EXPECT_EQ(minute, 46);
    EXPECT_EQ(second, 40);

    EXPECT_EQ(GetMonthTextId(9), 0xa6000001u);
    EXPECT_EQ(GetMonthTextId(1), 0xbf000007u);
    EXPECT_EQ(GetMonthTextId(12), 0xc3000005u);
    // A month outside 1 to 12 gets id 0.
    EXPECT_EQ(GetMonthTextId(13), 0u);
}

TEST_F(FileLayer, FileCrcReadsDiskOrPack)
{
    MountPack(MakeStoredRecord("data/packed.txt", "123456789"));
    ASSERT_TRUE(m_dir.WriteFile("data/loose.txt", "abc"));
    ASSERT_TRUE(m_dir.WriteFile("data/empty.txt", ""));
    CCurrentDir inFolder(m_dir.GetPath());
    uint32_t crc = 0;
    // The pack entry is found through a backslash name. 0xCBF43926 is the standard CRC-32 check
    // value of "123456789".
    ASSERT_TRUE(ComputeFileCrc("data\\packed.txt", crc));
    EXPECT_EQ(crc, 0xCBF43926u);
    // The loose file is found in any case. Its CRC matches the one the Zip pack header carries for
    // "abc" in PackWriterTest.
    ASSERT_TRUE(ComputeFileCrc("DATA/LOOSE.TXT", crc));
    EXPECT_EQ(crc, 0x352441C2u);
    // An empty file is refused rather than given a CRC, and so is a missing one.
    EXPECT_FALSE(ComputeFileCrc("data/empty.txt", crc));
    EXPECT_FALSE(ComputeFileCrc("data/none.txt", crc));
}
} // namespace
