/*
 * Typed reads and writes built on each file object's own Read and Write. Integers go out
 * little-endian with a fixed byte count whatever the host order, and floats go out as their 32-bit
 * pattern. Strings are a 32-bit length that counts the terminating NUL, then the bytes. Every
 * typed call passes through ReadExactly or WriteExactly, so a short transfer counts as failure.
 * Vector calls stop at the first failing float, and the floats already read stay stored.
 */
#include "utility/source/QelFile.h"

#include <cstring>

// The typed transfers of every file object, built on its Read and Write.

namespace
{
// Writes the lowest `bytes` bytes of value, lowest first and higher bytes dropped: 0x1234 with 2
// gives 34 12.
void StoreLe(uint8_t* out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

// The inverse of StoreLe: bytes 34 12 give 0x1234.
uint32_t LoadLe(const uint8_t* in, int bytes)
{
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<uint32_t>(in[i]) << (8 * i);
    return value;
}

// memcpy copies the float's exact bit pattern into the integer, without the aliasing that a
// pointer cast would need.
uint32_t FloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

float BitsFloat(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}
} // namespace

bool CFileInterface::ReadExactly(void* buffer, uint32_t count)
{
    uint32_t got = 0;
    // A successful Read that delivers fewer bytes, such as 2 of 4 at the end of the file, is a
    // failure here; the partial bytes stay in buffer.
    return Read(buffer, count, &got) && got == count;
}

bool CFileInterface::WriteExactly(const void* buffer, uint32_t count)
{
    uint32_t put = 0;
    return Write(buffer, count, &put) && put == count;
}

bool CFileInterface::ReadU8(uint8_t& value)
{
    return ReadExactly(&value, 1);
}

bool CFileInterface::ReadS8(int8_t& value)
{
    uint8_t byte;
    if (!ReadU8(byte))
        return false;
    // The byte is taken as two's complement: 0xFF gives -1.
    value = static_cast<int8_t>(byte);
    return true;
}

bool CFileInterface::ReadU16(uint16_t& value)
{
    uint8_t bytes[2];
    if (!ReadExactly(bytes, 2))
        return false;
    value = static_cast<uint16_t>(LoadLe(bytes, 2));
    return true;
}

bool CFileInterface::ReadU32(uint32_t& value)
{
    uint8_t bytes[4];
    if (!ReadExactly(bytes, 4))
        return false;
    value = LoadLe(bytes, 4);
    return true;
}

bool CFileInterface::ReadS32(int32_t& value)
{
    uint32_t bits;
    if (!ReadU32(bits))
        return false;
    // Values above INT32_MAX wrap to negatives, so the bytes FF FF FF FF give -1, matching
    // WriteS32.
    value = static_cast<int32_t>(bits);
    return true;
}

bool CFileInterface::ReadFloat(float& value)
{
    uint32_t bits;
    if (!ReadU32(bits))
        return false;
    value = BitsFloat(bits);
    return true;
}

bool CFileInterface::ReadVec2(float& x, float& y)
{
    return ReadFloat(x) && ReadFloat(y);
}

bool CFileInterface::ReadVec3(float& x, float& y, float& z)
{
    return ReadFloat(x) && ReadFloat(y) && ReadFloat(z);
}

bool CFileInterface::ReadString(char* buffer, uint32_t bufferSize, uint32_t* length)
{
    // Every failure leaves an empty text: a caller that goes on with the buffer
    // must never find it unterminated or half filled.
    if (!buffer || bufferSize == 0)
        return false;
    buffer[0] = '\0';
    uint32_t stored;
    // stored counts the NUL as WriteString writes it. A length larger than the buffer is refused
    // before any text is read, which leaves the 4 length bytes consumed and the text unread; with
    // bufferSize 8, a stored 9 is refused.
    if (!ReadU32(stored) || stored == 0 || stored > bufferSize)
        return false;
    if (!ReadExactly(buffer, stored))
    {
        buffer[0] = '\0';
        return false;
    }
    // A stored text without its NUL is terminated here when there is room.
    if (buffer[stored - 1] != '\0')
    {
        // Eight bytes "abcdefgh" with no NUL in an 8-byte buffer leave no room for one and are
        // refused; in a 9-byte buffer the NUL goes at index 8.
        if (stored == bufferSize)
        {
            buffer[0] = '\0';
            return false;
        }
        buffer[stored] = '\0';
    }
    // length is the stored count, not strlen: "abc" written by WriteString reports 4, even if an
    // earlier byte is NUL.
    if (length)
        *length = stored;
    return true;
}

bool CFileInterface::WriteU8(uint8_t value)
{
    return WriteExactly(&value, 1);
}

bool CFileInterface::WriteU16(uint16_t value)
{
    uint8_t bytes[2];
    StoreLe(bytes, value, 2);
    return WriteExactly(bytes, 2);
}

bool CFileInterface::WriteU32(uint32_t value)
{
    uint8_t bytes[4];
    StoreLe(bytes, value, 4);
    return WriteExactly(bytes, 4);
}

bool CFileInterface::WriteS32(int32_t value)
{
    return WriteU32(static_cast<uint32_t>(value));
}

bool CFileInterface::WriteFloat(float value)
{
    return WriteU32(FloatBits(value));
}

bool CFileInterface::WriteVec2(float x, float y)
{
    return WriteFloat(x) && WriteFloat(y);
}

bool CFileInterface::WriteVec3(float x, float y, float z)
{
    return WriteFloat(x) && WriteFloat(y) && WriteFloat(z);
}

bool CFileInterface::WriteString(const char* text)
{
    if (!text)
        return false;
    // The +1 sends the NUL too: "abc" becomes 04 00 00 00 'a' 'b' 'c' 00.
    size_t length = std::strlen(text) + 1;
    // size_t may be wider than the 32-bit count, so texts of 4 GiB or more are refused.
    if (length > UINT32_MAX)
        return false;
    // The length goes out first; if the text then fails, the length has already been written.
    return WriteU32(static_cast<uint32_t>(length)) && WriteExactly(text, static_cast<uint32_t>(length));
}
