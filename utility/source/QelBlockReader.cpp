/*
 * Reads typed values from the file layer for block parsing, each helper checking that the bytes
 * are there and turning a short or bad read into a kept reason through Fail. Once a reason is set,
 * every helper returns false without touching the file, so later reads cannot overwrite the first
 * reason. Ends words the usual short-read reason, while Tag alone probes without failing and steps
 * the file back on a mismatch.
 */
#include "utility/source/QelBlockReader.h"

#include "utility/source/QelFile.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

bool CQelBlockReader::Fail(const char* format, ...)
{
    // A reason already kept wins; later calls only return false.
    if (Failed())
        return false;
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    // Text past 255 characters is cut by vsnprintf; a format that yields nothing still leaves a
    // reason, so Failed turns true.
    m_reason = text[0] ? text : "the block is damaged";
    return false;
}

bool CQelBlockReader::Ends(const char* what)
{
    return Fail("the block ends before %s", what);
}

bool CQelBlockReader::U8(uint8_t& value, const char* what)
{
    // A failed reader never reads, and a short read sets the reason through Ends.
    return !Failed() && (m_file.ReadU8(value) || Ends(what));
}

bool CQelBlockReader::U32(uint32_t& value, const char* what)
{
    return !Failed() && (m_file.ReadU32(value) || Ends(what));
}

bool CQelBlockReader::S32(int32_t& value, const char* what)
{
    return !Failed() && (m_file.ReadS32(value) || Ends(what));
}

bool CQelBlockReader::Flag(bool& value, const char* what)
{
    uint8_t byte = 0;
    if (!U8(byte, what))
        return false;
    if (byte > 1)
        return Fail("%s is %u (0 or 1)", what, static_cast<unsigned>(byte));
    value = byte != 0;
    return true;
}

bool CQelBlockReader::Float(float& value, const char* what)
{
    // After an earlier failure, Ends keeps the first reason and only returns false.
    if (Failed() || !m_file.ReadFloat(value))
        return Ends(what);
    return std::isfinite(value) || Fail("%s is not a number", what);
}

bool CQelBlockReader::Bytes(void* out, size_t count, const char* what)
{
    // A count above 32 bits is reported as the block ending, since the file layer takes a 32-bit
    // count.
    return !Failed() && ((count <= UINT32_MAX && m_file.ReadExactly(out, static_cast<uint32_t>(count))) || Ends(what));
}

bool CQelBlockReader::Text(char* field, uint32_t fieldSize, const char* what)
{
    if (Failed())
        return false;
    if (!m_file.ReadString(field, fieldSize, nullptr))
        return Fail("%s is missing or longer than %u characters", what, fieldSize - 1);
    field[fieldSize - 1] = '\0';
    return true;
}

bool CQelBlockReader::CutText(char* field, uint32_t fieldSize, uint32_t limit, const char* what)
{
    uint32_t length = 0;
    if (!U32(length, what))
        return false;
    // A count of 0 means not even the NUL is stored.
    if (length == 0 || length > limit)
        return Fail("%s is %u bytes long (1 to %u)", what, length, limit);
    // What does not fit is read past in steps, so a long count costs no memory.
    char text[256];
    std::memset(field, 0, fieldSize);
    size_t kept = 0;
    for (uint32_t left = length; left > 0;)
    {
        const uint32_t step = std::min<uint32_t>(left, sizeof(text));
        if (!m_file.ReadExactly(text, step))
            return Fail("the block ends inside %s", what);
        // Example: fieldSize 8 and length 20 read one step of 20, keep 7 bytes and leave field[7]
        // zero from the memset.
        for (uint32_t i = 0; i < step && kept + 1 < fieldSize; ++i)
            field[kept++] = text[i];
        left -= step;
    }
    // The text stops at its first NUL; the bytes after it stay clear.
    const size_t end = std::strlen(field);
    std::memset(field + end, 0, fieldSize - end);
    return true;
}

bool CQelBlockReader::Tag(const char* letters)
{
    if (Failed())
        return false;
    uint8_t bytes[BLOCK_TAG_SIZE] = {};
    uint32_t read = 0;
    m_file.Read(bytes, sizeof(bytes), &read);
    const uint8_t length[4] = {4, 0, 0, 0};
    // The first four bytes must be the length 4 in little-endian, then the three letters and a
    // NUL.
    if (read == sizeof(bytes) && std::memcmp(bytes, length, 4) == 0 && std::memcmp(bytes + 4, letters, 3) == 0 &&
        bytes[7] == 0)
        return true;
    // Steps back by exactly what was read, so a short read near the end also leaves the position
    // where it was.
    m_file.Skip(-static_cast<int32_t>(read));
    return false;
}
