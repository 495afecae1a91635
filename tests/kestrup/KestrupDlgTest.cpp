/*
 * Runs the whole unpacking flow on a temporary folder: RunKestrup, or a CKestrupDlg driven by
 * hand, reads TessavarSprites.pak, converts its images and writes tessavar.001 through a ".part"
 * file, and on success removes the pack and the old patch Tessavar.002. The KestrupRun fixture
 * gives each test a CTempDir and a CRecordingView whose log and messages the tests check. The
 * failure tests check that the pack, any previous output and the old patch are still there and
 * that no ".part" file is left. CHoldingView stops the worker in its observer so that the buttons
 * can be tried while work is still running.
 */
#include "kestrup/KestrupDlg.h"
#include "presentation/sprites/SpriteTypes.h"
#include "tests/kestrup/KestrupFixtures.h"
#include "tests/support/TempDir.h"
#include "utility/source/QelMemoryTracker.h"
#include "utility/source/QelPackArchive.h"
#include "utility/source/QelSpriteFormat.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <map>
#include <thread>

namespace
{
// data/ { readme.txt, Ship.JP2, gfx/ { ship.spr, alpha.jp2 }, empty/ }
SPakSourceFolder SmallTree()
{
    // The empty folder adds no entry, so the pack holds four files: two in data and two in gfx.
    SPakSourceFolder gfx{"gfx",
                         {},
                         {{"ship.spr", SpriteBytes(MakeSpriteData(2, spritefile::kStorageJpeg2000))},
                          {"alpha.jp2", EncodeImage(MakePixels(9, 5, 2), 9, 5, true)}}};
    SPakSourceFolder empty{"empty", {}, {}};
    return SPakSourceFolder{
        "data",
        {gfx, empty},
        {{"readme.txt", "plain text"}, {"Ship.JP2", EncodeImage(MakePixels(7, 3, 1), 7, 3, false)}}};
}

// Entries of a pack file as the game finds them: name -> bytes.
std::map<std::string, std::string> ReadEntries(const std::string& path)
{
    std::map<std::string, std::string> entries;
    CPackArchive archive;
    // A pack that cannot be mounted gives an empty map, so size checks by callers then fail.
    if (!archive.MountMainPack(path.c_str()))
        return entries;
    archive.ForEachEntry([&](const SPackEntry& entry) {
        // An entry whose name comes again replaces the earlier bytes under that name.
        entries[entry.name] = std::string(reinterpret_cast<const char*>(entry.data), entry.size);
    });
    return entries;
}

// Lets files written by this process grow to at most bytes; writing more fails.
void LimitFileSize(rlim_t bytes)
{
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
    // process by that signal.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit;
    limit.rlim_cur = bytes;
    // Raising the hard limit as well would need privileges, so the limit lasts for the rest of the
    // process.
    limit.rlim_max = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

bool Exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

class KestrupRun : public testing::Test
{
protected:
    void WritePack(const SPakSourceFolder& root)
    {
        // The run looks for the pack under this exact name in the folder.
        ASSERT_TRUE(m_dir.WriteFile("TessavarSprites.pak", BuildPack(root)));
    }

    std::string Read(const std::string& name)
    {
        std::string bytes;
        EXPECT_TRUE(m_dir.ReadFile(name, bytes)) << name;
        return bytes;
    }

    // No temporary output is ever left behind.
    void ExpectNoLeftovers()
    {
        // Only the folder's top level is scanned.
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.GetPath()))
            EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
    }

    CTempDir m_dir;
    CRecordingView m_view;
};
} // namespace

TEST_F(KestrupRun, UnpacksEveryFileAndThenRemovesThePackAndTheOldPatch)
{
    WritePack(SmallTree());
    ASSERT_TRUE(m_dir.WriteFile("Tessavar.002", "old patch"));
    ASSERT_TRUE(m_dir.WriteFile("Tessavar.001", "old output in another letter case"));
    // Counting live blocks before and after the run shows whether it gave back each tracked block.
    const size_t tracked = GetMemoryTracker().GetLiveCount();
    ASSERT_EQ(RunKestrup(m_dir.GetPath(), m_view), 0) << m_view.GetLog();
    EXPECT_EQ(GetMemoryTracker().GetLiveCount(), tracked); // every tracked block was given back

    // Each log line ends with "\r\r\n"; the final line has an empty line before it.
    EXPECT_EQ(m_view.GetLog(), "Initializing...\r\r\n"
                               "Opening compressed pak file...\r\r\n"
                               "Found 4 files in pak file...\r\r\n"
                               "Extracting file - 1/4 - ok!\r\r\n"
                               "Extracting file - 2/4 - ok!\r\r\n"
                               "Extracting file - 3/4 - ok!\r\r\n"
                               "Extracting file - 4/4 - ok!\r\r\n"
                               "Removing old patch files...\r\r\n"
                               "\r\r\nFile decompression completed successfully.\r\r\n");
    EXPECT_FALSE(Exists(m_dir.Join("TessavarSprites.pak")));
    EXPECT_FALSE(Exists(m_dir.Join("Tessavar.002")));
    EXPECT_FALSE(Exists(m_dir.Join("tessavar.001"))); // the existing spelling was replaced, not doubled
    ExpectNoLeftovers();

    // Files first, then each subfolder; images under ".tga".
    std::string output = Read("Tessavar.001");
    std::map<std::string, std::string> entries = ReadEntries(m_dir.Join("Tessavar.001"));
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries["data/readme.txt"], "plain text");
    // The output begins with a 30-byte entry header, then the 15-character name of readme.txt.
    EXPECT_EQ(output.substr(30, 15), "data/readme.txt");
    // Ship.JP2 was encoded with false as its last argument and comes out at 3 bytes a pixel: 18 +
    // 7 * 3 * 3 = 81 bytes; alpha.jp2, encoded with true, takes 4 a pixel. In the output,
    // ship.spr's name comes after readme (30 + 15 + 10), Ship.tga (30 + 13 + 81) and its own
    // 30-byte header, at offset 209.
    EXPECT_EQ(entries["data/Ship.tga"].size(), 18u + 7 * 3 * 3);
    EXPECT_EQ(entries["data/gfx/alpha.tga"].size(), 18u + 9 * 5 * 4);
    SSpriteFileData sprite;
    const std::string& spr = entries["data/gfx/ship.spr"];
    ASSERT_TRUE(ParseSpriteFile(reinterpret_cast<const uint8_t*>(spr.data()), spr.size(), sprite));
    // Sprite pages stored as JPEG 2000 in the pack are rewritten as raw pages.
    EXPECT_EQ(sprite.pages[0].storage, spritefile::kStorageRaw);
    // Entries follow one another: header, name, data.
    EXPECT_EQ(output.find("data/gfx/ship.spr"), (30u + 15 + 10) + (30 + 13 + 18 + 63) + 30);

    // Progress: the bar ends at the count, the pictures climb to 9.
    auto positions = m_view.GetMessages(SKestrupMessage::PROGRESS_POSITION);
    ASSERT_FALSE(positions.empty());
    // The last progress position equals the four files found.
    EXPECT_EQ(positions.back().m_value, 4u);
    std::vector<uint32_t> pictures;
    for (const SKestrupMessage& message : m_view.GetMessages(SKestrupMessage::PICTURE))
        pictures.push_back(message.m_value);
    EXPECT_EQ(pictures, (std::vector<uint32_t>{2, 5, 7, 9}));
}

TEST_F(KestrupRun, AnOldPatchThatCannotBeRemovedFailsTheRunAndKeepsThePack)
{
    // A folder cannot be removed like a file: it stands for an old patch that stays.
    WritePack(SmallTree());
    // Writing a file inside makes Tessavar.002 a folder.
    ASSERT_TRUE(m_dir.WriteFile("Tessavar.002/locked", "x"));
    EXPECT_NE(RunKestrup(m_dir.GetPath(), m_view), 0);
    EXPECT_NE(m_view.GetLog().find("could not be removed"), std::string::npos) << m_view.GetLog();
    EXPECT_EQ(m_view.GetLog().find("completed successfully"), std::string::npos);
    EXPECT_TRUE(Exists(m_dir.Join("TessavarSprites.pak")));
    // The new output is already in place before the removal of the old patch fails, so it stays
    // even though the run fails.
    EXPECT_EQ(ReadEntries(m_dir.Join("Tessavar.001")).size(), 4u); // the new output stays in place
    ExpectNoLeftovers();
}

TEST_F(KestrupRun, EntryHeadersCarryOnlyTheFieldsTheGameReads)
{
    WritePack(SPakSourceFolder{"data", {}, {{"a.txt", "hi"}, {"b.bin", ""}}});
    ASSERT_EQ(RunKestrup(m_dir.GetPath(), m_view), 0);
    // "QUAR", then zeros but for the size at offset 18 and the name length at 26.
    auto header = [](uint8_t size, uint8_t nameLength) {
        // Every other byte of the 30-byte header stays zero.
        std::string bytes(30, '\0');
        bytes.replace(0, 4, "QUAR");
        bytes[18] = char(size);
        bytes[26] = char(nameLength);
        return bytes;
    };
    // Entries follow one another in pack order with nothing between them: a.txt has size 2 and the
    // 10-character name "data/a.txt"; b.bin has size 0 and no data bytes.
    EXPECT_EQ(Read("tessavar.001"), header(2, 10) + "data/a.txt" + "hi" + header(0, 10) + "data/b.bin");
}

TEST_F(KestrupRun, AnEmptyPackGivesAnEmptyOutput)
{
    WritePack(SPakSourceFolder{"data", {SPakSourceFolder{"empty", {}, {}}}, {}});
    ASSERT_EQ(RunKestrup(m_dir.GetPath(), m_view), 0) << m_view.GetLog();
    EXPECT_NE(m_view.GetLog().find("Found 0 files in pak file..."), std::string::npos);
    // An empty pack still gives an output file, with no bytes, and the pack is removed.
    EXPECT_EQ(Read("tessavar.001"), "");
    EXPECT_FALSE(Exists(m_dir.Join("TessavarSprites.pak")));
}

TEST_F(KestrupRun, AMissingOrMalformedPackEndsWithTheFatalMessage)
{
    ASSERT_TRUE(m_dir.WriteFile("Tessavar.002", "old patch"));
    for (bool present : {false, true})
    {
        CRecordingView view;
        if (present)
        {
            // The first 200 bytes of a valid pack make a truncated pack for the second round.
            ASSERT_TRUE(m_dir.WriteFile("TessavarSprites.pak", BuildPack(SmallTree()).substr(0, 200)));
        }
        // Both a missing and a malformed pack end with exit code 1.
        EXPECT_EQ(RunKestrup(m_dir.GetPath(), view), 1);
        // Said once, in the box: its fixed text, then the file and what is wrong with it.
        auto boxes = view.GetMessages(SKestrupMessage::FATAL_BOX);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].m_caption, "Fatal Error");
        const std::string cause = "Failed to open compressed data pak file! Installation Failed\nThe resource pack " +
                                  m_dir.Join("TessavarSprites.pak") + " ";
        // rfind with position 0 matches only at the start, so this checks that the box text begins
        // with the cause.
        EXPECT_EQ(boxes[0].m_text.rfind(cause, 0), 0u) << boxes[0].m_text;
        if (!present)
        {
            EXPECT_EQ(boxes[0].m_text, cause + "was not found.");
        }
        // The fatal text goes only to the box, not to the log.
        EXPECT_EQ(view.GetLog().find("pak file!"), std::string::npos) << view.GetLog();
        EXPECT_EQ(view.GetLog().find("Error:"), std::string::npos) << view.GetLog();
    }
    // Neither round touched the old patch, and the truncated pack of the second round is still
    // there.
    EXPECT_EQ(Read("Tessavar.002"), "old patch");
    EXPECT_TRUE(Exists(m_dir.Join("TessavarSprites.pak")));
    EXPECT_FALSE(Exists(m_dir.Join("tessavar.001")));
}

TEST_F(KestrupRun, AFailureHalfWayLeavesEverythingAsItWas)
{
    // The third file is a broken image: the run stops there.
    SPakSourceFolder root = SmallTree();
    // The gfx files become ship.spr, alpha.jp2, broken.jp2, after.txt; the swap gives broken.jp2,
    // alpha.jp2, ship.spr, after.txt. Root files come first, so broken.jp2 is file 3 of 6.
    root.m_subfolders[0].m_files.push_back({"broken.jp2", "definitely not JPEG-2000"});
    root.m_subfolders[0].m_files.push_back({"after.txt", "never reached"});
    std::swap(root.m_subfolders[0].m_files[0], root.m_subfolders[0].m_files[2]);
    WritePack(root);
    const std::string pack = Read("TessavarSprites.pak");
    ASSERT_TRUE(m_dir.WriteFile("tessavar.001", "previous output"));
    ASSERT_TRUE(m_dir.WriteFile("Tessavar.002", "old patch"));

    // With four threads later files may already be converting, yet none of them is logged after
    // the failure.
    EXPECT_EQ(RunKestrup(m_dir.GetPath(), m_view, 4), 1);
    const std::string log = m_view.GetLog();
    EXPECT_NE(log.find("Extracting file - 3/6 - failed! (broken.jp2: "), std::string::npos) << log;
    EXPECT_EQ(log.find("Extracting file - 4/6"), std::string::npos);
    EXPECT_NE(log.find("\r\r\nFile decompression failed - check installer is valid and there is enough free disk "
                       "space.\r\r\n"),
              std::string::npos);
    // The pack is unchanged byte for byte, and the previous output and old patch keep their
    // contents.
    EXPECT_EQ(Read("TessavarSprites.pak"), pack);
    EXPECT_EQ(Read("tessavar.001"), "previous output");
    EXPECT_EQ(Read("Tessavar.002"), "old patch");
    ExpectNoLeftovers();
}

TEST_F(KestrupRun, AFileThatCannotBeFinishedFailsTheRun)
{
    WritePack(SmallTree());
    // The finished output cannot take the place the run writes it to.
    ASSERT_TRUE(m_dir.WriteFile("tessavar.001.part/blocker", "x"));
    EXPECT_EQ(RunKestrup(m_dir.GetPath(), m_view), 1);
    EXPECT_NE(m_view.GetLog().find("File decompression failed"), std::string::npos);
    EXPECT_TRUE(Exists(m_dir.Join("TessavarSprites.pak")));
    EXPECT_FALSE(Exists(m_dir.Join("tessavar.001")));
}

TEST_F(KestrupRun, ADiskThatFillsUpHalfWayKeepsThePack)
{
    SPakSourceFolder root{"data", {}, {}};
    for (int i = 0; i < 20; ++i)
        root.m_files.push_back({"file" + std::to_string(i) + ".bin", std::string(4096, char('a' + i))});
    WritePack(root);
    ASSERT_TRUE(m_dir.WriteFile("tessavar.001", "previous output"));
    const std::string folder = m_dir.GetPath();
    // In a child process the files it writes may not grow beyond 20000 bytes.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits with 7 only when RunKestrup returns 1, so success (8) or a crash fails the
    // expectation; the limit applies only inside the child.
    EXPECT_EXIT(
        {
            LimitFileSize(20000);
            CRecordingView view;
            std::exit(RunKestrup(folder, view) == 1 ? 7 : 8);
        },
        testing::ExitedWithCode(7), "");
    // The parent, free of the limit, checks the folder the child left.
    EXPECT_EQ(Read("tessavar.001"), "previous output");
    EXPECT_TRUE(Exists(m_dir.Join("TessavarSprites.pak")));
    ExpectNoLeftovers();
}

namespace
{
// Holds the worker inside its second file until the user has pressed Cancel.
class CHoldingView : public CRecordingView
{
public:
    void Hold(CKestrupDlg& dialog)
    {
        // The observer runs on the worker thread for each message; only the line that opens the
        // second of four files blocks it.
        dialog.SetWorkerObserver([this](const SKestrupMessage& message) {
            if (message.m_text != "Extracting file - 2/4 - ")
                return;
            std::unique_lock<std::mutex> hold(m_holdLock);
            m_workerHeld = true;
            m_changed.notify_all();
            // The worker stays blocked until ShowCancelRefused sets m_release.
            m_changed.wait(hold, [&] { return m_release; });
        });
    }

    void WaitUntilHeld()
    {
        std::unique_lock<std::mutex> hold(m_holdLock);
        m_changed.wait(hold, [&] { return m_workerHeld; });
    }

    // A refused Cancel is what lets the held worker go on.
    void ShowCancelRefused() override
    {
        // The refusal is recorded before the worker is released.
        CRecordingView::ShowCancelRefused();
        std::lock_guard<std::mutex> hold(m_holdLock);
        m_release = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_holdLock;
    std::condition_variable m_changed;
    bool m_workerHeld = false;
    bool m_release = false;
};
} // namespace

TEST_F(KestrupRun, CancelAndOkAreRefusedWhileTheWorkerRuns)
{
    WritePack(SmallTree());
    SKestrupOptions options;
    options.m_folder = m_dir.GetPath();
    CHoldingView view;
    CKestrupDlg dialog(view, options);
    view.Hold(dialog);
    ASSERT_TRUE(dialog.OnInitDialog());
    // From here the worker is known to be inside its second file, so both buttons are tried while
    // it runs.
    view.WaitUntilHeld();
    // Neither button waits for the worker, and neither closes the dialog.
    EXPECT_FALSE(dialog.OnCancel());
    EXPECT_FALSE(dialog.OnOK());
    EXPECT_FALSE(dialog.IsFinished());

    // Cancel from the running dialog is refused with a notice; the work goes on to the end.
    std::atomic<bool> cancel{true};
    // The cancel flag is already set, so RunModal's refusal releases the held worker and the run
    // then ends normally with 0.
    EXPECT_EQ(dialog.RunModal(&cancel), 0);
    EXPECT_EQ(view.m_cancelRefused, 1);
    EXPECT_NE(view.GetLog().find("File decompression completed successfully."), std::string::npos);
    EXPECT_FALSE(Exists(m_dir.Join("TessavarSprites.pak")));
    // The same call that was refused while the worker ran now returns true.
    EXPECT_TRUE(dialog.OnCancel()); // once finished, the dialog may close
}

TEST_F(KestrupRun, ParallelConversionWritesTheSameFileAsOneThread)
{
    SPakSourceFolder root{"data", {}, {}};
    for (int i = 0; i < 24; ++i)
    {
        // Sides run 8, 13, ... 123 and heights are three more; even i get true as the last
        // argument. Sprites follow i = 0, 6, 12 and 18 with formats 0 to 3, so the pack holds 28
        // files.
        uint32_t side = 8 + uint32_t(i) * 5;
        root.m_files.push_back({"img" + std::to_string(i) + ".jp2",
                                EncodeImage(MakePixels(side, side + 3, uint8_t(i)), side, side + 3, i % 2 == 0)});
        if (i % 6 == 0)
            root.m_files.push_back(
                {"spr" + std::to_string(i) + ".spr", SpriteBytes(MakeSpriteData(i % 5, spritefile::kStorageJpeg2000))});
    }
    const std::string pack = BuildPack(root);
    std::string outputs[2];
    const int threads[2] = {1, 6};
    for (int run = 0; run < 2; ++run)
    {
        // The pack is written again for each run because a successful run removes it.
        ASSERT_TRUE(m_dir.WriteFile("TessavarSprites.pak", pack));
        CRecordingView view;
        ASSERT_EQ(RunKestrup(m_dir.GetPath(), view, threads[run]), 0) << view.GetLog();
        outputs[run] = Read("tessavar.001");
    }
    EXPECT_FALSE(outputs[0].empty());
    // One thread and six threads must give byte-identical output.
    EXPECT_TRUE(outputs[0] == outputs[1]);
}

TEST_F(KestrupRun, TheGameLoadsTheConvertedSpritesAsItLoadsTheOriginals)
{
    std::map<std::string, std::string> sources;
    SPakSourceFolder root{"data", {}, {}};
    // One sprite for each format, each stored as JPEG 2000.
    for (int32_t format = 0; format < spritefile::kFormatCount; ++format)
    {
        std::string name = "format" + std::to_string(format) + ".spr";
        sources[name] = SpriteBytes(MakeSpriteData(format, spritefile::kStorageJpeg2000));
        root.m_files.push_back({name, sources[name]});
    }
    WritePack(root);
    ASSERT_EQ(RunKestrup(m_dir.GetPath(), m_view), 0) << m_view.GetLog();

    CPackArchive archive;
    ASSERT_TRUE(archive.MountMainPack(m_dir.Join("tessavar.001").c_str()));
    for (const auto& [name, bytes] : sources)
    {
        SCOPED_TRACE(name);
        // Looked up as game code names it: backslashes, any case.
        const SPackEntry* entry = archive.FindPackEntry(("DATA\\" + name).c_str());
        ASSERT_NE(entry, nullptr);
        SSpriteFile converted;
        SSpriteFile original;
        std::string error;
        ASSERT_TRUE(converted.Read(entry->data, entry->size, error)) << error;
        ASSERT_TRUE(original.Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error)) << error;
        ASSERT_EQ(converted.m_pages.size(), original.m_pages.size());
        for (size_t p = 0; p < original.m_pages.size(); ++p)
            EXPECT_EQ(converted.m_pages[p].m_pixels, original.m_pages[p].m_pixels);
        ASSERT_EQ(converted.m_frames.size(), original.m_frames.size());
        for (size_t f = 0; f < original.m_frames.size(); ++f)
        {
            EXPECT_EQ(converted.m_frames[f].m_rightU, original.m_frames[f].m_rightU);
            EXPECT_EQ(converted.m_frames[f].m_bottomV, original.m_frames[f].m_bottomV);
        }
    }
}

TEST_F(KestrupRun, AnOutputThatCannotBeCreatedEndsWithTheFatalMessage)
{
    WritePack(SmallTree());
    SKestrupOptions options;
    options.m_folder = m_dir.GetPath();
    // The folders on this path do not exist, so the ".part" file cannot be created.
    options.m_outputName = "missing/folders/tessavar.001";
    CKestrupDlg dialog(m_view, options);
    ASSERT_TRUE(dialog.OnInitDialog());
    // No cancel flag is passed; the run fails with 1.
    EXPECT_EQ(dialog.RunModal(nullptr), 1);
    EXPECT_EQ(m_view.GetLog().find("output data file"), std::string::npos) << m_view.GetLog();
    auto boxes = m_view.GetMessages(SKestrupMessage::FATAL_BOX);
    ASSERT_EQ(boxes.size(), 1u);
    // The box names the ".part" path, the file the run tried to create.
    EXPECT_EQ(boxes[0].m_text.rfind("Failed to create the output data file.\nPlease ensure you have at least 120MB "
                                    "free disk space\nand try installing Tessavar again\nThe output file " +
                                        m_dir.Join("missing/folders/tessavar.001.part") + " could not be created",
                                    0),
              0u)
        << boxes[0].m_text;
    EXPECT_TRUE(Exists(m_dir.Join("TessavarSprites.pak")));
    // After the fatal error the OK button is enabled again.
    EXPECT_FALSE(m_view.GetMessages(SKestrupMessage::ENABLE_OK).empty());
}
