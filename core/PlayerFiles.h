#pragma once
// What the game says when one of the player's own files (settings, key map, records)
// cannot be read and its defaults stand in: the file is moved aside first, so the
// defaults written later never destroy what the player had, and the console says
// where it went.

#include "utility/source/QelPlainFile.h"

#include <string>
#include <vector>

// `what` names the file's kind ("The key map"), `why` follows the path ("is too
// short"), `outcome` what the game does instead ("the defaults stand in"). A missing
// file is no fault and says nothing. The name the file was kept under, or empty.
std::string ReportUnreadPlayerFile(const char* what, const std::string& path, const std::string& why,
                                   const char* outcome);

// The same for a refusal of the file layer (a pipe, a device, an oversized file...).
std::string ReportRefusedPlayerFile(const char* what, const std::string& path, EFileRefusal refusal,
                                    const char* outcome);

// A file kept aside by the reports above, by its name and its copy's ("records.bin",
// "records.bin.damaged.2"), without their folder.
struct SKeptPlayerFile
{
    std::string file;
    std::string keptAs;
};
// The files kept aside since the last call: the front end says each on screen once.
std::vector<SKeptPlayerFile> TakeKeptPlayerFiles();
