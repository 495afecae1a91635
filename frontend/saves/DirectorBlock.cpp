/*
 * Writes and reads the director's block of a save in its fixed layout. Only the tail tells the
 * block apart from its older form. MeasureDirectorBlock looks for a valid tail in the last bytes
 * it is given, so a caller can pass ReadDirectorBlock exactly OLDER_SIZE or SIZE bytes.
 */
#include "frontend/saves/DirectorBlock.h"

#include "utility/source/QelBlockReader.h"
#include "utility/source/QelMemoryFile.h"

namespace
{
const char* const TAIL_TAG = "V_S";
// 9 bytes, so a full block is 88.
constexpr size_t TAIL_SIZE = SDirectorBlock::SIZE - SDirectorBlock::OLDER_SIZE;

// The tail read: its tag and a strike byte of 0 or 1.
bool ReadTail(CQelBlockReader& in, uint8_t& strikeDone)
{
    bool strike = false;
    if (!in.Tag(TAIL_TAG))
        return in.Fail("the director's tail has no tag");
    if (!in.Flag(strike, "the strike flag"))
        return false;
    strikeDone = strike ? 1 : 0;
    return true;
}

bool HasTail(const uint8_t* data, size_t size)
{
    // Fewer than SIZE bytes cannot hold a block with a tail. Otherwise only the last TAIL_SIZE
    // bytes are parsed, and the bytes before them are not looked at.
    if (!data || size < SDirectorBlock::SIZE)
        return false;
    CQelMemoryFile file(data + size - TAIL_SIZE, TAIL_SIZE);
    CQelBlockReader in(file);
    uint8_t strike = 0;
    return ReadTail(in, strike);
}

// Flag bytes are read as set or clear whatever their value.
template <size_t N>
bool ReadFlags(CQelBlockReader& in, uint8_t (&bytes)[N], const char* what)
{
    if (!in.Bytes(bytes, N, what))
        return false;
    for (uint8_t& byte : bytes)
        byte = byte != 0 ? 1 : 0;
    return true;
}

template <size_t N>
bool WriteBytes(CFileInterface& file, const uint8_t (&bytes)[N])
{
    return file.WriteExactly(bytes, N);
}
} // namespace

void WriteDirectorBlock(const SDirectorBlock& block, std::vector<uint8_t>& out)
{
    CQelMemoryFile file;
    file.WriteS32(block.stage);
    file.WriteS32(block.step);
    file.WriteS32(block.chatPage);
    WriteBytes(file, block.visit);
    WriteBytes(file, block.boss);
    WriteBytes(file, block.frontEnd);
    file.WriteS32(block.lastArrivalZone);
    WriteBytes(file, block.flight);
    file.WriteS32(block.lastZone28);
    file.WriteS32(block.lastZone60);
    file.WriteU8(block.flight28);
    file.WriteU8(block.flight31);
    file.WriteString(TAIL_TAG);
    // Any non-zero strike value is written as 1, the only set value the reader accepts.
    file.WriteU8(block.strikeDone != 0 ? 1 : 0);
    out.insert(out.end(), file.GetBytes().begin(), file.GetBytes().end());
}

size_t MeasureDirectorBlock(const uint8_t* data, size_t size)
{
    return HasTail(data, size) ? SDirectorBlock::SIZE : SDirectorBlock::OLDER_SIZE;
}

bool ReadDirectorBlock(const uint8_t* data, size_t size, SDirectorBlock& block)
{
    if (!data || (size != SDirectorBlock::OLDER_SIZE && size != SDirectorBlock::SIZE))
        return false;
    CQelMemoryFile file(data, size);
    CQelBlockReader in(file);
    SDirectorBlock read;
    in.S32(read.stage, "the stage");
    in.S32(read.step, "the step");
    in.S32(read.chatPage, "the chat page");
    ReadFlags(in, read.visit, "the visit chats");
    ReadFlags(in, read.boss, "the boss chats");
    ReadFlags(in, read.frontEnd, "the front-end chats");
    in.S32(read.lastArrivalZone, "the last arrival zone");
    ReadFlags(in, read.flight, "the flight chats");
    in.S32(read.lastZone28, "the last zone of chat 28");
    in.S32(read.lastZone60, "the last zone of chat 60");
    uint8_t late[2] = {};
    // These two go through ReadFlags too, so any non-zero byte is stored as 1.
    ReadFlags(in, late, "the late flight chats");
    read.flight28 = late[0];
    read.flight31 = late[1];
    // Only a full-size block has a tail to read; an older one keeps the default strike of 0.
    if (size == SDirectorBlock::SIZE && !in.Failed())
        ReadTail(in, read.strikeDone);
    if (in.Failed())
        return false;
    block = read;
    return true;
}
