/*
 * Runs one text-page file on screen. Build loads the pictures, wraps the string-table pages to the
 * text width and fixes how many lines fit. Show resets the typing position. Each Update then types
 * one step, completes the page at once on a press, or turns the page on a press once the page is
 * complete. Draw reads the same position (page, line, units typed and pilot-name progress) through
 * GetShownLines. Update and Draw index m_pages[m_page], so they expect Build to have given at
 * least one page.
 */
#include "presentation/textpages/TextPage.h"

#include "platform/AudioSystem.h"
#include "platform/Renderer.h"
#include "presentation/gui/GuiDraw.h"
#include "presentation/gui/GuiManager.h"
#include "presentation/gui/GuiText.h"

#include <algorithm>

namespace
{
// The conversation set's pieces after its eight frame pieces.
constexpr int CONVERSATION_BACKGROUND = GUI_PIECE_CONVERSATION + 8;
constexpr int CONVERSATION_FLASHY = GUI_PIECE_CONVERSATION + 9;
} // namespace

CTextPage::CTextPage(CGuiManager& gui) : m_gui(gui)
{
}

CTextPage::~CTextPage()
{
    ReleaseImages();
}

void CTextPage::ReleaseImages()
{
    // Entries without a texture (-1) are not handed to the renderer.
    for (const SImage& image : m_images)
        if (image.texture >= 0)
            m_gui.GetRenderer().ReleaseTexture(image.texture);
    m_images.clear();
}

bool CTextPage::Build(const STextPageFileDesc& desc, std::string& reason)
{
    // Everything from an earlier build goes first; after a failed build the picture list is empty
    // and the page list is cleared.
    ReleaseImages();
    m_pages.clear();
    for (const STextPageImageDesc& source : desc.images)
    {
        SImage image;
        image.id = source.id;
        image.alignLeft = source.alignLeft;
        // The first picture that fails also gives back every picture loaded before it.
        if (!m_gui.GetRenderer().LoadTexture(source.file.c_str(), false, 0, 0, TEXTURE_ALPHA, true, &image.texture,
                                             &image.width, &image.height))
        {
            reason = "picture " + std::to_string(source.id) + " \"" + source.file + "\" does not load";
            ReleaseImages();
            return false;
        }
        m_images.push_back(image);
    }
    m_fontIndex = desc.fontIndex;
    m_x = desc.x;
    m_y = desc.y;
    m_width = desc.width;
    m_imageHeight = desc.imageHeight;
    m_textHeight = desc.textHeight;
    const CFont& font = m_gui.GetFontOrSystem(m_fontIndex);
    const int step = font.GetGlyphHeight(u'W') + font.GetVerticalSpaceFixup();
    // One line is left for the line being typed, so with a text height of 100 and a step of 20
    // this gives 4 earlier lines, and GetShownLines draws 5 in all.
    m_visibleLines = step > 0 ? std::max(0, m_textHeight / step - 1) : 0;
    // Text wraps inside the two side borders.
    const int wrapWidth = m_width - 2 * m_gui.GetSkin().conversationBorderWidth;
    for (const STextPageSource& source : desc.pages)
    {
        SPage page;
        if (source.fromTable)
        {
            page.lines = WrapGuiText(source.text, font, wrapWidth);
            page.voice = source.voice;
        }
        else
            page.lines = source.lines;
        m_pages.push_back(std::move(page));
    }
    return true;
}

void CTextPage::Show(int handle, TextPageClosedCallback callback, uint32_t userValue)
{
    // A second Show while the page shows cannot restart it.
    if (m_showing)
        return;
    m_page = 0;
    m_line = 0;
    m_typed = 0;
    m_complete = false;
    m_image = -1;
    m_typingName = false;
    m_nameTyped = 0;
    m_handle = handle;
    m_callback = callback;
    m_userValue = userValue;
    m_showing = true;
}

const CTextPage::SImage* CTextPage::FindImage(int32_t id) const
{
    for (const SImage& image : m_images)
        if (image.id == id)
            return &image;
    return nullptr;
}

void CTextPage::ApplyImageTag(int32_t image)
{
    // An id the picture list lacks leaves the current picture as it is.
    if (image == -1)
        m_image = -1;
    else if (FindImage(image))
        m_image = image;
}

bool CTextPage::TakeTag()
{
    // Only the typing position is examined, so a tag takes effect when typing reaches it.
    const std::u16string& line = m_pages[m_page].lines[m_line];
    if (m_typed >= line.size())
        return false;
    size_t length = 0;
    int32_t image = 0;
    switch (FindTextPageTag(line.c_str() + m_typed, line.size() - m_typed, length, image))
    {
    case TEXT_PAGE_PILOT_TAG:
        m_typingName = true;
        m_nameTyped = 0;
        break;
    case TEXT_PAGE_IMAGE_TAG:
        ApplyImageTag(image);
        break;
    default:
        return false;
    }
    // After a pilot tag the position is already past it, and ShowLine shows the name growing
    // there.
    m_typed += length;
    return true;
}

void CTextPage::Step(const std::u16string& pilotName)
{
    for (;;)
    {
        const std::vector<std::u16string>& lines = m_pages[m_page].lines;
        // A page with no lines completes on its first step.
        if (m_line >= static_cast<int>(lines.size()))
        {
            m_complete = true;
            return;
        }
        if (m_typingName)
        {
            // Each step shows one more character of the name; the step after the last one clears
            // the flag and goes on to type from the line, so "Ann" takes 3 steps before the line
            // continues.
            if (m_nameTyped < pilotName.size())
            {
                ++m_nameTyped;
                return;
            }
            m_typingName = false;
        }
        if (TakeTag())
            continue;
        if (m_typed < lines[m_line].size())
        {
            ++m_typed;
            return;
        }
        // Moving to the next line costs no step, since the loop goes round instead of returning.
        ++m_line;
        m_typed = 0;
    }
}

void CTextPage::CompleteAtOnce()
{
    const std::vector<std::u16string>& lines = m_pages[m_page].lines;
    // Each remaining tag is applied in order, so the picture ends up as the last picture tag
    // leaves it.
    for (; m_line < static_cast<int>(lines.size()); ++m_line, m_typed = 0)
        while (m_typed < lines[m_line].size())
            if (!TakeTag())
                ++m_typed;
    // m_line now equals the line count; GetShownLines reads that as the last line typed in full.
    m_typed = 0;
    m_typingName = false;
    m_complete = true;
}

void CTextPage::Turn(uint32_t& keyTime, uint32_t now)
{
    // Whether this is the last page is decided before m_page moves on.
    const bool last = m_page + 1 >= static_cast<int>(m_pages.size());
    // The voice is stopped only after the last page; on other pages Update stops it when the next
    // page's voice starts.
    if (last && g_audio)
        g_audio->StopVoiceNow();
    keyTime = now;
    ++m_page;
    m_line = 0;
    m_typed = 0;
    m_complete = false;
    m_typingName = false;
    m_nameTyped = 0;
    if (!last)
        return;
    // The page index is reset and showing cleared before the callback, so a callback that calls
    // Show starts the file again.
    m_page = 0;
    m_showing = false;
    // The callback may show, load or free pages, this one too: nothing follows it.
    if (m_callback)
        m_callback(m_userValue, m_handle);
}

void CTextPage::Update(const STextPageInput& input, uint32_t& keyTime, const std::u16string& pilotName)
{
    if (!m_showing)
        return;
    const bool pressed = input.select || input.leftButton || input.rightButton;
    // The unsigned subtraction stays correct when the clock wraps; with keyTime 1000, a press at
    // 1500 is ignored and one at 1501 acts.
    const bool ready = input.now - keyTime > KEY_DELAY_MS;
    if (m_complete)
    {
        if (pressed && ready)
            Turn(keyTime, input.now);
        return;
    }
    const SPage& page = m_pages[m_page];
    // The voice starts while nothing of the page is typed yet, which is only the page's first
    // Update, since that Update always moves the position or completes the page.
    if (m_line == 0 && m_typed == 0 && !m_typingName && !page.voice.empty() && g_audio)
    {
        g_audio->StopVoiceNow();
        g_audio->PlayVoice(page.voice.c_str());
    }
    if (pressed && ready)
    {
        keyTime = input.now;
        // The press only completes the page; turning needs a later press past the delay.
        CompleteAtOnce();
    }
    else
        Step(pilotName);
}

const std::vector<std::u16string>& CTextPage::GetLines(int page) const
{
    // A page index out of range gives this shared empty list.
    static const std::vector<std::u16string> none;
    return page >= 0 && page < static_cast<int>(m_pages.size()) ? m_pages[page].lines : none;
}

std::u16string CTextPage::ShowLine(const std::u16string& line, size_t count, const std::u16string& pilotName) const
{
    std::u16string out;
    for (size_t i = 0; i < count && i < line.size();)
    {
        size_t length = 0;
        int32_t image = 0;
        // Image tags are dropped from the shown text and pilot tags become the name; "[2]Hi" with
        // count 5 shows "Hi".
        const ETextPageTag tag = FindTextPageTag(line.c_str() + i, line.size() - i, length, image);
        if (tag == TEXT_PAGE_PILOT_TAG)
            out += m_typingName && i + length == count ? pilotName.substr(0, m_nameTyped) : pilotName;
        else if (tag == TEXT_PAGE_NO_TAG)
        {
            out += line[i];
            length = 1;
        }
        i += length;
    }
    return out;
}

std::vector<std::u16string> CTextPage::GetShownLines(const std::u16string& pilotName) const
{
    std::vector<std::u16string> shown;
    if (!m_showing)
        return shown;
    const std::vector<std::u16string>& lines = m_pages[m_page].lines;
    if (lines.empty())
        return shown;
    const int last = static_cast<int>(lines.size()) - 1;
    const int current = std::min(m_line, last);
    // After completion m_line is past the last line, so the last line is shown in full.
    const size_t typed = m_line > last ? lines[last].size() : m_typed;
    for (int i = std::max(0, current - m_visibleLines); i < current; ++i)
        shown.push_back(ShowLine(lines[i], lines[i].size(), pilotName));
    shown.push_back(ShowLine(lines[current], typed, pilotName));
    return shown;
}

void CTextPage::Draw(float z, const std::u16string& pilotName) const
{
    if (!m_showing)
        return;
    const SGuiSkin& skin = m_gui.GetSkin();
    const int borderW = skin.conversationBorderWidth;
    const int borderH = skin.conversationBorderHeight;
    // The text box sits below the picture area.
    const int top = m_y + m_imageHeight;
    m_gui.DrawSkinPiece(SGuiRect{m_x + borderW, top + borderH, m_width, m_textHeight}, CONVERSATION_BACKGROUND,
                        GUI_COLOUR_WHITE, z, true, false);

    const CFont& font = m_gui.GetFontOrSystem(m_fontIndex);
    const int step = font.GetGlyphHeight(u'W') + font.GetVerticalSpaceFixup();
    int y = top + borderH;
    for (const std::u16string& line : GetShownLines(pilotName))
    {
        font.DrawTextWide(static_cast<float>(m_x + borderW), static_cast<float>(y), z, line.c_str(), GUI_COLOUR_WHITE);
        y += step;
    }

    if (const SImage* image = FindImage(m_image))
    {
        // A right-aligned picture ends 2 border widths short of m_x + m_width.
        const int x = image->alignLeft ? m_x : m_x + m_width - 2 * borderW - image->width;
        const float uvs[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        DrawGuiTexture(m_gui.GetRenderer(), image->texture, SGuiRect{x, m_y, image->width, image->height}, uvs,
                       GUI_COLOUR_WHITE, z, true, false);
    }

    const SGuiFramePieces pieces{GUI_PIECE_CONVERSATION + 0, GUI_PIECE_CONVERSATION + 1, GUI_PIECE_CONVERSATION + 2,
                                 GUI_PIECE_CONVERSATION + 3, GUI_PIECE_CONVERSATION + 4, GUI_PIECE_CONVERSATION + 5,
                                 GUI_PIECE_CONVERSATION + 6, GUI_PIECE_CONVERSATION + 7, CONVERSATION_BACKGROUND};
    m_gui.DrawFrame(SGuiRect{m_x, top, m_width + 2 * borderW, m_textHeight + 2 * borderH}, pieces, borderW, borderH,
                    GUI_COLOUR_WHITE, z, false, true, false);

    // The marker shows that a press will turn the page; it sits centred at the foot of the text
    // area.
    if (m_complete)
    {
        const int flashyW = skin.conversationFlashyWidth;
        const int flashyH = skin.conversationFlashyHeight;
        m_gui.DrawSkinPiece(
            SGuiRect{m_x + borderW + (m_width - flashyW) / 2, top + borderH + m_textHeight - flashyH, flashyW, flashyH},
            CONVERSATION_FLASHY, m_gui.GetHighlightColour(), z, true, false);
    }
}
