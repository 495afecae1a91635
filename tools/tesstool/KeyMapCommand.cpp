// tesstool keymap: the player's key map ("keymap.dat") as the game reads it, and new
// ones for tests and seeds.

#include "frontend/options/KeyMap.h"
#include "platform/input/DikCodes.h"
#include "tools/tesstool/ToolCommand.h"
#include "tools/tesstool/ToolFiles.h"

#include <cstdio>
#include <cstdlib>

namespace
{
// One name per action slot, printed beside map.keys[i] in this order.
const char* const ACTION_NAMES[CControls::ACTION_COUNT] = {"fire group 1",     "fire group 2", "gravity beam",
                                                           "call the station", "thrust",       "reverse",
                                                           "turn left",        "turn right",   "confirm"};

// print FILE: what the game takes from the file on a machine without joysticks.
int Print(const std::string& path)
{
    SKeyMap map;
    std::string reason;
    // The read result decides the output. DefaultsWhole prints the reason first and makes the
    // command return 1; DefaultBindings puts the reason on the joystick line.
    const EKeyMapRead read = LoadKeyMapFile(path.c_str(), nullptr, map, &reason);
    if (read == EKeyMapRead::DefaultsWhole)
        std::printf("%s %s: the game uses the default key map\n", path.c_str(), reason.c_str());
    for (int i = 0; i < CControls::ACTION_COUNT; ++i)
    {
        const char* name = GetDikName(static_cast<uint8_t>(map.keys[i]));
        std::printf("%-16s %3d %s\n", ACTION_NAMES[i], static_cast<int>(map.keys[i]), name ? name : "(no name)");
    }
    // Each dead zone step is 5 percent, so a step of 4 prints 20%.
    std::printf("dead zone step   %d (%d%% of an axis's half range)\n", static_cast<int>(map.deadZoneStep),
                static_cast<int>(map.deadZoneStep) * 5);
    if (read == EKeyMapRead::DefaultBindings)
        std::printf("joystick         none here: the file %s\n", reason.c_str());
    else
        std::printf("joystick         none\n");
    return read == EKeyMapRead::DefaultsWhole ? 1 : 0;
}

// write OUT [CODE x 9]: the default key map, or one with the nine key codes given.
int Write(const std::vector<std::string>& args)
{
    SKeyMap map;
    // Eleven arguments are "write", OUT and nine codes, which are therefore args[2] to args[10].
    // With only two arguments, the default map is written.
    if (args.size() == 11)
    {
        for (int i = 0; i < CControls::ACTION_COUNT; ++i)
        {
            char* end = nullptr;
            // Base 0 also accepts hexadecimal such as 0x1C and octal with a leading 0. An empty
            // string, trailing characters or a value outside 0 to 255 is refused with status 2.
            const long code = std::strtol(args[static_cast<size_t>(i) + 2].c_str(), &end, 0);
            if (!end || *end || code < 0 || code > 255)
            {
                std::fprintf(stderr, "tesstool: '%s' is not a key code of 0 to 255\n",
                             args[static_cast<size_t>(i) + 2].c_str());
                return 2;
            }
            map.keys[i] = static_cast<int32_t>(code);
        }
    }
    if (!WriteToolFile(args[1], EncodeKeyMap(map)))
    {
        std::fprintf(stderr, "tesstool: cannot write %s\n", args[1].c_str());
        return 1;
    }
    return 0;
}

// Returns 2 for usage errors and bad codes. It returns 1 when Write cannot save, or when Print
// finds that the game would fall back to the whole default map.
int RunKeyMapCommand(const std::vector<std::string>& args)
{
    if (args.size() == 2 && args[0] == "print")
        return Print(args[1]);
    if ((args.size() == 2 || args.size() == 11) && args[0] == "write")
        return Write(args);
    std::fprintf(stderr, "usage: tesstool keymap print FILE\n"
                         "       tesstool keymap write OUT [CODE x 9]\n");
    return 2;
}

// Built during static initialisation with the command's name, usage text and handler.
CToolCommand s_keymap("keymap", "print FILE | write OUT [CODE x 9]", &RunKeyMapCommand);
} // namespace
