/*
 * Opens resource packs by mapping each file and building a folder tree whose names and data point
 * into the mapping. Open checks the "QLPK" magic and the version, then CQelPakFileFolder::Read
 * walks the records depth first through a memory reader, checking depth, names, counts and path
 * lengths before going on; a failure frees what was built and leaves a message. Each opened pack
 * keeps its root and its mapping in two parallel vectors, freed together by Close, and ReleaseData
 * finds the mapping that holds a pointer to give back its pages.
 */
#include "utility/source/QelPakFile.h"

#include "utility/source/QelAssert.h"
#include "utility/source/QelErrorLog.h"
#include "utility/source/QelMemoryReader.h"
#include "utility/source/QelMemoryTracker.h"

#include <cstring>

namespace
{
// A folder record is its 64-byte name followed by two 32-bit counts, 72 bytes in all.
constexpr size_t kFolderNameSize = 64;
constexpr size_t kFolderHeaderSize = kFolderNameSize + 8;
// The smallest file record: two sizes and a one-letter name with its NUL.
constexpr size_t kSmallestFileRecord = 8 + 2;

std::string OffsetText(size_t offset)
{
    return "at offset " + std::to_string(offset);
}
} // namespace

bool IsValidPakName(const char* name, size_t length)
{
    // "." and ".." stand for the folder itself or its parent in a path, so neither can be a stored
    // name.
    if (length == 0 || (length == 1 && name[0] == '.') || (length == 2 && name[0] == '.' && name[1] == '.'))
        return false;
    for (size_t i = 0; i < length; ++i)
    {
        unsigned char c = static_cast<unsigned char>(name[i]);
        // Control characters (including NUL), DEL and both separators are refused, so each name is
        // exactly one path component.
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\')
            return false;
    }
    return true;
}

bool CQelPakFileFolder::Read(CQelMemoryReader& reader, int depth, size_t pathLength, std::string& error)
{
    // Freeing first means a folder read again starts empty, and every failure below leaves nothing
    // allocated.
    Free();
    size_t at = reader.GetPosition();
    // The root is depth 0, so depths 0 to 32 are read and depth 33 is refused.
    if (depth > kMaxDepth)
    {
        error = "folders nest deeper than " + std::to_string(kMaxDepth) + " levels " + OffsetText(at);
        return false;
    }
    const uint8_t* header = nullptr;
    if (!reader.ReadInPlace(kFolderHeaderSize, header))
    {
        error = "folder record " + OffsetText(at) + " runs past the end of the pack";
        return false;
    }
    const char* name = reinterpret_cast<const char*>(header);
    // Bounded to the 64-byte field: a name filling all 64 bytes has no NUL and is refused, so
    // names hold at most 63 characters.
    size_t nameLength = strnlen(name, kFolderNameSize);
    if (nameLength == kFolderNameSize || !IsValidPakName(name, nameLength))
    {
        error = "folder record " + OffsetText(at) + " has no valid name";
        return false;
    }
    // For a root "data", the path length is 4; its child "maps" gives 4 + 1 + 4 = 9 for
    // "data/maps".
    size_t folderPathLength = pathLength ? pathLength + 1 + nameLength : nameLength;
    uint32_t subfolderCount = ReadLittleU32(header + kFolderNameSize);
    uint32_t fileCount = ReadLittleU32(header + kFolderNameSize + 4);
    // Every record needs some bytes: counts that the rest of the pack cannot
    // hold are refused before anything is allocated for them.
    uint64_t needed = uint64_t(subfolderCount) * kFolderHeaderSize + uint64_t(fileCount) * kSmallestFileRecord;
    // With 3 subfolders and 10 files the pack must still hold at least 3 * 72 + 10 * 10 = 316
    // bytes; the 64-bit sum cannot overflow even for the largest counts. Exact lengths are checked
    // as each record is read.
    if (needed > reader.GetRemaining())
    {
        error = "folder \"" + std::string(name, nameLength) + "\" " + OffsetText(at) +
                " counts more records than the pack holds";
        return false;
    }

    // Both point into the mapping; the name is known to end within the 64-byte field.
    m_record = header;
    m_name = name;
    if (subfolderCount)
    {
        m_subfolders = QEL_NEW_ARRAY(CQelPakFileFolder, subfolderCount);
        if (!m_subfolders)
        {
            error = "out of memory";
            Free();
            return false;
        }
        // Each subfolder's Read consumes its whole record, nested files included, so the next
        // subfolder starts right where the previous one ended, as the depth-first layout requires.
        m_subfolderCount = subfolderCount;
        for (uint32_t i = 0; i < subfolderCount; ++i)
        {
            if (!m_subfolders[i].Read(reader, depth + 1, folderPathLength, error))
            {
                Free();
                return false;
            }
        }
    }
    if (fileCount)
    {
        m_files = QEL_NEW_ARRAY(SQelPakFileFile, fileCount);
        if (!m_files)
        {
            error = "out of memory";
            Free();
            return false;
        }
        m_fileCount = fileCount;
        for (uint32_t i = 0; i < fileCount; ++i)
        {
            SQelPakFileFile& file = m_files[i];
            size_t fileAt = reader.GetPosition();
            const uint8_t* name8 = nullptr;
            // Fields are read in the order the file record stores them; ReadInPlace yields
            // pointers into the mapping without copying.
            bool ok = reader.ReadU32(file.m_dataSize) && reader.ReadU32(file.m_nameSize) &&
                      reader.ReadInPlace(file.m_nameSize, name8) && reader.ReadInPlace(file.m_dataSize, file.m_data);
            if (!ok)
            {
                error = "file record " + OffsetText(fileAt) + " runs past the end of the pack";
                Free();
                return false;
            }
            file.m_name = reinterpret_cast<const char*>(name8);
            // The name must end at its NUL and nowhere before it.
            size_t length = file.m_nameSize ? strnlen(file.m_name, file.m_nameSize) : 0;
            if (file.m_nameSize < 2 || length != file.m_nameSize - 1 || !IsValidPakName(file.m_name, length))
            {
                error = "file record " + OffsetText(fileAt) + " has no valid name";
                Free();
                return false;
            }
            // The full path is the folder's path, "/", and the name: folder path 9 and name length
            // 8 give 18, and anything over 259 is refused. The root's name counts as part of the
            // path.
            if (folderPathLength + 1 + length > kMaxPathLength)
            {
                error = "file \"" + std::string(file.m_name) + "\" " + OffsetText(fileAt) + " has a path longer than " +
                        std::to_string(kMaxPathLength) + " characters";
                Free();
                return false;
            }
        }
    }
    return true;
}

void CQelPakFileFolder::Free()
{
    // Deleting the subfolder array runs each child's destructor, which frees its own tree;
    // pointers and counts are reset so a later Free or Read starts clean.
    QEL_DELETE_ARRAY(m_subfolders);
    QEL_DELETE_ARRAY(m_files);
    m_subfolders = nullptr;
    m_files = nullptr;
    m_subfolderCount = 0;
    m_fileCount = 0;
    m_record = nullptr;
    m_name = nullptr;
}

uint32_t CQelPakFileFolder::CountFiles() const
{
    uint32_t count = m_fileCount;
    for (uint32_t i = 0; i < m_subfolderCount; ++i)
        count += m_subfolders[i].CountFiles();
    return count;
}

// Keeps both forms of the reason and logs the full one; it always returns false so callers can
// return its result.
bool CQelPakFile::Fail(const char* fileName, const std::string& reason)
{
    m_lastReason = reason;
    m_lastError = std::string(fileName) + ": " + reason;
    g_errorLog.Report(m_lastError.c_str());
    return false;
}

bool CQelPakFile::Open(const char* fileName)
{
    CQelMappedFile* mapping = QEL_NEW(CQelMappedFile);
    if (!mapping)
        return Fail(fileName, "out of memory");
    EFileRefusal refusal = EFileRefusal::None;
    if (!mapping->Map(fileName, &refusal))
    {
        QEL_DELETE(mapping);
        // A missing file gets its own wording; other refusals are described by
        // DescribeFileRefusal.
        return Fail(fileName, refusal == EFileRefusal::Missing ? "was not found" : DescribeFileRefusal(refusal));
    }
    CQelMemoryReader reader;
    reader.Open(mapping->GetData(), mapping->GetSize());
    char magic[4] = {};
    uint32_t version = 0;
    // The magic and version take 8 bytes; a shorter file fails the read and is reported as not a
    // resource pack.
    if (!reader.Read(magic, 4) || std::memcmp(magic, "QLPK", 4) != 0 || !reader.ReadU32(version))
    {
        QEL_DELETE(mapping);
        return Fail(fileName, "is not a resource pack");
    }
    if (version != kVersion)
    {
        QEL_DELETE(mapping);
        return Fail(fileName, "has an unknown version");
    }
    CQelPakFileFolder* root = QEL_NEW(CQelPakFileFolder);
    // Preset so that a failed allocation of the root reports memory; Read replaces the text on its
    // own failures.
    std::string error = "out of memory";
    if (!root || !root->Read(reader, 0, 0, error))
    {
        QEL_DELETE(root);
        QEL_DELETE(mapping);
        return Fail(fileName, error);
    }
    // Pushed together only after success, so entry i of both vectors belongs to the same pack and
    // a failed Open leaves earlier packs untouched.
    m_pakFileRoots.push_back(root);
    m_mappings.push_back(mapping);
    m_lastError.clear();
    m_lastReason.clear();
    return true;
}

bool CQelPakFile::GetRootFolder(const CQelPakFileFolder*& root) const
{
    QEL_ASSERT_AS(!m_pakFileRoots.empty(), "this->m_pakFileRoots.HowManyItems()");
    if (m_pakFileRoots.empty())
        return false;
    // Only the first pack's root is returned; packs opened later are kept but not reached through
    // this call.
    root = m_pakFileRoots.front();
    return true;
}

void CQelPakFile::ReleaseFileData(const SQelPakFileFile& file) const
{
    ReleaseData(file.m_data, file.m_dataSize);
}

void CQelPakFile::ReleaseData(const uint8_t* data, size_t size) const
{
    for (const CQelMappedFile* mapping : m_mappings)
    {
        const uint8_t* begin = mapping->GetData();
        // The mapping is chosen by where the range starts; a pointer outside every mapping is
        // ignored.
        if (begin && data >= begin && data < begin + mapping->GetSize())
            mapping->ReleasePages(data, size);
    }
}

void CQelPakFile::Close()
{
    // After this, every folder, name and data pointer taken from the packs is gone.
    for (CQelPakFileFolder* root : m_pakFileRoots)
        QEL_DELETE(root);
    m_pakFileRoots.clear();
    for (CQelMappedFile* mapping : m_mappings)
        QEL_DELETE(mapping);
    m_mappings.clear();
}
