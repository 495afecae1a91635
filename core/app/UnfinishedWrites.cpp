/*
 * Removes the temporary files left by interrupted writes in the game's user folders under the
 * documents folder, pairing each folder with a predicate that names the files the game writes
 * there.
 */
#include "core/app/UnfinishedWrites.h"

#include "core/Settings.h"
#include "core/app/RendererStartup.h"
#include "frontend/options/Options.h"
#include "frontend/records/HallOfFame.h"
#include "frontend/saves/SaveSlots.h"
#include "utility/source/QelPathResolve.h"
#include "utility/source/QelShellPaths.h"
#include "utility/source/QelTempFiles.h"

#include <string>

namespace
{
bool IsSettingsFileName(const std::string& lowerName)
{
    return lowerName == LowerAscii(SETTINGS_FILE_NAME);
}

bool IsPlayerDataFileName(const std::string& lowerName)
{
    return lowerName == LowerAscii(COptions::KEY_MAP_FILE) || lowerName == LowerAscii(CHallOfFame::FILE_NAME);
}
} // namespace

size_t RemoveUnfinishedWrites()
{
    char documents[512];
    // Without a documents folder nothing is touched and 0 is reported.
    if (!GetDocumentsFolder(documents, sizeof(documents)))
        return 0;
    const std::string user = std::string(documents) + "/tessavar/";
    // Each predicate lowercases its constant, so a lowercased name matches whatever case the
    // constant is spelled in.
    return RemoveTemporaryFiles(user.c_str(), &IsSettingsFileName) +
           RemoveTemporaryFiles((user + "data/").c_str(), &IsPlayerDataFileName) +
           RemoveTemporaryFiles((user + "data/saves/").c_str(), &IsSlotFileName) +
           RemoveTemporaryFiles((user + "screengrabs/").c_str(), &IsScreenshotFileName);
}
