/*
 * Checks how the headless and terminal views render what a worker sends: log text with its CR CR
 * LF breaks, progress range and position, the stage picture, fatal boxes and refused cancels. Each
 * view writes to two temporary files that stand for standard output and standard error. Each view
 * is destroyed at the end of its block before the files are read, so anything it writes on
 * teardown is included. ShowRun replays the messages of a short run that fails after one file.
 */
#include "kestrup/KestrupViews.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
std::string ReadAll(FILE* file)
{
    // Pending writes are flushed and the file is rewound before reading, so the whole file is
    // returned from its start, whatever the view left buffered.
    std::fflush(file);
    std::rewind(file);
    std::string text;
    char buffer[256];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        text.append(buffer, count);
    return text;
}

SKestrupMessage Message(SKestrupMessage::EKind kind, const std::string& text = "", uint32_t value = 0)
{
    SKestrupMessage message;
    message.m_kind = kind;
    message.m_text = text;
    message.m_value = value;
    // Only fatal boxes get a caption, and the views print it before the text, as "Fatal Error:
    // ...".
    if (kind == SKestrupMessage::FATAL_BOX)
        message.m_caption = "Fatal Error";
    return message;
}

// What the worker of a short failed run shows.
void ShowRun(IKestrupView& view)
{
    view.Show(Message(SKestrupMessage::PROGRESS_RANGE, "", 2));
    view.Show(Message(SKestrupMessage::LOG, "Found 2 files in pak file...\r\r\n"));
    view.Tick();
    view.Show(Message(SKestrupMessage::LOG, "Extracting file - 1/2 - "));
    view.Tick();
    view.Show(Message(SKestrupMessage::LOG, "ok!\r\r\n"));
    view.Show(Message(SKestrupMessage::PROGRESS_POSITION, "", 1));
    view.Show(Message(SKestrupMessage::PICTURE, "", 5));
    view.Tick();
    view.Show(Message(SKestrupMessage::FATAL_BOX, "Failed to create the output data file.\nPlease ensure"));
    view.ShowCancelRefused();
    view.Tick();
}
} // namespace

TEST(KestrupViews, LogBreaksBecomeNewlines)
{
    // Only the exact CR CR LF triple turns into a newline; a lone CR LF passes through untouched.
    EXPECT_EQ(ToTerminalText("a\r\r\nb\r\r\n\r\r\nc"), "a\nb\n\nc");
    EXPECT_EQ(ToTerminalText("no break\r\n"), "no break\r\n");
}

TEST(KestrupViews, HeadlessViewWritesPlainLinesAndBoxesOnStandardError)
{
    FILE* out = std::tmpfile();
    FILE* errors = std::tmpfile();
    {
        auto view = CreateHeadlessView(out, errors);
        ShowRun(*view);
    }
    EXPECT_EQ(ReadAll(out), "Found 2 files in pak file...\nExtracting file - 1/2 - ok!\n");
    std::string errorText = ReadAll(errors);
    // rfind with position 0 checks that the error text starts with the caption, the box text and a
    // newline.
    EXPECT_EQ(errorText.rfind("Fatal Error: Failed to create the output data file.\nPlease ensure\n", 0), 0u)
        << errorText;
    EXPECT_NE(errorText.find("cannot be cancelled"), std::string::npos);
    std::fclose(out);
    std::fclose(errors);
}

TEST(KestrupViews, TerminalViewKeepsTheLogAboveTheProgressBar)
{
    FILE* out = std::tmpfile();
    FILE* errors = std::tmpfile();
    {
        auto view = CreateTerminalView(out, errors);
        ShowRun(*view);
    }
    std::string text = ReadAll(out);
    // Complete log lines are printed whole, after the status line was cleared.
    EXPECT_EQ(text.rfind("Found 2 files in pak file...\n", 0), 0u) << text;
    // \r\033[K returns the cursor to the start of the line and erases it, so the status line is
    // cleared before the completed log line is printed.
    EXPECT_NE(text.find("\r\033[KExtracting file - 1/2 - ok!\n"), std::string::npos) << text;
    // The bar: half of the files done, stage 6 of the ten pictures.
    EXPECT_NE(text.find("[###############...............] 1/2  stage [######....]"), std::string::npos) << text;
    // A line in progress shows beside the bar until it is complete.
    EXPECT_NE(text.find("0/2  stage [..........] Extracting file - 1/2 - "), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 4), "\r\033[K"); // the status line is gone at the end
    EXPECT_NE(ReadAll(errors).find("Fatal Error: Failed to create the output data file."), std::string::npos);
    std::fclose(out);
    std::fclose(errors);
}

// No bar before the pack's files are counted, none after a failure or once the work
// has ended: a failed run's last line is never a bar, empty or not.
TEST(KestrupViews, TerminalViewShowsNoBarBeforeTheCountOrAfterTheEnd)
{
    FILE* out = std::tmpfile();
    FILE* errors = std::tmpfile();
    {
        auto view = CreateTerminalView(out, errors);
        view->Show(Message(SKestrupMessage::LOG, "Initializing...\r\r\n"));
        view->Tick();
        view->Show(Message(SKestrupMessage::ENABLE_OK));
        view->Show(Message(SKestrupMessage::FATAL_BOX, "Failed to open compressed data pak file!"));
        view->ShowCancelRefused();
        view->Tick();
    }
    // The failure came before any PROGRESS_RANGE, so only the completed log line reaches the
    // output, with no bar and no clearing sequence.
    EXPECT_EQ(ReadAll(out), "Initializing...\n");
    // Reopening with w+ truncates the same stream, so the second run is read without the first
    // run's text.
    out = std::freopen(nullptr, "w+", out);
    {
        auto view = CreateTerminalView(out, errors);
        view->Show(Message(SKestrupMessage::PROGRESS_RANGE, "", 2));
        view->Show(Message(SKestrupMessage::LOG, "Extracting file - 1/2 - "));
        view->Tick();
        view->Show(Message(SKestrupMessage::LOG, "failed! (a.jp2: not a picture)\r\r\n"));
        view->Show(Message(SKestrupMessage::ENABLE_OK));
        view->Tick();
        view->Show(Message(SKestrupMessage::LOG, "\r\r\nFile decompression failed.\r\r\n"));
        view->Tick();
    }
    const std::string text = ReadAll(out);
    EXPECT_NE(text.find("0/2  stage [..........] Extracting file - 1/2 - "), std::string::npos) << text;
    // After ENABLE_OK the remaining log lines are printed plainly, and the output ends with them,
    // not with a bar.
    const std::string end = "Extracting file - 1/2 - failed! (a.jp2: not a picture)\n\nFile decompression failed.\n";
    ASSERT_GE(text.size(), end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end) << text;
    std::fclose(out);
    std::fclose(errors);
}
