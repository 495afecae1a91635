/*
 * Recognises temporary files named as a target name followed by FILE_TEMP_SUFFIX and then
 * FILE_TEMP_UNIQUE_LENGTH ASCII letters or digits. Each such name in a folder is mapped back to
 * its target. The file is removed only when the caller's test claims that lower-cased target and
 * the entry is a regular file.
 */
#include "utility/source/QelTempFiles.h"

#include "utility/source/QelFile.h"
#include "utility/source/QelPathResolve.h"

#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// mkostemp's choice of characters, checked without the locale.
bool IsLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
} // namespace

bool IsTemporaryFileName(const char* name)
{
    if (!name)
        return false;
    const size_t length = std::strlen(name);
    const size_t suffix = std::strlen(FILE_TEMP_SUFFIX);
    // At least one character must precede the suffix, so the target name is never empty.
    if (length <= suffix + FILE_TEMP_UNIQUE_LENGTH)
        return false;
    const char* tail = name + length - FILE_TEMP_UNIQUE_LENGTH;
    if (std::strncmp(tail - suffix, FILE_TEMP_SUFFIX, suffix) != 0)
        return false;
    for (size_t i = 0; i < FILE_TEMP_UNIQUE_LENGTH; ++i)
        if (!IsLetterOrDigit(tail[i]))
            return false;
    return true;
}

std::string GetTemporaryFileTarget(const char* name)
{
    if (!IsTemporaryFileName(name))
        return std::string();
    // The target is what remains after the suffix and the unique part are cut off.
    return std::string(name, std::strlen(name) - std::strlen(FILE_TEMP_SUFFIX) - FILE_TEMP_UNIQUE_LENGTH);
}

size_t RemoveTemporaryFiles(const char* folder, const OwnFileTest& isOwnFile)
{
    // Without a folder name or a test, nothing is removed.
    if (!folder || !*folder || !isOwnFile)
        return 0;
    const std::string path = ResolvePathNoCase(folder);
    DIR* listing = opendir(path.c_str());
    if (!listing)
        return 0;
    // The prefix avoids a doubled slash when the resolved folder ends in "/".
    const std::string prefix = path.back() == '/' ? path : path + "/";
    size_t removed = 0;
    while (const dirent* entry = readdir(listing))
    {
        // Names that are not temporary give an empty target and are skipped. The test sees only
        // lower-case ASCII names.
        const std::string target = LowerAscii(GetTemporaryFileTarget(entry->d_name));
        if (target.empty() || !isOwnFile(target))
            continue;
        const std::string file = prefix + entry->d_name;
        struct stat info;
        // lstat is used so that links and other non-regular entries with such names are left
        // alone.
        if (lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && unlink(file.c_str()) == 0)
            ++removed;
    }
    closedir(listing);
    return removed;
}
