#pragma once
// Reads the blocks of the game's binary files value by value through the file layer,
// little-endian, a string being a 32-bit length (its NUL counted) and its bytes. Every
// read checks that the file holds what it takes; the first failure is kept with its
// reason ("the block ends before the score", or what the caller says with Fail) and
// every later read fails too, so a reader can go on and ask once at the end.

#include <cstddef>
#include <cstdint>
#include <string>

class CFileInterface;

class CQelBlockReader
{
public:
    explicit CQelBlockReader(CFileInterface& file) : m_file(file) {}

    bool Failed() const { return !m_reason.empty(); }
    const std::string& GetReason() const { return m_reason; }
    // Keeps the first reason; always false.
    bool Fail(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // `what` names the value in the reason when the file ends before it.
    bool U8(uint8_t& value, const char* what);
    bool U32(uint32_t& value, const char* what);
    bool S32(int32_t& value, const char* what);
    // A byte of 0 or 1.
    bool Flag(bool& value, const char* what);
    // A float that is a number (not infinite, not NaN).
    bool Float(float& value, const char* what);
    bool Bytes(void* out, size_t count, const char* what);
    // A string that fits the field with its NUL: refused when longer, or empty of its
    // NUL (a count of 0).
    bool Text(char* field, uint32_t fieldSize, const char* what);
    // A string of at most `limit` stored bytes, cut to fit the field (the rest is read
    // past, and the text stops at its first NUL).
    bool CutText(char* field, uint32_t fieldSize, uint32_t limit, const char* what);
    // An optional tag (a 32-bit 4, the three letters and their NUL): true, read, when
    // it stands at the position; otherwise false with the file where it stood, and what
    // follows is read as the older layout has it. Never a failure.
    bool Tag(const char* letters);

    CFileInterface& GetFile() { return m_file; }

private:
    bool Ends(const char* what);

    CFileInterface& m_file;
    std::string m_reason;
};

// The bytes of a tag as the file layer stores it.
constexpr size_t BLOCK_TAG_SIZE = 8;
