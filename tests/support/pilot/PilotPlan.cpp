/*
 * Compares and prints the snapshots of saved fields, and writes the plan's log lines, each
 * prefixed with its frame number and flushed at once.
 */
#include "tests/support/pilot/PilotPlan.h"

#include <algorithm>
#include <cstdarg>

bool SPilotSnapshot::operator==(const SPilotSnapshot& other) const
{
    for (int i = 0; i < 3; ++i)
        if (gems[i] != other.gems[i])
            return false;
    // A stored hull is read back as at least 1 (a slot without a ship holds 0).
    for (int i = 0; i < 5; ++i)
        if (std::max(hulls[i], 1) != std::max(other.hulls[i], 1))
            return false;
    // Every other field must match exactly, including the zone clock.
    return zone == other.zone && node == other.node && score == other.score && reached == other.reached &&
           beaten == other.beaten && zoneClock == other.zoneClock;
}

std::string SPilotSnapshot::Describe() const
{
    char text[256];
    // Text longer than the 256-byte buffer is cut off by snprintf.
    std::snprintf(text, sizeof text,
                  "zone %d node %d gems %d/%d/%d score %d hulls %d/%d/%d/%d/%d reached %d beaten %d clock %u", zone,
                  node, gems[0], gems[1], gems[2], score, hulls[0], hulls[1], hulls[2], hulls[3], hulls[4], reached,
                  beaten ? 1 : 0, zoneClock);
    return text;
}

void SPilotPlan::Log(uint32_t frame, const char* format, ...) const
{
    // A null log file makes every Log call do nothing.
    if (!log)
        return;
    std::fprintf(log, "%u: ", frame);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(log, format, arguments);
    va_end(arguments);
    std::fputc('\n', log);
    // Flushing after each line keeps the file complete up to the last call, even if the process
    // ends without closing it.
    std::fflush(log);
}
