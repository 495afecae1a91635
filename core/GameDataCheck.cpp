/*
 * Finds the definition files on disk and in the mounted pack, reads each through the file layer,
 * and parses it with the data-tree parser to learn where reading stops. ListDefinitionFiles walks
 * the data folder, adds the pack entries that no loose file covers, drops font glyph tables and
 * sorts the names. CheckDefinitionFiles feeds each name to ReadDefinitionFile and then
 * FindDataTextBreak, giving at most one problem per file.
 */
#include "core/GameDataCheck.h"

#include "core/DataTreeParser.h"
#include "core/TextRoutines.h"
#include "core/Utf8Text.h"
#include "utility/source/QelFile.h"
#include "utility/source/QelPackArchive.h"
#include "utility/source/QelPathResolve.h"

#include <algorithm>
#include <dirent.h>
#include <set>
#include <strings.h>
#include <sys/stat.h>

namespace
{
const char* const DATA_FOLDER = "data";
const char* const GUI_FOLDER = "data/gui/";
const char* const DEFINITION_EXTENSIONS[] = {".txt", ".skin"};
// Deeper than any data folder goes; a folder link that leads back into itself ends here.
constexpr int FOLDER_DEPTH_LIMIT = 16;

// A case-insensitive suffix test. The name must be longer than the extension, so a file named just
// ".skin" is not taken.
bool HasDefinitionExtension(const std::string& name)
{
    for (const char* extension : DEFINITION_EXTENSIONS)
    {
        const size_t length = std::char_traits<char>::length(extension);
        if (name.size() > length && strcasecmp(name.c_str() + name.size() - length, extension) == 0)
            return true;
    }
    return false;
}

// stat follows links, so a folder link is walked too, and the depth limit ends a loop through one.
// Subfolders are entered only after closedir, so open listings do not pile up with depth. A folder
// that will not open adds nothing, and an entry that stat cannot read is judged by its extension.
void ListFolder(const std::string& folder, int depth, std::vector<std::string>& out)
{
    DIR* listing = depth <= FOLDER_DEPTH_LIMIT ? opendir(folder.c_str()) : nullptr;
    if (!listing)
        return;
    std::vector<std::string> folders;
    while (const dirent* entry = readdir(listing))
    {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = folder + "/" + name;
        struct stat info;
        if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            folders.push_back(path);
        else if (HasDefinitionExtension(name))
            out.push_back(path);
    }
    closedir(listing);
    for (const std::string& below : folders)
        ListFolder(below, depth + 1, out);
}

// "data/gui/<name>.txt" with "data/gui/<name>000.tga" or "data/gui/<name>.tga" beside it.
bool IsFontGlyphTable(const std::string& file)
{
    // The table must sit directly in data/gui/ (no further slash), end in .txt and keep a name
    // before that: "data/gui/small.txt" checks data/gui/small000.tga, then data/gui/small.tga.
    const size_t folder = std::char_traits<char>::length(GUI_FOLDER);
    if (file.size() <= folder + 4 || strncasecmp(file.c_str(), GUI_FOLDER, folder) != 0 ||
        file.find('/', folder) != std::string::npos || strcasecmp(file.c_str() + file.size() - 4, ".txt") != 0)
        return false;
    const std::string base = file.substr(0, file.size() - 4);
    return FileExists((base + "000.tga").c_str(), "") || FileExists((base + ".tga").c_str(), "");
}

// The file's bytes through the file layer, or the reason it gave none.
bool ReadDefinitionFile(const std::string& file, std::vector<uint8_t>& bytes, std::string& why)
{
    CQelFile in;
    if (!OpenFileByPath(in, file.c_str(), FILE_OPEN_READ))
    {
        const EFileRefusal refusal = in.GetRefusal();
        // A failed open with no refusal recorded still needs a reason.
        why = refusal == EFileRefusal::None ? std::string("cannot be read") : DescribeFileRefusal(refusal);
        return false;
    }
    bytes.resize(in.GetFileSize());
    uint32_t read = 0;
    const bool whole =
        bytes.empty() || (in.Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read) && read == bytes.size());
    in.Close();
    if (!whole)
        why = "cannot be read to its end";
    return whole;
}
} // namespace

bool FindDataTextBreak(const uint8_t* bytes, size_t size, SDataTextBreak& found)
{
    // The nodes are thrown away; only the parse state's stop line and stop position matter, and
    // both must be set for a break to count.
    const std::u16string text = DecodeDataText(bytes, size);
    SDataParseState state;
    CDataNodeList nodes;
    ParseDataText(text.c_str(), nodes, 0, state);
    if (state.stoppedLine == 0 || !state.stoppedAt)
        return false;
    // The block name is the token at the stop, cut at DATA_NAME_MAX characters.
    const size_t length = std::min<size_t>(TokenLengthW(state.stoppedAt), DATA_NAME_MAX);
    found.line = state.stoppedLine;
    found.block = Utf16ToUtf8(std::u16string(state.stoppedAt, length));
    return true;
}

std::vector<std::string> ListDefinitionFiles()
{
    std::vector<std::string> files;
    ListFolder(ResolvePathNoCase(DATA_FOLDER), 0, files);
    // Loose paths go into a lower-cased set, so a pack entry that differs only in case is hidden
    // by the loose file; insert's second member also drops a pack entry that repeats an earlier
    // one.
    std::set<std::string> loose;
    for (const std::string& file : files)
        loose.insert(LowerAscii(file));
    if (g_packArchive)
        g_packArchive->ForEachEntry([&](const SPackEntry& entry) {
            const std::string lower = LowerAscii(entry.name);
            // Pack entries count only under data/, compared lower-cased.
            if (lower.compare(0, 5, "data/") == 0 && HasDefinitionExtension(lower) && loose.insert(lower).second)
                files.push_back(entry.name);
        });
    // Glyph tables are dropped after the merge, so pack and loose tables are treated alike. The
    // sort is by bytes, so case affects the order.
    files.erase(std::remove_if(files.begin(), files.end(), &IsFontGlyphTable), files.end());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<SDataFileProblem> CheckDefinitionFiles()
{
    std::vector<SDataFileProblem> problems;
    for (const std::string& file : ListDefinitionFiles())
    {
        std::vector<uint8_t> bytes;
        std::string why;
        SDataTextBreak stop;
        if (!ReadDefinitionFile(file, bytes, why))
            problems.push_back({file, 0, why});
        else if (FindDataTextBreak(bytes.data(), bytes.size(), stop))
            problems.push_back(
                {file, stop.line, "block \"" + stop.block + "\" does not parse; it and everything after it are lost"});
    }
    return problems;
}
