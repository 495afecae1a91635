/*
 * Keeps text in a vector whose last element is a terminator whenever it is not empty, while an
 * empty vector means no string at all. Appends remove that terminator, add units and put it back.
 * Read and Write use a 32-bit little-endian count that includes the terminator, followed by the
 * units with the low byte first. Read takes the units either from an in-memory reader or a file in
 * slices, and AppendTo builds the same bytes that Write sends.
 */
#include "core/WString.h"

#include "core/TextRoutines.h"
#include "utility/source/QelFile.h"
#include "utility/source/QelMemoryReader.h"

#include <cstring>

void CWString::AssignNarrow(const char* text)
{
    // Clearing and then appending means even "" assigns a terminator, giving length 1 rather than
    // 0.
    m_units.clear();
    AppendNarrow(text);
}

void CWString::AssignWide(const char16_t* text)
{
    AssignWideN(text, WideLength(text));
}

void CWString::AssignWideN(const char16_t* units, size_t n)
{
    // A call with n == 0 still yields length 1.
    m_units.assign(units, units + n);
    m_units.push_back(0);
}

void CWString::Append(const CWString& other)
{
    // Skipping an other of length 0 keeps an empty string empty. An other of length 1 still gives
    // this a terminator.
    if (!other.IsEmpty())
        AppendWideN(other.m_units.data(), other.GetTextLength());
}

void CWString::AppendNarrow(const char* text)
{
    // This guarantees that pop_back removes a terminator and never a text unit.
    if (m_units.empty())
        m_units.push_back(0);
    m_units.pop_back();
    for (; *text != 0; ++text)
        m_units.push_back(WidenChar(*text));
    m_units.push_back(0);
}

void CWString::AppendWideN(const char16_t* units, size_t n)
{
    if (m_units.empty())
        m_units.push_back(0);
    m_units.pop_back();
    m_units.insert(m_units.end(), units, units + n);
    m_units.push_back(0);
}

bool CWString::ToNarrow(char* buffer, size_t size) const
{
    if (IsEmpty() || size == 0)
        return false;
    NarrowText(m_units.data(), buffer, size);
    return true;
}

bool CWString::CopyTo(char16_t* buffer, size_t size) const
{
    if (IsEmpty() || size == 0)
        return false;
    // The result of CopyWide is ignored, so the call returns true even when the text was cut.
    CopyWide(buffer, size, m_units.data());
    return true;
}

bool CWString::Read(CQelMemoryReader& reader)
{
    m_units.clear();
    uint32_t count = 0;
    const uint8_t* units = nullptr;
    // Comparing count with half the remaining bytes refuses an oversized count before anything is
    // resized. A count of 0 gives an empty string.
    if (!reader.ReadU32(count) || count > reader.GetRemaining() / 2 ||
        !reader.ReadInPlace(static_cast<size_t>(count) * 2, units))
        return false;
    m_units.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        m_units[i] = static_cast<char16_t>(units[2 * i] | units[2 * i + 1] << 8);
    // The text always ends at its last unit, whatever the file held there.
    if (count > 0)
        m_units[count - 1] = 0;
    return true;
}

bool CWString::Read(CFileInterface& file)
{
    m_units.clear();
    uint32_t count = 0;
    if (!file.ReadU32(count))
        return false;
    // Read in slices, so a count that the file cannot hold fails at its end
    // instead of allocating what it claims.
    constexpr uint32_t SLICE = 4096;
    // Units gather in a local vector that is swapped in only after every slice arrives, so a
    // failure leaves the string cleared.
    std::vector<char16_t> units;
    uint8_t bytes[SLICE * 2];
    for (uint32_t done = 0; done < count;)
    {
        uint32_t slice = count - done < SLICE ? count - done : SLICE;
        uint32_t got = 0;
        if (!file.Read(bytes, slice * 2, &got) || got != slice * 2)
            return false;
        for (uint32_t i = 0; i < slice; ++i)
            units.push_back(static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8));
        done += slice;
    }
    if (!units.empty())
        units.back() = 0;
    m_units.swap(units);
    return true;
}

bool CWString::Write(CFileInterface& file) const
{
    std::vector<uint8_t> bytes;
    // Writing the whole byte form in one call succeeds only when every byte reaches the file.
    AppendTo(bytes);
    uint32_t written = 0;
    return file.Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written) && written == bytes.size();
}

void CWString::AppendTo(std::vector<uint8_t>& bytes) const
{
    // "A" produces 02 00 00 00 41 00 00 00: the count, then both units including the terminator.
    uint32_t count = GetLength();
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(count >> shift));
    for (char16_t unit : m_units)
    {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
}

bool CWString::EqualsNoCase(const CWString& other) const
{
    // Sizes are compared first, so a string of length 0 never equals one of length 1.
    if (m_units.size() != other.m_units.size())
        return false;
    for (size_t i = 0; i < m_units.size(); ++i)
        if (FoldUnit(m_units[i]) != FoldUnit(other.m_units[i]))
            return false;
    return true;
}

bool CWString::EqualsNarrow(const char* text) const
{
    size_t length = std::strlen(text);
    // An empty CWString has size 0, so it never equals any text, even "".
    if (m_units.size() != length + 1)
        return false;
    for (size_t i = 0; i < length; ++i)
        if (m_units[i] != WidenChar(text[i]))
            return false;
    return true;
}
