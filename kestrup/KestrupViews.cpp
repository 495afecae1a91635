/*
 * Turns the dialog's messages into terminal output. A headless view prints only log text and fatal
 * boxes. A terminal view keeps one redrawn status line below the scrolling log, and IsHeadlessRun
 * picks between the two. In the terminal view, Show only records state and Tick draws, so a burst
 * of messages costs at most one redraw per tick.
 */
#include "kestrup/KestrupViews.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

// Collapses each "\r\r\n" into "\n" and copies every other character as it is, a lone "\r\n"
// included; for example "a\r\r\nb" becomes "a\nb".
std::string ToTerminalText(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text.compare(i, 3, "\r\r\n") == 0)
        {
            out += '\n';
            // Skips the two characters after the first; the loop's ++i skips the third.
            i += 2;
        }
        else
            out += text[i];
    }
    return out;
}

// Headless when KESTRUP_HEADLESS is set to anything but an empty string or "0", or when stdout is
// not a terminal.
bool IsHeadlessRun()
{
    const char* headless = std::getenv("KESTRUP_HEADLESS");
    if (headless && *headless && std::strcmp(headless, "0") != 0)
        return true;
    return !isatty(STDOUT_FILENO);
}

namespace
{
void ShowBox(FILE* errors, const SKestrupMessage& message)
{
    std::fprintf(errors, "%s: %s\n", message.m_caption.c_str(), ToTerminalText(message.m_text).c_str());
    std::fflush(errors);
}

const char* kCancelRefused = "The resources are being unpacked and this cannot be cancelled; please wait.\n";

class CHeadlessView : public IKestrupView
{
public:
    CHeadlessView(FILE* out, FILE* errors) : m_out(out), m_errors(errors) {}

    // Progress, picture and OK messages print nothing here.
    void Show(const SKestrupMessage& message) override
    {
        if (message.m_kind == SKestrupMessage::LOG)
        {
            std::fputs(ToTerminalText(message.m_text).c_str(), m_out);
            std::fflush(m_out);
        }
        else if (message.m_kind == SKestrupMessage::FATAL_BOX)
            ShowBox(m_errors, message);
    }

    void ShowCancelRefused() override { std::fputs(kCancelRefused, m_errors); }

private:
    FILE* m_out;
    FILE* m_errors;
};

// Log lines scroll above one status line that is redrawn in place:
//   [##########..........]  12/40  stage [####......]
// It shows only while files are being unpacked: none before the pack's files are
// counted, and none once the work has ended or failed, so a failure is never followed
// by a bar.
class CTerminalView : public IKestrupView
{
public:
    CTerminalView(FILE* out, FILE* errors) : m_out(out), m_errors(errors) {}
    // A line of log text still without its newline is printed, ended with one, and the bar is
    // erased, so the terminal is left on a fresh line.
    ~CTerminalView() override
    {
        Flush();
        ClearStatus();
        std::fflush(m_out);
    }

    void Show(const SKestrupMessage& message) override
    {
        switch (message.m_kind)
        {
        case SKestrupMessage::LOG:
            m_pending += ToTerminalText(message.m_text);
            PrintCompleteLines();
            break;
        case SKestrupMessage::PROGRESS_RANGE:
            m_range = message.m_value;
            break;
        case SKestrupMessage::PROGRESS_POSITION:
            m_position = message.m_value;
            break;
        case SKestrupMessage::PICTURE:
            m_picture = static_cast<int>(message.m_value);
            break;
        case SKestrupMessage::FATAL_BOX:
            ClearStatus();
            std::fflush(m_out);
            ShowBox(m_errors, message);
            // Once ended, the bar is never drawn again, so nothing follows the error box.
            m_ended = true;
            break;
        case SKestrupMessage::ENABLE_OK:
            // The work has ended: what follows is its last words, without a bar.
            ClearStatus();
            m_ended = true;
            break;
        case SKestrupMessage::COMMAND_OK:
            break;
        }
        // Any message, even one this view ignores, asks for a redraw at the next tick.
        m_dirty = true;
    }

    void ShowCancelRefused() override
    {
        ClearStatus();
        std::fputs(kCancelRefused, m_errors);
        m_dirty = true;
    }

    void Tick() override
    {
        if (!m_dirty)
            return;
        // No bar until the worker has posted a nonzero range.
        if (m_range > 0 && !m_ended)
            DrawStatus();
        m_dirty = false;
    }

private:
    // Writes everything up to the last newline and keeps the rest in m_pending; DrawStatus prints
    // that rest after the bar.
    void PrintCompleteLines()
    {
        size_t end = m_pending.rfind('\n');
        if (end == std::string::npos)
            return;
        ClearStatus();
        std::fwrite(m_pending.data(), 1, end + 1, m_out);
        m_pending.erase(0, end + 1);
    }

    void Flush()
    {
        if (m_pending.empty())
            return;
        ClearStatus();
        std::fputs(m_pending.c_str(), m_out);
        std::fputc('\n', m_out);
        m_pending.clear();
    }

    // Carriage return, then erase to the end of the line: the bar's line is blanked so the next
    // output starts at its first column.
    void ClearStatus()
    {
        if (m_statusShown)
            std::fputs("\r\033[K", m_out);
        m_statusShown = false;
    }

    void DrawStatus()
    {
        const int width = 30;
        // The multiplication runs in 64 bits so large counts cannot overflow; for example, 12 of
        // 40 gives 12 * 30 / 40 = 9 '#' marks.
        int filled = m_range ? static_cast<int>(uint64_t(m_position) * width / m_range) : 0;
        std::string bar(static_cast<size_t>(filled), '#');
        bar.resize(width, '.');
        // Picture -1 gives no marks, picture 0 gives one, and picture 9 fills all ten.
        std::string stage(static_cast<size_t>(m_picture + 1), '#');
        stage.resize(10, '.');
        ClearStatus();
        std::fprintf(m_out, "[%s] %u/%u  stage [%s] %s", bar.c_str(), m_position, m_range, stage.c_str(),
                     m_pending.c_str());
        std::fflush(m_out);
        m_statusShown = true;
    }

    FILE* m_out;
    FILE* m_errors;
    std::string m_pending; // log text of a line not yet complete
    uint32_t m_range = 0;
    uint32_t m_position = 0;
    int m_picture = -1;
    bool m_statusShown = false;
    bool m_dirty = true;
    bool m_ended = false;
};
} // namespace

std::unique_ptr<IKestrupView> CreateTerminalView(FILE* out, FILE* errors)
{
    return std::make_unique<CTerminalView>(out, errors);
}

std::unique_ptr<IKestrupView> CreateHeadlessView(FILE* out, FILE* errors)
{
    return std::make_unique<CHeadlessView>(out, errors);
}
