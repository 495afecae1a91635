// kestrup: unpacks the resource pack "TessavarSprites.pak" of the current folder
// (the game's program folder) into the game's patch pack "tessavar.001".

#include "kestrup/KestrupApp.h"
#include "kestrup/SamplePlanes.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <string>

namespace
{
// The decoder walks its sample planes by columns as well as by rows: on 4 KiB pages
// a large picture's column pass misses the address cache at nearly every step, and
// each fresh page of its mapped blocks costs a fault. The C library backs those
// blocks with huge pages only when asked before the program starts, so the first
// start asks and starts the program again (once: the setting then stands). Where
// huge pages are off, or the restart fails, the run simply goes on as it is.
void RestartWithHugePages(char** argv)
{
    const char* setting = "glibc.malloc.hugetlb=1";
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (tunables && std::strstr(tunables, "glibc.malloc.hugetlb"))
        return;
    const std::string value = tunables && *tunables ? std::string(tunables) + ":" + setting : setting;
    if (setenv("GLIBC_TUNABLES", value.c_str(), 1) != 0)
        return;
    execv("/proc/self/exe", argv);
    // Not restarted: the setting would only reach programs this one starts.
    if (tunables)
        setenv("GLIBC_TUNABLES", tunables, 1);
    else
        unsetenv("GLIBC_TUNABLES");
}
} // namespace

int main(int argc, char** argv)
{
    // It takes no arguments: whatever a user meant by one ("--help", a file name), a
    // run would replace tessavar.001 and delete the resource pack, so nothing is done.
    if (argc > 1)
    {
        std::fprintf(stderr,
                     "%s: unexpected argument '%s'\n"
                     "usage: kestrup\n"
                     "Run in the game's program folder, it unpacks the resource pack TessavarSprites.pak into\n"
                     "the patch pack tessavar.001, then deletes the resource pack and Tessavar.002. It takes no\n"
                     "arguments; KESTRUP_HEADLESS=1 writes plain log lines instead of a progress bar.\n",
                     argv[0], argv[1]);
        return 2;
    }
    RestartWithHugePages(argv);
    // Decoded pictures are large and short-lived, and converting threads free them
    // in turn: such blocks are mapped and unmapped on their own instead of staying
    // in a heap arena of the thread that freed them.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // The threads' heaps of small blocks grow and shrink by a few pages at each picture;
    // every shrink stops the other cores to drop the pages from their address caches.
    // They keep a few MiB instead.
    mallopt(M_TRIM_THRESHOLD, 8 << 20);
    mallopt(M_TOP_PAD, 1 << 20);
    // Two large pictures decode side by side, each taking planes of one size in turn.
    KeepDecoderSamplePlanes(2);
    CKestrupApp app;
    return app.InitInstance(SKestrupOptions());
}
