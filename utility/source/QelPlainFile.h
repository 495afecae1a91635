#pragma once
// Opening a file of the disk only when it is a plain file: a named pipe, a device, a
// folder or a broken link is refused before anything is read, and never blocks the
// game, and each format says how large its files can sanely be.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class EFileRefusal
{
    None,
    Missing,
    Folder,
    Fifo,
    Device,
    Socket,
    DanglingLink,
    LinkLoop,
    Oversized,
    Unreadable,
};

// The refusal in words, to follow a file's name: "is a named pipe".
const char* DescribeFileRefusal(EFileRefusal refusal);

// Opens an existing regular file of at most `limit` bytes for reading; the
// descriptor, or -1 with the refusal set.
int OpenPlainFile(const std::string& path, uint64_t limit, uint32_t& size, EFileRefusal& refusal);

// Reads a whole file of the disk (never the pack; the name found in any letter
// case) of at most `limit` bytes; false with the refusal set.
bool ReadPlainFile(const std::string& path, size_t limit, std::vector<uint8_t>& bytes, EFileRefusal& refusal);

// Flushes a folder's list of names, so that a rename in it survives a power cut.
bool SyncFolder(const std::string& folder);

// A player's file that could not be read is moved aside before defaults are written
// over it: to "<path>.damaged", or, when a copy kept earlier has that name, to the first
// free of "<path>.damaged.2", ".3" and on, so no kept copy is ever replaced. Only a
// plain file is moved. The name it now has, or empty when it was not moved (then too
// when DAMAGED_COPY_LIMIT copies are kept already).
constexpr const char* DAMAGED_FILE_SUFFIX = ".damaged";
constexpr int DAMAGED_COPY_LIMIT = 999;
std::string KeepDamagedFile(const std::string& path);
// The name of the kept copy numbered `number` (1 for the first).
std::string GetDamagedCopyName(const std::string& path, int number);
