// Bitmap fonts: every glyph table of data/gui/ read as a font reads it, against the
// sizes of its pages; and every font a skin names must be there.

#include "core/DataFile.h"
#include "core/FileBytes.h"
#include "platform/Tga.h"
#include "presentation/fonts/Font.h"
#include "tools/tesstool/DataCheck.h"

#include <cstdio>
#include <strings.h>

namespace
{
const char* const GUI_FOLDER = "data/gui/";

// The page images of a font, as the font looks them up: numbered from 000 until one
// is missing, else the one named after the font alone.
std::vector<std::string> FindPages(const std::string& name)
{
    std::vector<std::string> pages;
    // Pages are probed from 000 upward, and the first missing number ends the run, so a gap hides
    // every later page; at most 000 to 999 are tried.
    for (int i = 0; i < 1000; ++i)
    {
        char number[8];
        std::snprintf(number, sizeof(number), "%03d", i);
        std::string path = GUI_FOLDER + name + number + ".tga";
        std::vector<uint8_t> bytes;
        if (!ReadTgaFileBytes(path.c_str(), bytes))
            break;
        pages.push_back(path);
    }
    std::vector<uint8_t> bytes;
    // The unnumbered name is tried only when not even page 000 exists; an empty result means the
    // name has no font pages.
    if (pages.empty() && ReadTgaFileBytes((GUI_FOLDER + name + ".tga").c_str(), bytes))
        pages.push_back(GUI_FOLDER + name + ".tga");
    return pages;
}

std::string FontName(const std::string& file)
{
    // Drops the folder and the last four characters, taken as the extension: "data/gui/small.txt"
    // gives "small". Without a slash, rfind gives npos and slash + 1 wraps to 0, so the whole name
    // minus four characters is kept.
    size_t slash = file.rfind('/');
    return file.substr(slash + 1, file.size() - slash - 1 - 4);
}

void CheckFont(CDataCheckReport& report, const std::string& file)
{
    report.NoteChecked(file);
    std::vector<SFontPage> pages;
    for (const std::string& path : FindPages(FontName(file)))
    {
        STgaImage image;
        // One unreadable page ends the check before the glyph table is read, since the glyphs are
        // built against the page sizes.
        if (!LoadTga(path.c_str(), image))
        {
            report.Add(path, 0, "font page does not read as a TGA image");
            return;
        }
        // Each page carries its size and the reciprocal of each side; e.g. a 256-pixel-wide page
        // gives 1/256.
        pages.push_back(
            SFontPage{image.width, image.height, -1, 1.0f / float(image.width), 1.0f / float(image.height)});
    }
    std::vector<uint8_t> bytes;
    std::vector<SFontRange> ranges;
    std::string reason;
    if (!ReadFileBytes(file.c_str(), bytes))
        report.Add(file, 0, "cannot be read");
    else if (!BuildFontGlyphs(bytes.data(), bytes.size(), pages, ranges, reason))
        report.Add(file, 0, "glyph table: " + reason);
    else if (ranges.empty())
        report.Add(file, 0, "glyph table without a glyph");
}

void CheckSkinFonts(CDataCheckReport& report, const std::string& skin)
{
    CDataTree* tree = nullptr;
    if (!LoadDataTree(skin.c_str(), &tree))
    {
        report.Add(skin, 0, "cannot be read as a data tree");
        return;
    }
    report.NoteChecked(skin);
    // Only these five keys name fonts; an absent key is skipped, not reported.
    for (const char* key : {"systemfont", "font0", "font1", "font2", "font3"})
    {
        char name[256];
        if (!tree->GetString(key, name, sizeof(name)))
            continue;
        std::vector<uint8_t> bytes;
        // Here a named font only needs its glyph table data/gui/NAME.txt to exist; its pages are
        // not looked for.
        if (!ReadFileBytes((GUI_FOLDER + std::string(name) + ".txt").c_str(), bytes))
            report.Add(skin, 0, std::string(key) + " names the font \"" + name + "\", which has no glyph table");
    }
    FreeDataNode(&tree);
}

void CheckFonts(CDataCheckReport& report)
{
    for (const std::string& file : ListDataFiles(".txt"))
        if (IsFontGlyphTable(file))
            CheckFont(report, file);
    for (const std::string& skin : ListDataFiles(".skin"))
        CheckSkinFonts(report, skin);
}

CDataChecker s_fonts("fonts", &CheckFonts);
} // namespace

// A glyph table is a .txt file directly in data/gui/, not in a subfolder, with more than four
// characters after the folder and at least one page image. The page probe reads files, so it runs
// last and only when the cheaper tests pass.
bool IsFontGlyphTable(const std::string& file)
{
    const size_t folder = std::string(GUI_FOLDER).size();
    return file.size() > folder + 4 && strncasecmp(file.c_str(), GUI_FOLDER, folder) == 0 &&
           file.find('/', folder) == std::string::npos && !FindPages(FontName(file)).empty();
}
