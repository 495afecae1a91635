// Zone definition files ("data\game1.txt") as the game reads them at start-up: the
// bytes are the file, which a zone manager loads through the file layer. Zones that
// read get the node state of a new game made in each, and that game's zone block must
// read back and write again to the same bytes. Whatever the counts, indices, names and
// nodes hold, nothing may crash, hang or leak.

#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzWorld.h"
#include "utility/source/QelMemoryFile.h"
#include "world/game/Game.h"
#include "world/zones/ZoneManager.h"

#include <string>

namespace
{
CGame& GetFuzzGame()
{
    static CGame* game = CreateFuzzGame();
    return *game;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    GetFuzzGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = WriteFuzzFile("game1.txt", data, size);
    if (path.empty())
        return 0;
    CZoneManager zones(GetFuzzGame());
    if (!zones.Load(path.c_str()))
        return 0;
    for (int32_t z = 0; z < zones.GetZoneCount(); ++z)
    {
        zones.SetCurrentZone(z);
        zones.InitNodeState();
    }
    zones.SetCurrentZone(0);
    CQelMemoryFile written;
    if (!zones.SaveState(written, 0, 0))
        __builtin_trap();
    CQelMemoryFile again(written.GetBytes());
    CQelMemoryFile rewritten;
    if (!zones.LoadState(again) || !zones.SaveState(rewritten, 0, 0) || rewritten.GetBytes() != written.GetBytes())
        __builtin_trap();
    return 0;
}
