/*
 * Maps a Windows-style path, with "\" or "/" and any letter case, onto the names actually present
 * on disk. NormaliseSeparators turns backslashes into slashes. ResolvePathNoCase then walks the
 * path one component at a time. A component that exists as written is kept; otherwise its folder
 * is scanned for a case-insensitive match, and after the first miss the rest is copied unchanged.
 * The folder-creation functions resolve each level first, so an existing folder under another case
 * is reused rather than made a second time.
 */
#include "utility/source/QelPathResolve.h"

#include <cerrno>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

std::string NormaliseSeparators(const std::string& path)
{
    std::string result(path);
    for (char& c : result)
        if (c == '\\')
            c = '/';
    return result;
}

std::string GetPathName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    // No slash gives the whole path back, and a trailing slash gives an empty name ("a/b/" gives
    // "").
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string LowerAscii(std::string text)
{
    // Only A to Z change, so bytes above 127 such as UTF-8 letters stay as they are.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

namespace
{
bool Exists(const std::string& path)
{
    struct stat info;
    // lstat does not follow links, so a link to nothing still counts as an existing name.
    return lstat(path.c_str(), &info) == 0;
}

// The entry of folder whose name equals name ignoring case, or empty.
std::string FindNoCase(const std::string& folder, const std::string& name)
{
    // An empty folder means the current one. With several case variants present, the first one
    // readdir reports wins.
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return std::string();
    std::string found;
    while (dirent* entry = readdir(dir))
    {
        if (strcasecmp(entry->d_name, name.c_str()) == 0)
        {
            found = entry->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}
} // namespace

std::string ResolvePathNoCase(const std::string& path)
{
    std::string normal = NormaliseSeparators(path);
    // A path that exists exactly as written costs a single lstat and no folder scans.
    if (normal.empty() || Exists(normal))
        return normal;

    // Walk component by component; "result" always names an existing folder (or "").
    std::string result;
    size_t at = 0;
    // The root is kept as "/" so that the first component is looked up in "/" rather than in the
    // current folder.
    if (normal[0] == '/')
    {
        result = "/";
        at = 1;
    }
    bool resolving = true;
    // The test is <= so that the text after the last slash is handled too. A trailing slash yields
    // an empty last part, which is kept.
    while (at <= normal.size())
    {
        size_t slash = normal.find('/', at);
        if (slash == std::string::npos)
            slash = normal.size();
        std::string part = normal.substr(at, slash - at);
        std::string folder = result;
        std::string candidate = folder + part;
        // Empty parts (from "//"), "." and ".." pass through untouched. An exact match is tried
        // before any scan, so it wins over a case variant.
        if (resolving && !part.empty() && part != "." && part != ".." && !Exists(candidate))
        {
            std::string match = FindNoCase(folder.empty() ? "." : folder, part);
            // Once a component is found nowhere, its folder cannot exist, so no later component is
            // scanned. Example: "Data\Saves\new.txt" with only "data/" on disk gives
            // "data/Saves/new.txt".
            if (match.empty())
                resolving = false;
            else
                candidate = folder + match;
        }
        result = candidate;
        // A slash is added only where one followed, so "a//b" keeps its double slash and "a" gets
        // none.
        if (slash < normal.size())
            result += '/';
        at = slash + 1;
    }
    return result;
}

namespace
{
bool MakeFolder(const std::string& path, mode_t mode)
{
    std::string resolved = ResolvePathNoCase(path);
    // Resolving keeps a trailing slash, which is removed here. A lone "/" is left as it is.
    while (resolved.size() > 1 && resolved.back() == '/')
        resolved.pop_back();
    struct stat info;
    // stat follows links, so a link to a folder counts as the folder. A plain file in the way
    // gives false.
    if (stat(resolved.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode);
    // EEXIST covers another process making the folder between the stat and the mkdir.
    return mkdir(resolved.c_str(), mode) == 0 || errno == EEXIST;
}
} // namespace

bool CreateFolderNoCase(const std::string& path)
{
    // The mode is further reduced by the process umask.
    return MakeFolder(path, 0755);
}

bool CreateFolderTreeNoCase(const std::string& path)
{
    std::string normal = NormaliseSeparators(path);
    if (normal.empty())
        return false;
    // Each level in turn from the first one below the root; a level that cannot be
    // made (a file in the way, no permission) ends the walk.
    for (size_t slash = normal.find('/', 1); slash != std::string::npos; slash = normal.find('/', slash + 1))
        if (!MakeFolder(normal.substr(0, slash), 0700))
            return false;
    // Each level was resolved again from the start, and a path ending in "/" is handled by the
    // trailing-slash stripping in MakeFolder.
    return MakeFolder(normal, 0700);
}
