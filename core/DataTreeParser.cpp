/*
 * Turns a data file's decoded UTF-16 text into trees of blocks and values. ParseDataText reads
 * top-level blocks one after another through ParseDataNode, which checks the depth limit and the
 * set of failed places in the shared state before handing off to ParseBlockAt. ParseBlockAt reads
 * an optional name and a brace, then tries each inner line first as a nested block and then as a
 * value line from ParseDataValue, and splices "#include" files in through LoadDataFileNodesAt one
 * level deeper. GetDataTextLine gives nodes their lines by counting forward from the last counted
 * place, and ParseDataText saves and restores that count and the failure set around each text, so
 * an included file never disturbs its includer's.
 */
#include "core/DataTreeParser.h"

#include "core/DataTextWriter.h"
#include "core/TextRoutines.h"

namespace
{
bool IsNameStart(char16_t unit)
{
    // Only the first unit is checked here; TokenLengthW decides where the name ends.
    return IsDigitUnit(unit) || IsAsciiLetterUnit(unit) || unit == u'_';
}

// To the start of the next line, never past the terminator.
const char16_t* NextLine(const char16_t* at)
{
    while (*at != 0 && *at != u'\n')
        ++at;
    return *at == u'\n' ? at + 1 : at;
}

bool StartsWithNoCase(const char16_t* text, const char16_t* prefix)
{
    for (; *prefix != 0; ++text, ++prefix)
        if (FoldUnit(*text) != FoldUnit(*prefix))
            return false;
    return true;
}

// "#include path": the included file's blocks become children of the block.
void SpliceInclude(const char16_t* line, CDataTree& block, int depth, SDataParseState& state)
{
    // The include line parses as a value named "#include" whose text is the path, which is why
    // ParseDataValue accepts a leading '#'. An include past the depth limit is dropped without a
    // trace.
    std::unique_ptr<CDataValue> value = ParseDataValue(line);
    if (!value || depth + 1 > state.depthLimit)
        return;
    // Room for the longest value text plus its terminator.
    char path[DATA_VALUE_MAX + 1];
    NarrowText(value->GetTrimmedText().c_str(), path, sizeof(path));
    CDataNodeList included;
    LoadDataFileNodesAt(path, included, depth + 1, state);
    // Appended as parsed blocks, so included blocks count toward the block's parsed block count.
    for (auto& node : included)
        block.AppendParsedBlock(std::move(node));
}
} // namespace

std::u16string DecodeDataText(const uint8_t* bytes, size_t size)
{
    std::u16string text;
    // The marker is the first two bytes read little-endian; fewer than two bytes always means
    // 8-bit text.
    uint16_t marker = size >= 2 ? static_cast<uint16_t>(bytes[0] | bytes[1] << 8) : 0;
    if (marker == DATA_MARKER_UTF16 || marker == DATA_MARKER_SCRAMBLED)
    {
        bool scrambled = marker == DATA_MARKER_SCRAMBLED;
        uint16_t counter = DATA_SCRAMBLE_SEED;
        text.reserve((size - 2) / 2 + 1);
        // The counter moves on with every unit, so each unit is unscrambled with its own value. An
        // odd trailing byte is dropped: with 7 bytes the units are at 2 and 4, and byte 6 is never
        // read.
        for (size_t at = 2; at + 1 < size; at += 2, ++counter)
        {
            char16_t unit = static_cast<char16_t>(bytes[at] | bytes[at + 1] << 8);
            if (scrambled)
                unit = static_cast<char16_t>(unit ^ counter);
            // A zero unit ends the text early, like the NUL byte of 8-bit text.
            if (unit == 0)
                break;
            text += unit;
        }
        text += u'\n';
        return text;
    }
    text.reserve(size);
    // The 8-bit form gets no line break appended.
    for (size_t at = 0; at < size && bytes[at] != 0; ++at)
        text += WidenChar(static_cast<char>(bytes[at]));
    return text;
}

uint32_t GetDataTextLine(SDataParseState& state, const char16_t* at)
{
    if (!state.textStart || at < state.textStart)
        return 0;
    if (!state.countedTo || at < state.countedTo)
    {
        state.countedTo = state.textStart;
        state.countedLine = 1;
    }
    for (; state.countedTo < at; ++state.countedTo)
        if (*state.countedTo == u'\n')
            ++state.countedLine;
    return state.countedLine;
}

void ParseDataText(const char16_t* text, CDataNodeList& nodes, int depth, SDataParseState& state)
{
    std::set<std::pair<const char16_t*, int>> failedBlocks;
    std::set<std::pair<const char16_t*, int>>* outer = state.failedBlocks;
    state.failedBlocks = &failedBlocks;
    // An included file has lines of its own; the includer's count resumes after it.
    const char16_t* outerStart = state.textStart;
    const char16_t* outerCounted = state.countedTo;
    uint32_t outerLine = state.countedLine;
    state.textStart = text;
    state.countedTo = nullptr;
    const char16_t* cursor = text;
    while (*SkipBlanksAndCommentsW(cursor) != 0)
    {
        std::unique_ptr<CDataTree> block = ParseDataNode(cursor, depth, state);
        if (!block)
        {
            // Only the outermost text records where it stopped, and only the first stop; a failing
            // included file leaves the record unchanged.
            if (!outerStart && state.stoppedLine == 0)
            {
                state.stoppedAt = SkipBlanksAndCommentsW(cursor);
                state.stoppedLine = GetDataTextLine(state, state.stoppedAt);
            }
            break;
        }
        nodes.push_back(std::move(block));
    }
    state.failedBlocks = outer;
    state.textStart = outerStart;
    state.countedTo = outerCounted;
    state.countedLine = outerLine;
}

std::unique_ptr<CDataValue> ParseDataValue(const char16_t* cursor)
{
    const char16_t* at = SkipBlanksAndCommentsW(cursor);
    if (!IsNameStart(*at) && *at != u'#')
        return nullptr;
    size_t nameLength = TokenLengthW(at);
    if (nameLength > DATA_NAME_MAX)
        return nullptr;
    std::u16string name(at, nameLength);
    at += nameLength;
    // Skips whatever follows the name up to the first blank or line end, then the blanks before
    // the text.
    while (*at != 0 && *at != u'\t' && *at != u'\n' && *at != u' ')
        ++at;
    while (*at == u' ' || *at == u'\t')
        ++at;
    // When the text starts with "//" the whole rest of the line is skipped and the value is empty;
    // "speed 5 // fast" instead keeps "5 // fast" as its text.
    if (at[0] == u'/' && at[1] == u'/')
        while (*at != 0 && *at != u'\n' && *at != u'\r')
            ++at;
    size_t valueLength = 0;
    while (at[valueLength] != 0 && at[valueLength] != u'\r' && at[valueLength] != u'\n')
        ++valueLength;
    // A value line over 256 units is malformed, which fails the block holding it.
    if (valueLength > DATA_VALUE_MAX)
        return nullptr;
    return std::make_unique<CDataValue>(name, std::u16string(at, valueLength));
}

namespace
{
std::unique_ptr<CDataTree> ParseBlockAt(const char16_t*& cursor, int depth, SDataParseState& state);
} // namespace

std::unique_ptr<CDataTree> ParseDataNode(const char16_t*& cursor, int depth, SDataParseState& state)
{
    if (depth > state.depthLimit)
        return nullptr;
    // Calls made outside ParseDataText have no failure set and simply parse.
    if (!state.failedBlocks)
        return ParseBlockAt(cursor, depth, state);
    const std::pair<const char16_t*, int> place(cursor, depth);
    if (state.failedBlocks->count(place))
        return nullptr;
    std::unique_ptr<CDataTree> block = ParseBlockAt(cursor, depth, state);
    // The place is keyed before parsing because the cursor is left untouched on failure.
    if (!block)
        state.failedBlocks->insert(place);
    return block;
}

namespace
{
std::unique_ptr<CDataTree> ParseBlockAt(const char16_t*& cursor, int depth, SDataParseState& state)
{
    const char16_t* at = SkipBlanksAndCommentsW(cursor);
    // Only one leading block comment is skipped; an unterminated one runs to the end of the text.
    if (at[0] == u'/' && at[1] == u'*')
    {
        at += 2;
        while (*at != 0 && !(at[0] == u'*' && at[1] == u'/'))
            ++at;
        if (*at != 0)
            at += 2;
        at = SkipBlanksAndCommentsW(at);
    }

    auto block = std::make_unique<CDataTree>();
    block->SetLine(GetDataTextLine(state, at));
    // A block without a name, just "{ ... }", is accepted with an empty name.
    if (IsNameStart(*at))
    {
        size_t nameLength = TokenLengthW(at);
        if (nameLength > DATA_NAME_MAX)
            return nullptr;
        block->SetName(std::u16string(at, nameLength));
        at += nameLength;
    }
    at = SkipBlanksAndCommentsW(at);
    if (*at != u'{')
        return nullptr;
    at = SkipBlanksAndCommentsW(at + 1);

    while (*at != u'}')
    {
        if (*at == 0)
            return nullptr; // the closing brace is missing
        // Lines starting with '#' other than "#include" are skipped whole.
        if (*at == u'#')
        {
            if (StartsWithNoCase(at, u"#include"))
                SpliceInclude(at, *block, depth, state);
            at = NextLine(at);
        }
        else
        {
            // A copy of the position, so a failed block attempt leaves the position for the value
            // attempt intact.
            const char16_t* child = at;
            if (std::unique_ptr<CDataTree> nested = ParseDataNode(child, depth + 1, state))
            {
                block->AppendParsedBlock(std::move(nested));
                at = child;
            }
            else if (std::unique_ptr<CDataValue> value = ParseDataValue(at))
            {
                value->SetLine(GetDataTextLine(state, at));
                block->AppendParsedValue(std::move(value));
                at = NextLine(at);
            }
            else
                return nullptr;
        }
        at = SkipBlanksAndCommentsW(at);
    }
    // The caller's cursor moves only here, once the whole block has parsed.
    cursor = SkipBlanksAndCommentsW(at + 1);
    return block;
}
} // namespace
