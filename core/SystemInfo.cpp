/*
 * Collects facts about the machine into an SSystemFacts and writes them to the console as a
 * fixed-form report with operating system, hardware, memory and multimedia sections.
 * GatherSystemFacts fills the structure from uname, /etc/os-release, the CPU affinity, sysconf,
 * sysinfo and /proc/meminfo, together with GetCpuInfo and GetTicksPerSecond. LogSystemFacts only
 * formats what it is given, so it can also print a structure filled elsewhere;
 * LogSystemInformation gathers and then logs.
 */
#include "core/SystemInfo.h"

#include "core/Console.h"

#include <cinttypes>
#include <fstream>
#include <sched.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace
{
// Printed for keyboard types 1 to 7 in this order, each line already indented for the report; type
// 0, which GatherSystemFacts always sets, matches none of them.
const char* const KEYBOARD_NAMES[] = {
    "        IBM PC/XT (83 key) or compatible",
    "        Olivetti \"ICO\" (102 key)",
    "        IBM PC/AT (84 key) or compatible",
    "        IBM enhanced (101/102 key) or compatible",
    "        Nokia 1050 and similar",
    "        Nokia 9140 and similar",
    "        Japanese keyboard",
};

// A value in kB from /proc/meminfo, in bytes; 0 when absent.
uint64_t ReadMemInfo(const char* key)
{
    // Each line reads as a name with its colon, then a number; getline then discards the rest,
    // such as " kB". Example: "MemAvailable:  8000000 kB" matches the key "MemAvailable" and gives
    // 8192000000 bytes. A missing file or key gives 0.
    std::ifstream in("/proc/meminfo");
    std::string name;
    uint64_t kilobytes = 0;
    std::string unit;
    while (in >> name >> kilobytes)
    {
        std::getline(in, unit);
        // Comparing all but the last character, and requiring that character to be ':', matches
        // only the exact name, not a longer one that begins with the key.
        if (name.size() > 1 && name.compare(0, name.size() - 1, key) == 0 && name.back() == ':')
            return kilobytes * 1024u;
    }
    return 0;
}

std::string ReadPrettyOsName()
{
    // Only the first PRETTY_NAME line counts; a value wrapped in matching single or double quotes
    // loses them, an unquoted one is kept as it is, and a missing file or key gives an empty
    // string.
    std::ifstream in("/etc/os-release");
    std::string line;
    const std::string key = "PRETTY_NAME=";
    while (std::getline(in, line))
    {
        if (line.compare(0, key.size(), key) != 0)
            continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return std::string();
}
} // namespace

int GetDirectXVersion()
{
    // Always 0, which the report prints as 0x0000.
    return 0;
}

SSystemFacts GatherSystemFacts()
{
    SSystemFacts facts;

    // Windows named its family, service pack and product type here; this system's
    // counterparts are the kernel and the distribution.
    utsname names{};
    // The line holds the kernel's name, its release and the machine type; it is left out if uname
    // fails.
    if (uname(&names) == 0)
        facts.osLines.push_back(std::string("    ") + names.sysname + " " + names.release + " " + names.machine);
    std::string pretty = ReadPrettyOsName();
    if (!pretty.empty())
        facts.osLines.push_back("    " + pretty);
    if (facts.osLines.empty())
        facts.osLines.push_back("    Some OS I don't know about");

    // No keyboard type can be asked for here.
    facts.keyboardType = 0;

    // A failed or zero count is reported as one CPU.
    long online = sysconf(_SC_NPROCESSORS_ONLN);
    facts.cpuCount = online > 0 ? static_cast<int>(online) : 1;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
    {
        // Only the first 64 CPUs fit the mask; a process allowed CPUs 0 to 3 gets 0xF. If the
        // affinity call fails, no bit is set.
        for (int cpu = 0; cpu < 64; ++cpu)
        {
            if (CPU_ISSET(cpu, &set))
                facts.activeCpuMask |= uint64_t(1) << cpu;
        }
    }

    facts.cpu = GetCpuInfo();
    GetTicksPerSecond(facts.ticksPerSecond);

    long page = sysconf(_SC_PAGESIZE);
    // A failed query falls back to 4096 bytes.
    facts.pageSize = page > 0 ? static_cast<uint64_t>(page) : 4096u;
    facts.allocationGranularity = facts.pageSize; // mappings are placed at page granularity

    // Physical memory and swap (the page file's counterpart) from sysinfo; "virtual"
    // is the commit limit and what of it is not yet committed.
    struct sysinfo info
    {
    };
    if (sysinfo(&info) == 0)
    {
        // sysinfo counts in units of mem_unit bytes; a zero unit is read as 1 so the sizes are not
        // zeroed.
        uint64_t unit = info.mem_unit ? info.mem_unit : 1u;
        facts.totalPhysical = static_cast<uint64_t>(info.totalram) * unit;
        facts.availablePhysical = static_cast<uint64_t>(info.freeram) * unit;
        facts.totalPagefile = static_cast<uint64_t>(info.totalswap) * unit;
        facts.availablePagefile = static_cast<uint64_t>(info.freeswap) * unit;
    }
    // When the kernel reports MemAvailable, which counts reclaimable memory too, it replaces
    // sysinfo's free figure.
    uint64_t available = ReadMemInfo("MemAvailable");
    if (available)
        facts.availablePhysical = available;
    uint64_t commitLimit = ReadMemInfo("CommitLimit");
    uint64_t committed = ReadMemInfo("Committed_AS");
    facts.totalVirtual = commitLimit;
    // Committed memory can exceed the limit, so the difference is clamped at 0 instead of
    // wrapping: a 10 GB limit with 12 GB committed shows 0 available.
    facts.availableVirtual = commitLimit > committed ? commitLimit - committed : 0;

    facts.directXVersion = GetDirectXVersion();
    return facts;
}

void LogSystemFacts(const SSystemFacts& facts, CConsole& console)
{
    const char* dashes = "---------------------------------------------------------------------------";
    console.Printf("%s", dashes);
    console.Printf("Operating System Information :");
    for (const std::string& line : facts.osLines)
        console.Printf("%s", line.c_str());
    console.Printf("%s", "");
    console.Printf("Core hardware configuration :");

    console.Printf("    Keyboard :");
    // Only types 1 to 7 index the table, shifted down by one to start at 0.
    if (facts.keyboardType >= 1 && facts.keyboardType <= 7)
        console.Printf("%s", KEYBOARD_NAMES[facts.keyboardType - 1]);
    else
        console.Printf("        Unknown keyboard type");

    const SCpuInfo& cpu = facts.cpu;
    console.Printf("    CPU :");
    console.Printf("        Number of CPUs = %d", facts.cpuCount);
    // At least four hex digits are printed; a wider mask prints in full, so 0xF shows as 0x000f.
    console.Printf("        Active CPU mask = 0x%04" PRIx64, facts.activeCpuMask);
    switch (cpu.vendorClass)
    {
    case ECpuVendor::Intel:
        console.Printf("        Manufacturer - Intel");
        break;
    case ECpuVendor::Amd:
        console.Printf("        Manufacturer - AMD");
        break;
    case ECpuVendor::Other:
        console.Printf("        Manufacturer - Other");
        break;
    }
    console.Printf("        CPU Ident = %s", cpu.vendor);
    console.Printf("        CPU Features - ");
    // The features print in this fixed order, each only when the CPU has it.
    const struct
    {
        bool present;
        const char* line;
    } features[] = {
        {cpu.fpu, "            FPU"},
        {cpu.tsc, "            TSC"},
        {cpu.cmov, "            CMOV"},
        {cpu.mmx, "            MMX"},
        {cpu.sse, "            SSE"},
        {cpu.sse2, "            SSE2"},
        {cpu.threeDNow, "            3DNow!"},
        {cpu.extended3DNow, "            Extended 3DNow!"},
        {cpu.amdExtendedMmx, "            AMD Extended MMX"},
    };
    for (const auto& feature : features)
    {
        if (feature.present)
            console.Printf("%s", feature.line);
    }
    // Ticks per second divided by a million: 3000000000 ticks give 3000, a figure in MHz.
    console.Printf("        Approximate clock speed = %" PRIu64, facts.ticksPerSecond / 1000000u);

    // Sizes are 64-bit: a machine with more than 2 GB must not read as negative.
    console.Printf("    Memory :");
    console.Printf("        Page size = %" PRIu64, facts.pageSize);
    console.Printf("        Allocation granularity = %" PRIu64, facts.allocationGranularity);
    console.Printf("        Total physical memory = %" PRIu64 ", available = %" PRIu64, facts.totalPhysical,
                   facts.availablePhysical);
    console.Printf("        Total pagefile size = %" PRIu64 ", available = %" PRIu64, facts.totalPagefile,
                   facts.availablePagefile);
    console.Printf("        Total virtual memory = %" PRIu64 ", available = %" PRIu64, facts.totalVirtual,
                   facts.availableVirtual);

    console.Printf("Multimedia :");
    console.Printf("    DirectX Version = 0x%04x", static_cast<unsigned>(facts.directXVersion));
    console.Printf("%s", dashes);
}

void LogSystemInformation(CConsole& console)
{
    LogSystemFacts(GatherSystemFacts(), console);
}
