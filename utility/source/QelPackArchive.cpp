/*
 * Mounts the main pack and the numbered patch packs as read-only mappings and indexes their stored
 * records into buckets chosen by GetPackBucket, so a file's bytes are handed out in place without
 * copying. Index walks ZIP-style local records, or ones tagged QUAR, one after another. It indexes
 * entries stored with method 0 or 0xFFFF and notes in a per-pack report where the walk stopped and
 * whether that was damage. Patch packs are mounted after the main pack, and an entry in a patch
 * replaces the earlier entry with the same name. InitPackArchive builds the single global archive
 * and gathers notes and damage texts for the player; CZipFileView reads one entry as a stream.
 */
#include "utility/source/QelPackArchive.h"

#include "utility/source/QelCrc32.h"
#include "utility/source/QelMappedFile.h"
#include "utility/source/QelPathResolve.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <sys/stat.h>

// Set by InitPackArchive and cleared by FreePackArchive; it stays null when the main pack could
// not be mounted.
CPackArchive* g_packArchive = nullptr;

namespace
{
const uint8_t ZIP_SIGNATURE[4] = {0x50, 0x4B, 0x03, 0x04};
const uint8_t QUAR_SIGNATURE[4] = {'Q', 'U', 'A', 'R'};
// A pack made by a ZIP tool ends in its directory: the end of the entries, not damage.
const uint8_t ZIP_DIRECTORY_SIGNATURE[4] = {0x50, 0x4B, 0x01, 0x02};
const uint8_t ZIP_END_SIGNATURE[4] = {0x50, 0x4B, 0x05, 0x06};

// Both are cleared at the start of InitPackArchive and filled by it; GetPackArchiveNotes and
// GetPackArchiveDamage hand them out.
std::vector<std::string> s_archiveNotes;
std::vector<SPackArchiveDamage> s_archiveDamage;

uint16_t ReadLe16(const uint8_t* at)
{
    // Little-endian: the bytes 0x34, 0x12 read as 0x1234.
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

uint32_t ReadLe32(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) | (static_cast<uint32_t>(at[2]) << 16) |
           (static_cast<uint32_t>(at[3]) << 24);
}

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Names are compared with "/" and "\" equal and without regard to ASCII case.
std::string NormaliseEntryName(const char* name)
{
    // Only the separators change here; case is left as stored, and SameName ignores it when
    // comparing.
    std::string result(name);
    for (char& c : result)
        if (c == '\\')
            c = '/';
    return result;
}

bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

const SPackEntry* FindIn(const std::vector<SPackEntry>& bucket, const std::string& name)
{
    // The search runs from the back, so when a bucket holds two entries of one name, the one
    // pushed later is found.
    for (auto it = bucket.rbegin(); it != bucket.rend(); ++it)
        if (SameName(it->name, name))
            return &*it;
    return nullptr;
}
} // namespace

uint8_t GetPackBucket(const std::string& name)
{
    // Hashing the lower-case form puts names that differ only in ASCII case in the same bucket,
    // which the case-blind SameName needs.
    const std::string lower = LowerAscii(name);
    return Crc32FoldByte(lower.data(), lower.size());
}

CPackArchive::CPackArchive() = default;

// The mappings go with the views; every pointer into them dies here.
CPackArchive::~CPackArchive() = default;

bool CPackArchive::MountMainPack(const char* path, EFileRefusal* refusal)
{
    return Mount(path, false, refusal);
}

bool CPackArchive::MountPatchPack(const char* path, EFileRefusal* refusal)
{
    return Mount(path, true, refusal);
}

bool CPackArchive::Mount(const char* path, bool patch, EFileRefusal* refusal)
{
    // The reason is set in advance: a null path counts as Missing; Map overwrites the reason when
    // it runs, and a failed view allocation leaves Unreadable.
    if (refusal)
        *refusal = path ? EFileRefusal::Unreadable : EFileRefusal::Missing;
    // An empty file maps as an archive without entries.
    auto view = std::unique_ptr<CQelMappedFile>(new (std::nothrow) CQelMappedFile());
    if (!path || !view || !view->Map(path, refusal))
        return false;
    SPackMountReport report;
    report.path = ResolvePathNoCase(path);
    report.size = view->GetSize();
    // An empty file has no data to walk, so its report shows zero entries and no damage.
    if (view->GetSize() > 0)
        Index(view->GetData(), view->GetSize(), patch, report);
    // The view is kept as long as the archive, because every indexed entry points into its
    // mapping.
    m_views.push_back(std::move(view));
    m_reports.push_back(std::move(report));
    return true;
}

void CPackArchive::Index(const uint8_t* base, size_t length, bool patch, SPackMountReport& report)
{
    // Offsets are 64-bit and every part of a record is checked against the end of
    // the mapping before the record is indexed; a record that does not fit ends the
    // walk (so does a central directory or any other trailer), and the report says
    // where and whether that was a proper end.
    uint64_t at = 0;
    for (;;)
    {
        // end always holds the offset of the record being looked at, so wherever the walk returns,
        // the report names that byte.
        report.end = at;
        if (at == length)
            return;
        const uint8_t* record = base + at;
        // Fewer than 4 bytes left, or an unknown signature, ends the walk; a ZIP central directory
        // or end record there counts as a proper end, and anything else as damage.
        if (length - at < 4 ||
            (std::memcmp(record, ZIP_SIGNATURE, 4) != 0 && std::memcmp(record, QUAR_SIGNATURE, 4) != 0))
        {
            report.damaged = length - at < 4 || (std::memcmp(record, ZIP_DIRECTORY_SIGNATURE, 4) != 0 &&
                                                 std::memcmp(record, ZIP_END_SIGNATURE, 4) != 0);
            return;
        }
        report.damaged = report.cutShort = true; // unless the record fits
        // Because both flags were just set, this return and the one below report a record that
        // runs past the end of the file.
        if (length - at < PACK_RECORD_HEADER_SIZE)
            return;
        uint16_t method = ReadLe16(record + 8);
        uint32_t size = ReadLe32(record + 18);
        uint16_t nameLength = ReadLe16(record + 26);
        uint16_t extraLength = ReadLe16(record + 28);
        // For a record at 100 with a 12-byte name, no extra field and size 500, dataStart is 112
        // plus the header size and next is 500 beyond it. The sums are done in 64 bits, and the
        // walk stops if next passes the end of the mapping.
        uint64_t dataStart = at + PACK_RECORD_HEADER_SIZE + nameLength + extraLength;
        uint64_t next = dataStart + size;
        if (next > length)
            return;
        report.damaged = report.cutShort = false;
        // Every record that fits is counted, including records of other methods that are not
        // indexed.
        ++report.entries;

        // Records of other methods are counted and skipped, so their names are never found.
        if (method == 0 || method == 0xFFFF)
        {
            SPackEntry entry;
            entry.name.assign(reinterpret_cast<const char*>(record + PACK_RECORD_HEADER_SIZE), nameLength);
            // The stored name is copied with its explicit length and then has its separators
            // normalised before the bucket is chosen from it.
            entry.name = NormaliseEntryName(entry.name.c_str());
            entry.record = record;
            entry.data = base + dataStart;
            entry.size = size;
            std::vector<SPackEntry>& bucket = m_buckets[GetPackBucket(entry.name)];
            if (patch)
            {
                // The replacement keeps the name as first stored.
                if (const SPackEntry* old = FindIn(bucket, entry.name))
                {
                    entry.name = old->name;
                    // The index is worked out from old before the erase, since erasing invalidates
                    // that pointer; the new entry is then pushed last.
                    bucket.erase(bucket.begin() + (old - bucket.data()));
                }
            }
            bucket.push_back(std::move(entry));
        }
        at = next;
    }
}

const SPackEntry* CPackArchive::FindPackEntry(const char* name) const
{
    if (!name)
        return nullptr;
    std::string normal = NormaliseEntryName(name);
    // The name is normalised exactly as Index normalised it, so both pick the same bucket.
    return FindIn(m_buckets[GetPackBucket(normal)], normal);
}

const uint8_t* CPackArchive::ReadWholeFile(const char* name, uint32_t& size) const
{
    const SPackEntry* entry = FindPackEntry(name);
    if (!entry)
        return nullptr;
    // size is written only when the entry is found; on a null return it keeps the caller's value.
    size = entry->size;
    return entry->data;
}

void CPackArchive::ForEachEntry(const std::function<void(const SPackEntry&)>& visit) const
{
    for (const std::vector<SPackEntry>& bucket : m_buckets)
    {
        // Only the newest entry of a name is found.
        for (size_t i = 0; i < bucket.size(); ++i)
        {
            const SPackEntry& entry = bucket[i];
            // An entry is visited only when FindIn, searching from the back, returns that very
            // entry, so an earlier duplicate of a name in the bucket is skipped; each check scans
            // the bucket again.
            if (FindIn(bucket, entry.name) == &entry)
                visit(entry);
        }
    }
}

std::string DescribePackDamage(const SPackMountReport& report)
{
    if (!report.damaged)
        return std::string();
    char text[512];
    // cutShort marks a record whose header or data runs past the end; without it, damage means an
    // unknown signature, or fewer than 4 bytes left, at report.end.
    if (report.cutShort)
        std::snprintf(text, sizeof(text),
                      "Pack file %s is damaged: the record at byte %llu runs past the end of the file (%llu bytes)",
                      report.path.c_str(), static_cast<unsigned long long>(report.end),
                      static_cast<unsigned long long>(report.size));
    else
        std::snprintf(text, sizeof(text), "Pack file %s is damaged: no pack record at byte %llu of %llu",
                      report.path.c_str(), static_cast<unsigned long long>(report.end),
                      static_cast<unsigned long long>(report.size));
    return text;
}

namespace
{
// A pack name that was there but could not be mapped.
void NoteRefusedPack(const char* name, EFileRefusal refusal)
{
    const std::string path = ResolvePathNoCase(name);
    // A missing pack is not recorded anywhere; any other refusal, such as Unreadable, is recorded
    // as damage under the resolved path.
    if (refusal != EFileRefusal::Missing)
        s_archiveDamage.push_back({path, "Pack file " + path + " " + DescribeFileRefusal(refusal)});
}
} // namespace

bool InitPackArchive()
{
    // A second call keeps the archive already mounted and leaves its notes and damage lists
    // untouched.
    if (g_packArchive)
        return true;
    s_archiveNotes.clear();
    s_archiveDamage.clear();
    g_packArchive = new (std::nothrow) CPackArchive();
    if (!g_packArchive)
        return false;
    char name[32];
    EFileRefusal refusal = EFileRefusal::None;
    if (!g_packArchive->MountMainPack("Tessavar.000", &refusal))
    {
        // No main pack: the game runs from loose files only, and patch packs that
        // are there (kestrup's output, say) go unused, which the player must hear of.
        FreePackArchive();
        // The archive is already freed here; only the note for the main pack is recorded.
        NoteRefusedPack("Tessavar.000", refusal);
        for (int number = 1; number <= PACK_PATCH_COUNT; ++number)
        {
            std::snprintf(name, sizeof(name), "Tessavar.%03d", number);
            std::string found = ResolvePathNoCase(name);
            struct stat entry;
            // lstat finds any entry under the name, even a link to nothing, without opening it, so
            // an unused patch pack is still reported.
            if (lstat(found.c_str(), &entry) == 0)
                s_archiveNotes.push_back("Pack file " + found +
                                         " is not used: the packs are read only when Tessavar.000 is in the "
                                         "program folder (an empty one will do)");
        }
        return true;
    }
    for (int number = 1; number <= PACK_PATCH_COUNT; ++number)
    {
        std::snprintf(name, sizeof(name), "Tessavar.%03d", number);
        // A patch number that cannot be mounted is skipped, and the later numbers are still tried.
        if (!g_packArchive->MountPatchPack(name, &refusal))
            NoteRefusedPack(name, refusal);
    }
    // Only mounted packs have reports, so a refused patch appears once, from NoteRefusedPack.
    for (const SPackMountReport& report : g_packArchive->GetMountReports())
        if (report.damaged)
            s_archiveDamage.push_back({report.path, DescribePackDamage(report)});
    return true;
}

const std::vector<std::string>& GetPackArchiveNotes()
{
    return s_archiveNotes;
}

const std::vector<SPackArchiveDamage>& GetPackArchiveDamage()
{
    return s_archiveDamage;
}

void FreePackArchive()
{
    delete g_packArchive;
    g_packArchive = nullptr;
}

bool CZipFileView::OpenEntry(const char* name)
{
    m_entry = m_archive ? m_archive->FindPackEntry(name) : nullptr;
    // The read position starts over for each entry opened, found or not.
    m_position = 0;
    return m_entry != nullptr;
}

int CZipFileView::Read(void* buffer, uint32_t& count)
{
    // No entry, or a position beyond the end, gives READ_PAST_END with count 0. A position exactly
    // at the end gives READ_FULL when count is 0, and otherwise READ_SHORT with count 0.
    if (!m_entry || m_position > m_entry->size)
    {
        count = 0;
        return READ_PAST_END;
    }
    uint64_t left = m_entry->size - m_position;
    // With size 100, position 90 and count 16, left is 10, so 10 bytes are copied, count becomes
    // 10 and READ_SHORT is returned.
    if (count <= left)
    {
        if (count)
            std::memcpy(buffer, m_entry->data + m_position, count);
        m_position += count;
        return READ_FULL;
    }
    count = static_cast<uint32_t>(left);
    if (count)
        std::memcpy(buffer, m_entry->data + m_position, count);
    m_position += count;
    return READ_SHORT;
}

bool CZipFileView::Skip(int64_t distance)
{
    // A backward move that would go before 0 is refused, comparing its size in unsigned
    // arithmetic; forward moves have no bound, and a later Read beyond the end gives
    // READ_PAST_END.
    if (distance < 0 && uint64_t(0) - static_cast<uint64_t>(distance) > m_position)
        return false;
    // A negative distance added as unsigned wraps around, which subtracts its size from the
    // position.
    m_position += static_cast<uint64_t>(distance);
    return true;
}
