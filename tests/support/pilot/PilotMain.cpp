// tess_pilot: the game, played by the test pilot. It runs exactly as the game does
// (the same start-up, environment variables and main loop: TESSAVAR_HOME, _SEED,
// _FIXED_CLOCK, _TRACE, _FRAMES, ...), with the pilot's keys posted between frames.
// It starts a new game without the tutorial (the user folder must say that the first
// play is over), plays the campaign to its end with a save and a load in each zone,
// and leaves the game from the main menu.
//   tess_pilot [--difficulty N] [--load ZONE] [--keys FILE] [--log FILE] [--report FILE]
// --load starts from the save an earlier run made in that zone (its user folder);
// --keys writes every key it pressed as a TESSAVAR_SCRIPT; --log its decisions;
// --report the figures of each zone. The exit status is 0 when the campaign was won
// and the game ended in order.

#include "core/app/Application.h"
#include "tests/support/pilot/Pilot.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
void OnBetweenFrames(void* data, uint32_t nextFrame)
{
    static_cast<CPilot*>(data)->OnFrame(nextFrame);
}

std::FILE* OpenOutput(const char* path)
{
    std::FILE* file = std::fopen(path, "w");
    if (!file)
        std::fprintf(stderr, "tess_pilot: %s cannot be written\n", path);
    return file;
}
} // namespace

int main(int argc, char** argv)
{
    static CPilot pilot;
    if (!pilot.Init())
    {
        std::fprintf(stderr, "tess_pilot: a key has no code\n");
        return 2;
    }
    std::FILE* keys = nullptr;
    std::FILE* report = nullptr;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        if (std::strcmp(argv[i], "--difficulty") == 0)
            pilot.GetPlan().difficulty = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--load") == 0)
        {
            // Starts from the save of a zone (slot zone + 1) that an earlier run left.
            pilot.GetPlan().saveStep = PILOT_SAVE_LOAD;
            pilot.GetPlan().savedZone = std::atoi(argv[i + 1]);
        }
        else if (std::strcmp(argv[i], "--keys") == 0)
            keys = OpenOutput(argv[i + 1]);
        else if (std::strcmp(argv[i], "--log") == 0)
            pilot.GetPlan().log = OpenOutput(argv[i + 1]);
        else if (std::strcmp(argv[i], "--report") == 0)
            report = OpenOutput(argv[i + 1]);
        else
        {
            std::fprintf(stderr, "tess_pilot: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    pilot.GetKeys().SetRecord(keys);
    SetBetweenFramesHook(&OnBetweenFrames, &pilot);
    char* gameArguments[] = {argv[0], nullptr};
    const int status = TessavarMain(1, gameArguments);
    pilot.WriteReport(report ? report : stdout);
    for (std::FILE* file : {keys, report, pilot.GetPlan().log})
        if (file)
            std::fclose(file);
    return status == 0 && pilot.GetPlan().won ? 0 : 1;
}
