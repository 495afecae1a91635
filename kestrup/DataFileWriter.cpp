/*
 * Wraps the pack writer and records each finished entry's name and size, so that VerifyDataFile
 * can check the closed file against that list. A writer is opened once. Each entry then goes
 * through Begin, any number of byte writes and End, or through WriteDataFileEntry. The file ends
 * with Close or Abandon.
 */
#include "kestrup/DataFileWriter.h"

#include "utility/source/QelPackArchive.h"
#include "utility/source/QelPathResolve.h"

#include <sys/stat.h>

#include <map>

bool OpenDataFile(SDataFileWriter& writer, const char* name)
{
    writer.m_path = name;
    // Reopening a writer starts a fresh list, so a reused writer never verifies against entries
    // from an earlier file.
    writer.m_entries.clear();
    return writer.m_writer.Open(name);
}

bool CloseDataFile(SDataFileWriter& writer)
{
    return writer.m_writer.Close();
}

void AbandonDataFile(SDataFileWriter& writer)
{
    writer.m_writer.Abandon();
}

bool BeginDataFileEntry(SDataFileWriter& writer, const char* name)
{
    writer.m_entryName = name;
    writer.m_entrySize = 0;
    return writer.m_writer.BeginEntry(name);
}

bool WriteDataFileBytes(SDataFileWriter& writer, const void* data, size_t count)
{
    // The sum is checked before the write, so m_entrySize never wraps: with 0xFFFFFFF0 already
    // written, a count of 0x20 exceeds the 0xF left and fails.
    if (count > UINT32_MAX - writer.m_entrySize || !writer.m_writer.WriteBytes(data, static_cast<uint32_t>(count)))
        return false;
    writer.m_entrySize += static_cast<uint32_t>(count);
    return true;
}

bool EndDataFileEntry(SDataFileWriter& writer)
{
    uint32_t before = writer.m_writer.GetEntryCount();
    // An entry is listed only if the pack writer's count grew by exactly one.
    if (!writer.m_writer.EndEntry() || writer.m_writer.GetEntryCount() != before + 1)
        return false;
    writer.m_entries.push_back({writer.m_entryName, writer.m_entrySize});
    return true;
}

bool WriteDataFileEntry(SDataFileWriter& writer, const char* name, size_t size, const void* data)
{
    return BeginDataFileEntry(writer, name) && WriteDataFileBytes(writer, data, size) && EndDataFileEntry(writer);
}

bool VerifyDataFile(const char* path, const std::vector<SWrittenEntry>& entries, std::string& error)
{
    struct stat info;
    std::string resolved = ResolvePathNoCase(path);
    if (stat(resolved.c_str(), &info) != 0)
    {
        error = "the output file is missing";
        return false;
    }
    uint64_t expectedSize = 0;
    std::map<std::string, uint32_t> lastSizes; // a later entry of a name hides an earlier one
    for (const SWrittenEntry& entry : entries)
    {
        // Every record stays in the file, duplicates included, so each adds header, name and data:
        // "a/b" of 10 bytes adds PACK_RECORD_HEADER_SIZE + 3 + 10.
        expectedSize += PACK_RECORD_HEADER_SIZE + entry.m_name.size() + entry.m_size;
        lastSizes[entry.m_name] = entry.m_size;
    }
    if (uint64_t(info.st_size) != expectedSize)
    {
        error = "the output file holds " + std::to_string(info.st_size) + " bytes instead of " +
                std::to_string(expectedSize);
        return false;
    }
    // An empty list passes on a zero-byte file without mounting it.
    if (entries.empty())
        return true;
    CPackArchive archive;
    if (!archive.MountMainPack(resolved.c_str()))
    {
        error = "the output file does not mount as a pack";
        return false;
    }
    for (const auto& [name, size] : lastSizes)
    {
        const SPackEntry* found = archive.FindPackEntry(name.c_str());
        if (!found || found->size != size)
        {
            error = "entry " + name + " does not read back";
            return false;
        }
    }
    size_t found = 0;
    // Counting every mounted entry catches extras; the total must match the number of distinct
    // names.
    archive.ForEachEntry([&](const SPackEntry&) { ++found; });
    if (found != lastSizes.size())
    {
        error = "the output file holds " + std::to_string(found) + " entries instead of " +
                std::to_string(lastSizes.size());
        return false;
    }
    return true;
}
