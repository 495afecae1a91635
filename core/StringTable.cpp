/*
 * Loads a binary table of localized texts, one set of hash buckets per language, and answers
 * lookups. FindId turns a key into a numeric id by searching the first language's layout, and
 * FindEntry applies that id to the language chosen by SelectLanguage, so the languages must share
 * one bucket layout. The file holds a header, then per language a name and per bucket a count and
 * that many entries, whose fields depend on the table's type. Each load replaces the previous
 * content and leaves a description of any failure in m_loadError; g_stringTable is the table
 * LookUpStringTableText reads.
 */
#include "core/StringTable.h"

#include "core/FileBytes.h"
#include "utility/source/QelCrc32.h"
#include "utility/source/QelMemoryReader.h"
#include "utility/source/QelPathResolve.h"

#include <unistd.h>

// Null until a table is set, which makes every LookUpStringTableText call return false.
CStringTable* g_stringTable = nullptr;

namespace
{
// type 1: key and text; 2: and a second text; 3: and a fourth string.
bool ReadLanguage(CQelMemoryReader& reader, uint32_t type, CStringTableLanguage& language)
{
    if (!language.m_name.Read(reader))
        return false;
    // A short read anywhere, in a count or any text, fails the whole language.
    for (size_t group = 0; group < STRING_TABLE_BUCKETS; ++group)
    {
        uint32_t count = 0;
        if (!reader.ReadU32(count))
            return false;
        for (uint32_t i = 0; i < count; ++i)
        {
            SStringTableEntry entry;
            if (!entry.key.Read(reader) || !entry.text.Read(reader))
                return false;
            if (type >= 2 && !entry.secondText.Read(reader))
                return false;
            if (type == 3 && !entry.fourth.Read(reader))
                return false;
            // The bucket comes from the key, not from the group it was stored in.
            language.m_buckets[CStringTable::GetKeyBucket(entry.key)].push_back(std::move(entry));
        }
    }
    return true;
}
} // namespace

// Hashes the key's UTF-16 units as bytes, low byte first, through Crc32FoldByte, so the bucket
// does not depend on the host's byte order; the key is hashed exactly as written.
uint8_t CStringTable::GetKeyBucket(const CWString& key)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(key.GetLength() * 2);
    for (uint32_t i = 0; i < key.GetLength(); ++i)
    {
        char16_t unit = key.GetBuffer()[i];
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return Crc32FoldByte(bytes.data(), bytes.size());
}

bool CStringTable::Load(const char* path)
{
    std::vector<uint8_t> bytes;
    // A failed read drops the old content, and the message tells a file that exists but cannot be
    // read from one that is not found, checking the path as resolved without regard to case.
    if (!ReadFileBytes(path, bytes))
    {
        m_languages.clear();
        m_languageIndex = -1;
        bool onDisk = path && access(ResolvePathNoCase(path).c_str(), F_OK) == 0;
        m_loadError = onDisk ? "cannot be read" : "is missing from the program folder and its packs";
        return false;
    }
    // LoadFromMemory has already set m_loadError when it fails.
    if (!LoadFromMemory(bytes.data(), bytes.size()))
        return false;
    // A well-formed table with zero languages passes LoadFromMemory but is refused here, since no
    // language could be selected.
    if (m_languages.empty())
    {
        m_loadError = "holds no language";
        return false;
    }
    return true;
}

bool CStringTable::LoadFromMemory(const uint8_t* bytes, size_t size)
{
    m_languages.clear();
    // With no language selected, FindEntry finds nothing until SelectLanguage succeeds.
    m_languageIndex = -1;
    // Preset so each early return below leaves a fitting message; it is cleared only on success.
    m_loadError = "is damaged: it ends before its header";
    CQelMemoryReader reader;
    reader.Open(bytes, size);
    uint32_t first = 0;
    if (!reader.ReadU32(first))
        return false;
    // Without the STRING_TABLE_TYPED marker the first word is the language count of a type 1
    // table; with it, a type (2 or 3) and then the count follow. Example: a file starting with 4
    // is a type 1 table of four languages.
    uint32_t type = 1;
    uint32_t languageCount = first;
    if (first == STRING_TABLE_TYPED)
    {
        if (!reader.ReadU32(type) || (type != 2 && type != 3) || !reader.ReadU32(languageCount))
        {
            m_loadError = "is damaged: its header names no known form of table";
            return false;
        }
    }
    for (uint32_t i = 0; i < languageCount; ++i)
    {
        auto language = std::make_unique<CStringTableLanguage>();
        if (!ReadLanguage(reader, type, *language))
        {
            // A partly read table is discarded whole, so no half-built language list is left
            // behind.
            m_languages.clear();
            m_loadError = "is damaged: a text or count runs past the end of the file";
            return false;
        }
        m_languages.push_back(std::move(language));
    }
    m_loadError = "";
    return true;
}

const CStringTableLanguage* CStringTable::GetLanguage(uint32_t index) const
{
    return index < m_languages.size() ? m_languages[index].get() : nullptr;
}

bool CStringTable::SelectLanguage(uint32_t index)
{
    // An index out of range leaves the previous selection in place.
    if (index >= m_languages.size())
        return false;
    m_languageIndex = static_cast<int>(index);
    return true;
}

bool CStringTable::FindId(const CWString& key, uint32_t& id) const
{
    if (m_languages.empty())
        return false;
    // The bucket hashes the key as written, so a key in other letter case usually
    // lands elsewhere: its own bucket first, then every other one.
    uint8_t home = GetKeyBucket(key);
    // The uint8_t cast wraps the walk past the last bucket back to bucket 0, so the search goes on
    // from the home bucket through the others.
    for (size_t step = 0; step < STRING_TABLE_BUCKETS; ++step)
    {
        uint8_t bucket = static_cast<uint8_t>(home + step);
        // Only the first language is searched; the id found there is then used for whichever
        // language is selected.
        const std::vector<SStringTableEntry>& entries = m_languages.front()->m_buckets[bucket];
        for (size_t position = 0; position < entries.size(); ++position)
        {
            if (entries[position].key.EqualsNoCase(key))
            {
                id = MakeId(bucket, static_cast<uint32_t>(position));
                return true;
            }
        }
    }
    return false;
}

bool CStringTable::FindIdW(const char16_t* key, uint32_t& id) const
{
    return FindId(CWString(key), id);
}

const SStringTableEntry* CStringTable::FindEntry(uint32_t id) const
{
    if (m_languageIndex < 0)
        return nullptr;
    const std::vector<SStringTableEntry>& entries =
        m_languages[static_cast<size_t>(m_languageIndex)]->m_buckets[id >> 24];
    uint32_t position = id & 0xFFFFFFu;
    return position < entries.size() ? &entries[position] : nullptr;
}

bool CStringTable::GetText(uint32_t id, const CWString*& text) const
{
    const SStringTableEntry* entry = FindEntry(id);
    if (!entry)
        return false;
    text = &entry->text;
    return true;
}

bool CStringTable::GetTexts(uint32_t id, const CWString*& text, const CWString*& secondText) const
{
    const SStringTableEntry* entry = FindEntry(id);
    if (!entry)
        return false;
    text = &entry->text;
    // Both pointers point into the loaded table; they live until the next load clears the
    // languages.
    secondText = &entry->secondText;
    return true;
}

bool LookUpStringTableText(uint32_t id, CWString& out)
{
    const CWString* text = nullptr;
    if (!g_stringTable || !g_stringTable->GetText(id, text))
        return false;
    // Copies the text, so the caller's string does not point into the table.
    out = *text;
    return true;
}
