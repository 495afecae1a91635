#pragma once
// The player's files that could not be read and were kept aside at start-up (settings,
// key map, records: core/PlayerFiles.h), said on screen once: a line each under the
// main menu's buttons while the main menu first shows, gone once the player leaves it.

#include <string>
#include <vector>

class CFont;

class CKeptFilesNotice
{
public:
    // The line's text, from the string table: the file, then its copy's name.
    static constexpr const char16_t* TEXT_KEPT_ASIDE = u"Files_KeptAside";

    // Once a frame in the front end: takes the files kept aside so far when the main
    // menu shows, and forgets the lines once it no longer does.
    void Update(bool onMainMenu);
    void Draw(CFont& font) const;

    const std::vector<std::u16string>& GetLines() const { return m_lines; }

private:
    std::vector<std::u16string> m_lines;
    bool m_shown = false;
};
