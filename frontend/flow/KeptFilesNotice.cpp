/*
 * Turns the player files kept aside at start-up into centred lines of text under the main menu.
 * Update, called each frame, drains TakeKeptPlayerFiles into m_lines only while the main menu
 * shows, formatting each line from the keyed text with the file and its copy's name. Once lines
 * have been held, leaving the main menu clears them; Draw stacks whatever lines remain.
 */
#include "frontend/flow/KeptFilesNotice.h"

#include "core/PlayerFiles.h"
#include "core/WString.h"
#include "core/WideFormat.h"
#include "frontend/layouts/ScreenLayout.h"
#include "presentation/fonts/Font.h"

namespace
{
// Under the last of the main menu's buttons, one line under the other.
constexpr float NOTICE_FIRST_Y = 426.0f;
constexpr float NOTICE_LINE_STEP = 12.0f;
constexpr uint32_t NOTICE_COLOUR = 0xFFFFFFFF;

std::u16string WidenFileName(const std::string& text)
{
    // Widens one char to one code unit each, with no decoding.
    return std::u16string(text.begin(), text.end());
}
} // namespace

void CKeptFilesNotice::Update(bool onMainMenu)
{
    if (!onMainMenu)
    {
        if (m_shown)
            m_lines.clear();
        return;
    }
    m_shown = m_shown || !m_lines.empty();
    for (const SKeptPlayerFile& kept : TakeKeptPlayerFiles())
    {
        CWString line;
        FormatWide(line, LookUpKeyedText(TEXT_KEPT_ASIDE).c_str(), WidenFileName(kept.file).c_str(),
                   WidenFileName(kept.keptAs).c_str());
        m_lines.push_back(line.GetText());
        m_shown = true;
    }
}

void CKeptFilesNotice::Draw(CFont& font) const
{
    float y = NOTICE_FIRST_Y;
    // Lines go down from y = 426 in steps of 12: the second at 438, the third at 450.
    for (const std::u16string& line : m_lines)
    {
        const float width = static_cast<float>(font.MeasureTextWide(line.c_str()));
        font.DrawDataTextWide(320.0f - width / 2.0f, y, 0.0f, line.c_str(), NOTICE_COLOUR);
        y += NOTICE_LINE_STEP;
    }
}
