/*
 * Tests the pack reader and writer. A pack is a head of four magic letters and a version word,
 * followed by the root folder. Each folder is a 64-byte NUL-padded name, a subfolder count and a
 * file count, then its subfolders and its file records. Each record is the data size, the name
 * size counting its NUL, the name and the data. The helpers build such bytes by hand, while
 * BuildPakFile and ReadPakSourceFolder make them from a tree or a disk folder, and OpenBytes sends
 * every pack through a temporary file.
 */
#include "tests/support/AssertCapture.h"
#include "tests/support/TempDir.h"
#include "utility/source/QelMemoryReader.h"
#include "utility/source/QelMemoryTracker.h"
#include "utility/source/QelPakFile.h"
#include "utility/source/QelPakFileWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// Four little-endian bytes of value; every count and size in the pack is stored this way.
std::string U32(uint32_t value)
{
    uint8_t raw[4];
    WriteLittleU32(raw, value);
    return std::string(reinterpret_cast<const char*>(raw), 4);
}

// The name is cut or padded to exactly 64 bytes, so a name of 64 letters leaves no NUL, and the
// reader refuses that.
std::string FolderHeader(const std::string& name, uint32_t subfolders, uint32_t files)
{
    std::string padded = name;
    padded.resize(64, '\0');
    return padded + U32(subfolders) + U32(files);
}

// The name size counts the NUL added after the name: "a.txt" holding "hi" gives 2, 6, six name
// bytes and two data bytes, 16 bytes in all.
std::string FileRecord(const std::string& name, const std::string& data)
{
    return U32(static_cast<uint32_t>(data.size())) + U32(static_cast<uint32_t>(name.size() + 1)) + name +
           std::string(1, '\0') + data;
}

// Magic and version that the reader accepts; the bad-head cases below change one letter or raise
// the version and are refused.
std::string PackHead()
{
    return "QLPK" + U32(0x00010000);
}

// data/ { a.txt, gfx/ { ship.jp2, deep/ { x.bin } }, empty/ }
SPakSourceFolder NestedTree()
{
    // Built from the leaves up, since each brace list copies the folders already made; x.bin holds
    // a NUL among its three bytes, so the data cannot be read as a C string.
    SPakSourceFolder deep{"deep", {}, {{"x.bin", std::string("\0\1\2", 3)}}};
    SPakSourceFolder gfx{"gfx", {deep}, {{"ship.jp2", "JP2DATA"}}};
    SPakSourceFolder empty{"empty", {}, {}};
    return SPakSourceFolder{"data", {gfx, empty}, {{"a.txt", "hi"}, {"zero.dat", ""}}};
}

// Walks depth first and lists a folder's own files before those of its subfolders, as
// "path/name=data". The data is taken by its size, so empty data and data holding a NUL compare
// exactly, and a folder without files adds nothing.
void CollectPaths(const CQelPakFileFolder& folder, const std::string& parent, std::vector<std::string>& out)
{
    std::string path = parent.empty() ? folder.GetName() : parent + "/" + folder.GetName();
    for (uint32_t i = 0; i < folder.GetFileCount(); ++i)
    {
        const SQelPakFileFile& file = folder.GetFile(i);
        out.push_back(path + "/" + file.m_name + "=" +
                      std::string(reinterpret_cast<const char*>(file.m_data), file.m_dataSize));
    }
    for (uint32_t i = 0; i < folder.GetSubfolderCount(); ++i)
        CollectPaths(folder.GetSubfolder(i), path, out);
}

class PakFileTest : public testing::Test
{
protected:
    // Opens bytes written to a file; on refusal checks that nothing was kept.
    bool OpenBytes(const std::string& bytes)
    {
        // Closing first lets one fixture open several packs in turn, and it makes the live count
        // below a baseline taken with no pack held.
        m_pak.Close();
        size_t live = GetMemoryTracker().GetLiveCount();
        EXPECT_TRUE(m_dir.WriteFile("test.pak", bytes));
        bool ok = m_pak.Open(m_dir.Join("test.pak").c_str());
        if (!ok)
        {
            EXPECT_EQ(GetMemoryTracker().GetLiveCount(), live);
            EXPECT_FALSE(m_pak.GetLastError().empty());
            CAssertCapture capture; // an empty reader asserts and gives nothing
            const CQelPakFileFolder* root = nullptr;
            EXPECT_FALSE(m_pak.GetRootFolder(root));
        }
        return ok;
    }

    CTempDir m_dir;
    CQelPakFile m_pak;
};
} // namespace

TEST_F(PakFileTest, ReadsAHandWrittenPack)
{
    // The root "data" with one file "a.txt" holding "hi": 96 bytes.
    std::string bytes = PackHead() + FolderHeader("data", 0, 1) + FileRecord("a.txt", "hi");
    // 8 head bytes, 72 for the folder header and 16 for the record.
    ASSERT_EQ(bytes.size(), 96u);
    ASSERT_TRUE(OpenBytes(bytes));
    const CQelPakFileFolder* root = nullptr;
    ASSERT_TRUE(m_pak.GetRootFolder(root));
    EXPECT_STREQ(root->GetName(), "data");
    ASSERT_EQ(root->GetFileCount(), 1u);
    const SQelPakFileFile& file = root->GetFile(0);
    EXPECT_STREQ(file.m_name, "a.txt");
    // The name size includes the NUL.
    EXPECT_EQ(file.m_nameSize, 6u);
    EXPECT_EQ(file.m_dataSize, 2u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.m_data), 2), "hi");
}

TEST_F(PakFileTest, NestingEmptyFoldersAndFilesAfterTheirSubtree)
{
    std::string bytes;
    std::string error;
    ASSERT_TRUE(BuildPakFile(NestedTree(), bytes, error)) << error;
    // Bytes after the root folder's last record are ignored, so a pack need not end where its tree
    // does.
    bytes += "trailing bytes are not part of the tree";
    // Baseline before the pack is opened; the tree the reader builds must appear with Open and
    // vanish with Close.
    size_t live = GetMemoryTracker().GetLiveCount();
    ASSERT_TRUE(OpenBytes(bytes));
    const CQelPakFileFolder* root = nullptr;
    ASSERT_TRUE(m_pak.GetRootFolder(root));
    // Counts files through the whole tree (a.txt, zero.dat, ship.jp2 and x.bin); folders are not
    // counted.
    EXPECT_EQ(root->CountFiles(), 4u);

    std::vector<std::string> paths;
    CollectPaths(*root, "", paths);
    // The folder named empty adds no entry, and zero.dat shows that an empty record still yields a
    // file.
    const std::vector<std::string> expected = {"data/a.txt=hi", "data/zero.dat=", "data/gfx/ship.jp2=JP2DATA",
                                               "data/gfx/deep/x.bin=" + std::string("\0\1\2", 3)};
    EXPECT_EQ(paths, expected);

    // A folder's own files are stored after its whole subtree.
    const CQelPakFileFolder& gfx = root->GetSubfolder(0);
    // Both pointers lie in the same opened pack, so the higher address of data/a.txt means it was
    // stored after deep/x.bin.
    EXPECT_GT(root->GetFile(0).m_data, gfx.GetSubfolder(0).GetFile(0).m_data);
    // The empty folder holds no arrays; the tree itself is tracked.
    const CQelPakFileFolder& empty = root->GetSubfolder(1);
    EXPECT_EQ(empty.GetSubfolderCount(), 0u);
    EXPECT_EQ(empty.GetFileCount(), 0u);
    EXPECT_GT(GetMemoryTracker().GetLiveCount(), live);
    m_pak.Close();
    EXPECT_EQ(GetMemoryTracker().GetLiveCount(), live);
}

TEST_F(PakFileTest, EveryTruncationIsRefused)
{
    std::string bytes;
    std::string error;
    ASSERT_TRUE(BuildPakFile(NestedTree(), bytes, error)) << error;
    // Every prefix from zero bytes up to one byte short of the whole is refused, and each one goes
    // through OpenBytes's leak and error checks.
    for (size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(OpenBytes(bytes.substr(0, length))) << "cut at " << length;
    EXPECT_TRUE(OpenBytes(bytes));
}

TEST_F(PakFileTest, BadHeadsCountsAndNamesAreRefused)
{
    const std::string head = PackHead();
    const std::string good = FileRecord("a.txt", "hi");
    struct SCase
    {
        const char* m_what;
        std::string m_bytes;
    };
    // Each case damages one field of an otherwise sound pack. The counts of 0xFFFFFFFF have
    // nothing behind them and must be refused without keeping memory for them, which OpenBytes
    // checks.
    const SCase cases[] = {
        {"wrong magic", "QLPX" + U32(0x00010000) + FolderHeader("data", 0, 1) + good},
        {"newer version", "QLPK" + U32(0x00010001) + FolderHeader("data", 0, 1) + good},
        {"huge subfolder count", head + FolderHeader("data", 0xFFFFFFFF, 0)},
        {"huge file count", head + FolderHeader("data", 0, 0xFFFFFFFF) + good},
        {"file count one too many", head + FolderHeader("data", 0, 2) + good},
        {"folder name fills 64 bytes", head + std::string(64, 'n') + U32(0) + U32(1) + good},
        {"empty folder name", head + FolderHeader("", 0, 1) + good},
        {"folder named ..", head + FolderHeader("..", 0, 1) + good},
        {"name size 0", head + FolderHeader("data", 0, 1) + U32(2) + U32(0) + "hi"},
        {"name without its NUL", head + FolderHeader("data", 0, 1) + U32(2) + U32(5) + "a.txt" + "hi"},
        {"NUL inside the name",
         head + FolderHeader("data", 0, 1) + U32(2) + U32(6) + std::string("a\0txt\0", 6) + "hi"},
        {"name with a separator", head + FolderHeader("data", 0, 1) + FileRecord("..\\a.txt", "hi")},
        {"file named .", head + FolderHeader("data", 0, 1) + FileRecord(".", "hi")},
        {"data size past the end",
         head + FolderHeader("data", 0, 1) + U32(1000) + U32(6) + std::string("a.txt\0hi", 8)},
        {"name size past the end", head + FolderHeader("data", 0, 1) + U32(0) + U32(0xFFFFFFFF) + "a.txt"},
        {"path too long", head + FolderHeader("data", 0, 1) + FileRecord(std::string(260, 'p'), "hi")},
    };
    for (const SCase& c : cases)
        EXPECT_FALSE(OpenBytes(c.m_bytes)) << c.m_what;
    // The same record with sound values opens, so each case fails for its own fault.
    EXPECT_TRUE(OpenBytes(head + FolderHeader("data", 0, 1) + good));
}

TEST_F(PakFileTest, NestingHasADepthLimit)
{
    // Builds depth headers that each hold one subfolder, then a leaf. chain(2) nests root, child
    // and grandchild, so depth counts the levels below the root.
    auto chain = [](int depth) {
        std::string bytes = PackHead();
        for (int level = 0; level < depth; ++level)
            bytes += FolderHeader("d", 1, 0);
        return bytes + FolderHeader("d", 0, 0);
    };
    EXPECT_TRUE(OpenBytes(chain(CQelPakFileFolder::kMaxDepth)));
    EXPECT_FALSE(OpenBytes(chain(CQelPakFileFolder::kMaxDepth + 1)));
    // A chain far past the limit is refused as well.
    EXPECT_FALSE(OpenBytes(chain(100000)));
}

TEST_F(PakFileTest, MissingPackIsRefused)
{
    EXPECT_FALSE(m_pak.Open(m_dir.Join("none.pak").c_str()));
    // The error names the path that could not be opened.
    EXPECT_NE(m_pak.GetLastError().find("none.pak"), std::string::npos);
}

TEST(PakFileWriter, FolderOfTheDiskBecomesASortedTree)
{
    CTempDir dir;
    ASSERT_TRUE(dir.WriteFile("Data/b.txt", "B"));
    ASSERT_TRUE(dir.WriteFile("Data/a.txt", "A"));
    ASSERT_TRUE(dir.WriteFile("Data/sprites/ship.spr", "S"));
    SPakSourceFolder root;
    std::string error;
    // The trailing slash does not end up in the folder's name.
    ASSERT_TRUE(ReadPakSourceFolder(dir.Join("Data/"), root, error)) << error;
    EXPECT_EQ(root.m_name, "Data");
    ASSERT_EQ(root.m_files.size(), 2u);
    // Files come sorted by name, not in the order they were written: a.txt comes first although
    // b.txt was written before it.
    EXPECT_EQ(root.m_files[0].m_name, "a.txt");
    EXPECT_EQ(root.m_files[1].m_bytes, "B");
    ASSERT_EQ(root.m_subfolders.size(), 1u);
    EXPECT_EQ(root.m_subfolders[0].m_files[0].m_name, "ship.spr");

    std::string bytes;
    // A 64-letter file name is allowed because file names carry their own size, unlike folder
    // names in their fixed 64-byte field.
    root.m_files.push_back({std::string(64, 'x'), ""});
    EXPECT_TRUE(BuildPakFile(root, bytes, error)); // long file names are fine
    root.m_name = std::string(64, 'x');
    EXPECT_FALSE(BuildPakFile(root, bytes, error)); // a folder name must fit 63 letters
}

TEST_F(PakFileTest, WriterAndReaderAgreeOnDepthAndPathLength)
{
    // A chain of folders below "data", with one file at its end.
    auto chain = [](int depth, const std::string& fileName) {
        SPakSourceFolder folder{"f", {}, {{fileName, "x"}}};
        for (int i = 1; i < depth; ++i)
            folder = SPakSourceFolder{"f", {folder}, {}};
        return SPakSourceFolder{"data", {folder}, {}};
    };
    // With this many letters, the file's path "data/f/" plus its name has exactly kMaxPathLength
    // characters.
    const size_t longest = CQelPakFileFolder::kMaxPathLength - std::string("data/f/").size();
    struct SCase
    {
        const char* what;
        SPakSourceFolder tree;
        bool fits;
    };
    const SCase cases[] = {
        {"deepest", chain(CQelPakFileFolder::kMaxDepth, "a"), true},
        {"one level too deep", chain(CQelPakFileFolder::kMaxDepth + 1, "a"), false},
        {"longest path", chain(1, std::string(longest, 'n')), true},
        {"one letter too long", chain(1, std::string(longest + 1, 'n')), false},
    };
    for (const SCase& c : cases)
    {
        std::string bytes;
        std::string error;
        // A pack the writer accepts must open in the reader, and one it refuses must come with an
        // error, so the two limits agree.
        EXPECT_EQ(BuildPakFile(c.tree, bytes, error), c.fits) << c.what;
        if (c.fits)
            EXPECT_TRUE(OpenBytes(bytes)) << c.what << ": " << m_pak.GetLastError();
        else
            EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(PakFileWriter, AFolderThatContainsItselfEnds)
{
    CTempDir dir;
    ASSERT_TRUE(dir.WriteFile("Data/a.txt", "A"));
    // Data/loop points at the temp folder that holds Data, so following it would lead back into
    // Data again and again; reading must stop with an error.
    ASSERT_EQ(symlink("..", dir.Join("Data/loop").c_str()), 0);
    SPakSourceFolder root;
    std::string error;
    EXPECT_FALSE(ReadPakSourceFolder(dir.Join("Data"), root, error));
    EXPECT_FALSE(error.empty());
}

namespace
{
// Resident kilobytes of the mapping that holds `address`, from the process's own map.
long ResidentKbOfMapping(const void* address)
{
    // Each mapping starts with a "low-high ..." line followed by fields such as "Rss: N kB". The
    // result is -1 when the file cannot be opened or no Rss line follows the matching range.
    FILE* maps = std::fopen("/proc/self/smaps", "r");
    if (!maps)
        return -1;
    const uintptr_t at = reinterpret_cast<uintptr_t>(address);
    char line[512];
    bool inside = false;
    long kb = -1;
    while (std::fgets(line, sizeof(line), maps))
    {
        unsigned long low = 0;
        unsigned long high = 0;
        // Field lines give fewer than two conversions, so only a range line changes inside, and
        // the first Rss line after a matching range is the one kept.
        if (std::sscanf(line, "%lx-%lx ", &low, &high) == 2)
            inside = at >= low && at < high;
        else if (inside && std::sscanf(line, "Rss: %ld kB", &kb) == 1)
            break;
    }
    std::fclose(maps);
    return kb;
}
} // namespace

TEST_F(PakFileTest, ReleasedFileDataLeavesMemoryAndStaysReadable)
{
    // Two files of 2 MiB each: once both are read, releasing the first gives back its pages
    // (all but the one it shares with the pack's head) while its bytes still read the same.
    std::string first(2 << 20, '\0');
    // 2 << 20 bytes is 2 MiB per file.
    std::string second(2 << 20, '\0');
    for (size_t i = 0; i < first.size(); ++i)
    {
        // Patterns that are not all zero and differ between the files, so a lost or swapped page
        // would show in the comparisons below.
        first[i] = static_cast<char>(i * 7);
        second[i] = static_cast<char>(i * 13 + 1);
    }
    const std::string bytes =
        PackHead() + FolderHeader("data", 0, 2) + FileRecord("a.bin", first) + FileRecord("b.bin", second);
    ASSERT_TRUE(OpenBytes(bytes));
    const CQelPakFileFolder* root = nullptr;
    ASSERT_TRUE(m_pak.GetRootFolder(root));
    const SQelPakFileFile& a = root->GetFile(0);
    const SQelPakFileFile& b = root->GetFile(1);
    uint64_t sum = 0;
    for (uint32_t i = 0; i < a.m_dataSize; ++i)
        sum += a.m_data[i] + b.m_data[i];
    const long before = ResidentKbOfMapping(a.m_data);
    ASSERT_GE(before, 4000) << "both files were read: about 4 MiB resident (sum " << sum << ")";

    m_pak.ReleaseFileData(a);
    const long after = ResidentKbOfMapping(a.m_data);
    // a.bin's data starts at byte 94 (8 head, 72 folder header, 8 sizes, 6 name bytes). Its first
    // page is shared with the head and its last with b.bin's record, so at least 2040 of its 2048
    // KB must leave.
    EXPECT_LE(after, before - 2040) << "the first file's whole pages left";
    EXPECT_GE(after, 2048) << "the second file's stayed";
    // The released range still reads back its bytes: releasing drops pages but leaves the data
    // reachable.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(a.m_data), a.m_dataSize), first);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.m_data), b.m_dataSize), second);

    // Data of no mapping of this pack is left alone.
    SQelPakFileFile stray;
    // Points into the string's own buffer, outside any mapping of the pack, so ReleaseFileData
    // must leave it untouched.
    stray.m_data = reinterpret_cast<const uint8_t*>(first.data());
    stray.m_dataSize = static_cast<uint32_t>(first.size());
    m_pak.ReleaseFileData(stray);
    // 12345 * 7 cast to char is the pattern written at that index.
    EXPECT_EQ(first[12345], static_cast<char>(12345 * 7));
}
