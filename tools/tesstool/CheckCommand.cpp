// tesstool check: every registered checker over one data folder.

#include "core/DefinitionProblems.h"
#include "core/FileBytes.h"
#include "platform/sound/WaveFile.h"
#include "tools/tesstool/DataCheck.h"
#include "tools/tesstool/ToolCommand.h"
#include "utility/source/QelShellPaths.h"
#include "world/game/WorldTypes.h"
#include "world/objects/ObjectFactory.h"
#include "ships/ShipObjectTypes.h"

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace
{
std::vector<const CDataChecker*>& Checkers()
{
    // A function-local static, so checkers built during static initialisation in other files find
    // the list constructed, whatever the order in which those files initialise.
    static std::vector<const CDataChecker*> s_checkers;
    return s_checkers;
}

bool IsFolder(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Recurses into subfolders, building the game-relative path alongside the disk path. The extension
// is matched at the end of the name, ignoring case, and the name must be longer than it, so a file
// named only ".txt" is skipped. A folder that cannot be opened is silently skipped.
void ListFolder(const std::string& folder, const std::string& gamePath, const char* extension,
                std::vector<std::string>& out)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    size_t extensionLength = std::char_traits<char>::length(extension);
    while (dirent* entry = readdir(dir))
    {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        std::string path = folder + "/" + name;
        if (IsFolder(path))
            ListFolder(path, gamePath + "/" + name, extension, out);
        else if (name.size() > extensionLength &&
                 strcasecmp(name.c_str() + name.size() - extensionLength, extension) == 0)
            out.push_back(gamePath + "/" + name);
    }
    closedir(dir);
}

// The program folder: the one given, or the parent of a folder named "data".
bool EnterProgramFolder(const std::string& given)
{
    std::string folder = given;
    // Trailing slashes are stripped, but a lone "/" is kept.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (!IsFolder(folder + "/data") && IsFolder(folder))
    {
        size_t slash = folder.rfind('/');
        std::string base = slash == std::string::npos ? folder : folder.substr(slash + 1);
        // For example, "game/data/" becomes "game", "data" becomes "." and "/data" becomes "/". A
        // folder that already holds a "data" subfolder is kept as given.
        if (strcasecmp(base.c_str(), "data") == 0)
            folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : folder.substr(0, slash));
    }
    // The folder is made current because ListDataFiles lists the relative path "data".
    return IsFolder(folder + "/data") && SetCurrentFolder(folder.c_str());
}

int RunCheckCommand(const std::vector<std::string>& args)
{
    if (args.size() != 1)
    {
        std::fprintf(stderr, "usage: tesstool check DATAFOLDER\n");
        return 2;
    }
    if (!EnterProgramFolder(args[0]))
    {
        std::fprintf(stderr, "tesstool check: %s holds no data folder\n", args[0].c_str());
        return 1;
    }
    // The readers of level sections and object types, as the game registers them.
    RegisterWorldObjectTypes();
    RegisterShipObjectTypes();
    CDataCheckReport report;
    // The object types are registered above first, since the checkers load sections through those
    // readers.
    for (const CDataChecker* checker : CDataChecker::GetAll())
        checker->m_check(report);
    for (const std::string& line : report.GetLines())
        std::printf("%s\n", line.c_str());
    std::printf("%zu files checked, %zu problems\n", report.CountChecked(), report.CountProblems());
    // Returns 1 if any checker reported anything.
    return report.CountProblems() == 0 ? 0 : 1;
}

CToolCommand s_check("check", "DATAFOLDER   (loads every definition file through the game's readers)",
                     &RunCheckCommand);
} // namespace

// Each problem becomes one "file:line: text" report line.
void CDataCheckReport::Add(const std::string& file, const CDefinitionProblems& problems)
{
    for (const SDefinitionProblem& problem : problems.GetAll())
        Add(file, problem.line, problem.text);
}

void CDataCheckReport::Add(const std::string& file, uint32_t line, const std::string& text)
{
    m_lines.push_back(file + ":" + std::to_string(line) + ": " + text);
}

CDataChecker::CDataChecker(const char* name, DataCheckFunction check) : m_name(name), m_check(check)
{
    // Adds this object to the list, which keeps only the pointer, so a checker must live for as
    // long as the list is used; the static checkers do.
    Checkers().push_back(this);
}

const std::vector<const CDataChecker*>& CDataChecker::GetAll()
{
    return Checkers();
}

void CheckSoundFile(CDataCheckReport& report, const std::string& file, uint32_t line, const std::string& sound)
{
    // An empty name means no sound and is not reported.
    if (sound.empty())
        return;
    std::vector<uint8_t> bytes;
    SWaveData wave;
    const char* reason = nullptr;
    // A file that cannot be read and one that is not a playable WAV get different messages.
    if (!ReadFileBytes(sound.c_str(), bytes))
        report.Add(file, line, "the sound \"" + sound + "\" cannot be read");
    else if (!ParseWave(bytes.data(), bytes.size(), wave, &reason))
        report.Add(file, line, "the sound \"" + sound + "\" is no WAV file the game plays: " + (reason ? reason : "?"));
}

std::string MakeReportName(std::string path)
{
    // Backslashes become forward slashes, so report names take one form.
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::vector<std::string> ListDataFiles(const char* extension)
{
    std::vector<std::string> files;
    ListFolder("data", "data", extension, files);
    // Sorted so that the check order and output do not depend on the order readdir returns
    // entries.
    std::sort(files.begin(), files.end());
    return files;
}
