#include "core/PlayerFiles.h"

#include "core/Console.h"
#include "utility/source/QelPathResolve.h"

namespace
{
std::vector<SKeptPlayerFile> s_kept;
} // namespace

std::vector<SKeptPlayerFile> TakeKeptPlayerFiles()
{
    std::vector<SKeptPlayerFile> kept;
    kept.swap(s_kept);
    return kept;
}

std::string ReportUnreadPlayerFile(const char* what, const std::string& path, const std::string& why,
                                   const char* outcome)
{
    const std::string kept = KeepDamagedFile(path);
    if (!kept.empty())
        s_kept.push_back({GetPathName(path), GetPathName(kept)});
    if (!g_console)
        return kept;
    if (kept.empty())
        g_console->Printf("%s %s %s: %s", what, path.c_str(), why.c_str(), outcome);
    else
        g_console->Printf("%s %s %s: %s; the old file is kept as %s", what, path.c_str(), why.c_str(), outcome,
                          kept.c_str());
    return kept;
}

std::string ReportRefusedPlayerFile(const char* what, const std::string& path, EFileRefusal refusal,
                                    const char* outcome)
{
    if (refusal == EFileRefusal::Missing || refusal == EFileRefusal::None)
        return std::string();
    // Only a plain file too large to be the format's is the player's to keep; a pipe,
    // a device or a folder under the name is left where it is.
    if (refusal != EFileRefusal::Oversized && refusal != EFileRefusal::Unreadable)
    {
        if (g_console)
            g_console->Printf("%s %s %s: %s", what, path.c_str(), DescribeFileRefusal(refusal), outcome);
        return std::string();
    }
    return ReportUnreadPlayerFile(what, path, DescribeFileRefusal(refusal), outcome);
}
