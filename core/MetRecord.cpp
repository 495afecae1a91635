/*
 * Keeps one process-wide record, reached through GetRecord, of the first time each key is noted.
 * StartMetRecord resets it through StopMetRecord and may open the output file. SetMetFrame sets
 * the stamp that later notes carry. NoteMet adds a key to the set and writes a line only on its
 * first insertion.
 */
#include "core/MetRecord.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace
{
struct SMetRecord
{
    bool on = false;
    std::FILE* file = nullptr;
    std::set<std::string> met;
    uint32_t frame = 0;
    uint32_t timeMs = 0;
};

SMetRecord& GetRecord()
{
    // Built on first use and shared by every function here.
    static SMetRecord record;
    return record;
}
} // namespace

bool StartMetRecord(const char* path)
{
    // A second start closes the earlier file and forgets every key met so far.
    StopMetRecord();
    SMetRecord& record = GetRecord();
    // A null or empty path keeps the record in memory only.
    if (path && *path)
    {
        record.file = std::fopen(path, "w");
        if (!record.file)
            return false;
    }
    record.on = true;
    return true;
}

bool StartMetRecordFromEnvironment()
{
    const char* path = std::getenv("TESSAVAR_MET");
    // No variable, or an empty one, counts as success without starting the record.
    return !path || !*path || StartMetRecord(path);
}

void StopMetRecord()
{
    SMetRecord& record = GetRecord();
    if (record.file)
        std::fclose(record.file);
    record.file = nullptr;
    record.met.clear();
    record.on = false;
    record.frame = 0;
    record.timeMs = 0;
}

bool IsMetRecordOn()
{
    return GetRecord().on;
}

void SetMetFrame(uint32_t frame, uint32_t timeMs)
{
    GetRecord().frame = frame;
    GetRecord().timeMs = timeMs;
}

void NoteMet(const char* key)
{
    SMetRecord& record = GetRecord();
    // A key already in the set is skipped, since insert's second member is then false.
    if (!record.on || !key || !*key || !record.met.insert(key).second)
        return;
    if (record.file)
    {
        // Flushed at once: a run that ends badly still shows how far it came.
        std::fprintf(record.file, "%s frame %u time %u\n", key, record.frame, record.timeMs);
        std::fflush(record.file);
    }
}

void NoteMetNumbered(const char* prefix, int number)
{
    // Checked before the string is built, so an off record allocates nothing.
    if (!GetRecord().on || !prefix)
        return;
    NoteMet((prefix + std::to_string(number)).c_str());
}

bool HasMet(const char* key)
{
    const SMetRecord& record = GetRecord();
    return record.on && key && record.met.count(key) != 0;
}
