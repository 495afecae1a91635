#pragma once
// The program folder's definition files, checked as the game reads them. The data-tree
// grammar drops a block that does not parse and everything after it without a word,
// so a cut or garbled file would quietly lose the rest of its definitions: the game
// checks every one at start-up and does not run on a damaged one, and `tesstool check`
// says the same lines.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Where a definition file's text stops being read: the line, and the name of the block
// that does not parse there (empty for an anonymous one).
struct SDataTextBreak
{
    uint32_t line = 0;
    std::string block;
};

// False when the text parses to its end; else where it stops.
bool FindDataTextBreak(const uint8_t* bytes, size_t size, SDataTextBreak& found);

// The definition files of the program folder (the current folder) as the game finds
// them: every ".txt" and ".skin" below "data/" on the disk, then the entries of the
// mounted packs that no loose file hides. A bitmap font's glyph table ("data/gui/
// <name>.txt" beside its pages) is no data tree and is left out. Game paths, sorted.
std::vector<std::string> ListDefinitionFiles();

struct SDataFileProblem
{
    std::string file;
    uint32_t line = 0;
    std::string text;
};

// Every definition file that cannot be read, or does not parse to its end ("block
// "ASTEROID_DEFS" does not parse; it and everything after it are lost").
std::vector<SDataFileProblem> CheckDefinitionFiles();
