#include "core/app/SettingsStartup.h"

#include "core/DataFile.h"
#include "core/DataTree.h"
#include "core/LauncherDialog.h"
#include "core/PlayerFiles.h"
#include "core/ScriptedDialogView.h"
#include "core/Settings.h"
#include "core/SetupDialog.h"
#include "core/app/Application.h"
#include "platform/SdlDialogView.h"
#include "utility/source/QelShellPaths.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
const char* const SETTINGS_KIND = "The settings file";
const char* const DEFAULTS_STAND_IN = "the default settings stand in";

// The file's one block; null (the player told, a damaged file kept aside) when the file
// is no plain file of a settings file's size, or any of it does not parse: a block
// that breaks drops everything after it, and writing the rest back would lose it.
CDataTree* ReadSettingsFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    EFileRefusal refusal = EFileRefusal::None;
    if (!ReadPlainFile(path, SETTINGS_FILE_LIMIT, bytes, refusal))
    {
        ReportRefusedPlayerFile(SETTINGS_KIND, path, refusal, DEFAULTS_STAND_IN);
        return nullptr;
    }
    CDataNodeList nodes;
    uint32_t stoppedLine = 0;
    ParseDataBytes(bytes.data(), bytes.size(), nodes, DATA_DEPTH_LIMIT, &stoppedLine);
    if (stoppedLine != 0 || nodes.empty())
    {
        const std::string why =
            stoppedLine ? "does not parse from line " + std::to_string(stoppedLine) : std::string("holds no settings");
        ReportUnreadPlayerFile(SETTINGS_KIND, path, why, DEFAULTS_STAND_IN);
        return nullptr;
    }
    return static_cast<CDataTree*>(nodes.front().release());
}
} // namespace

CDataTree* LoadSettingsOrDefaults(const char* path, bool& launcherDue)
{
    if (CDataTree* settings = path ? ReadSettingsFile(path) : nullptr)
    {
        bool runOnce = false;
        if (!settings->GetBool("g_runonce", runOnce) || !runOnce)
            launcherDue = true;
        return settings;
    }
    launcherDue = true;
    return MakeDefaultSettings();
}

bool RunStartupDialogs(CDialogView& view, CDataTree*& settings)
{
    SLauncherRecord record{std::string("Tessavar ") + TESSAVAR_VERSION, TESSAVAR_UPDATE_PAGE};
    switch (ShowLauncherDialog(view, record, &OpenWithShell))
    {
    case LAUNCHER_START:
        return true;
    case LAUNCHER_SETTINGS:
        return ShowSetupDialog(view, settings);
    default:
        return false;
    }
}

CDialogView* MakeStartupDialogView()
{
    const char* script = std::getenv("TESSAVAR_DIALOGS");
    if (script)
        return new CScriptedDialogView(script);
    return new CSdlDialogView();
}
