#pragma once
// The temporary files of the file layer's writes (QelFile.h) that a killed program
// left behind: a write cut short leaves its new contents beside the file it was to
// replace, under a name no one reads again.

#include <cstddef>
#include <functional>
#include <string>

// Whether a file name is one the file layer writes under: a name, FILE_TEMP_SUFFIX,
// then FILE_TEMP_UNIQUE_LENGTH ASCII letters or digits, nothing after.
bool IsTemporaryFileName(const char* name);
// The name of the file a temporary name was written for ("keymap.dat" of
// "keymap.dat.tmpA1b2C3"); empty for any other name.
std::string GetTemporaryFileTarget(const char* name);

// Whether a file of the folder is one of the program's own: it is given the name
// converted to lower case.
using OwnFileTest = std::function<bool(const std::string& lowerName)>;

// Removes the regular files of the folder (found in any letter case; not its
// subfolders) whose names are temporary names of the program's own files: a file of
// the user's that happens to have such a name stays, and so does anything that is not
// a plain file (a link included). The number removed.
size_t RemoveTemporaryFiles(const char* folder, const OwnFileTest& isOwnFile);
