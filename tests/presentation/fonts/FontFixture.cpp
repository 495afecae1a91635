/*
 * Writes hand-made bitmap fonts, made of white TGA pages and a text table, into a temporary folder
 * that is the current directory for the test's lifetime. It also gives each test a recording
 * renderer to load them with. WriteTinyFont combines WritePage and WriteTable. LoadTiny builds a
 * renderer only if none exists, then writes, loads and clears the records, so a test's checks
 * begin from an empty record.
 */
#include "tests/presentation/fonts/FontFixture.h"

#include "platform/Tga.h"

#include <vector>

// The first line is the record count, nine, matching the nine records that follow. A count that
// disagrees with the records makes a table fail to load.
const char* const TINY_FONT_TABLE = "9\n"
                                    "65 0 4 0 6 8 7\n"
                                    "32 0 0 0 3 8 4\n"
                                    "66 0 11 0 5 8 6\n"
                                    "49 0 17 0 4 8 5\n"
                                    "1 0 22 0 4 8 5\n"
                                    "161 0 30 0 2 8 3\n"
                                    "160 0 27 0 2 8 3\n"
                                    "200 1 0 0 8 8 9\n"
                                    "65 0 40 0 1 1 1\n";

// m_current is built from m_dir's path, so m_dir must stay declared before m_current for the
// folder to exist when it becomes current.
CFontFolder::CFontFolder() : m_current(m_dir.GetPath())
{
}

void CFontFolder::WritePage(const std::string& file, int width, int height)
{
    // Four bytes a pixel, all 255: white and fully opaque, so any glyph drawn from the page has
    // full coverage.
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4, 255);
    std::vector<uint8_t> bytes = EncodeTga32(width, height, pixels.data());
    m_dir.WriteFile("data/gui/" + file, std::string(bytes.begin(), bytes.end()));
}

void CFontFolder::WriteTable(const std::string& name, const std::string& text)
{
    m_dir.WriteFile("data/gui/" + name + ".txt", text);
}

void CFontFolder::WriteTinyFont(const std::string& name)
{
    WritePage(name + "000.tga", 64, 16);
    WritePage(name + "001.tga", 16, 16);
    WriteTable(name, TINY_FONT_TABLE);
}

void CFontTest::MakeRenderer(int width, bool colourIsArgb)
{
    // The font is released while the renderer it was loaded with still exists, before that
    // renderer is replaced.
    m_font.Release();
    m_renderer = std::make_unique<CVertexRecordingRenderer>(colourIsArgb, width);
}

void CFontTest::LoadTiny()
{
    if (!m_renderer)
        MakeRenderer();
    m_folder.WriteTinyFont();
    ASSERT_TRUE(m_font.Load(*m_renderer, "tiny", 2, 0, 3));
    // Load's own activity is cleared so that tests count only the draws they make themselves.
    m_renderer->ClearRecords();
}
