/*
 * Loads and saves data-tree files. On loading, the bytes come from the file layer, are decoded to
 * UTF-16 text and parsed into top-level nodes; on saving, the nodes go through a text writer and
 * then to the file. Nested loads share one SDataParseState, whose openFiles stack holds the
 * normalized names of the files being parsed. A load of a file already on that stack is refused
 * rather than read again.
 */
#include "core/DataFile.h"

#include "core/DataTextWriter.h"
#include "core/DataTreeParser.h"
#include "core/FileBytes.h"
#include "utility/source/QelPathResolve.h"

#include <cstdlib>

namespace
{
// Two names for one file must compare equal: separators and letter case differ.
std::string IncludeKey(const char* path)
{
    // Two spellings of the same existing file become one absolute path after ResolvePathNoCase and
    // realpath, and lowercasing makes the comparison ignore case. If realpath fails, the resolved
    // name is used as it is.
    std::string key = ResolvePathNoCase(path);
    if (char* real = realpath(key.c_str(), nullptr))
    {
        key = real;
        free(real);
    }
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
}
} // namespace

bool LoadDataFileNodesAt(const char* path, CDataNodeList& nodes, int depth, SDataParseState& state)
{
    std::string key = IncludeKey(path);
    for (const std::string& open : state.openFiles)
        if (open == key)
            return false;
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, bytes))
        return false;
    std::u16string text = DecodeDataText(bytes.data(), bytes.size());
    // The key is pushed only around the parse, so a later load of the same file that is not nested
    // is allowed.
    state.openFiles.push_back(key);
    ParseDataText(text.c_str(), nodes, depth, state);
    state.openFiles.pop_back();
    return true;
}

bool LoadDataFileNodes(const char* path, CDataNodeList& nodes, int depthLimit)
{
    SDataParseState state;
    state.depthLimit = depthLimit;
    // Each top-level load gets a fresh state: depth starts at 0 and no file is open.
    return LoadDataFileNodesAt(path, nodes, 0, state);
}

bool ParseDataBytes(const uint8_t* bytes, size_t size, CDataNodeList& nodes, int depthLimit, uint32_t* stoppedLine)
{
    SDataParseState state;
    state.depthLimit = depthLimit;
    std::u16string text = DecodeDataText(bytes, size);
    ParseDataText(text.c_str(), nodes, 0, state);
    // This function returns true either way, so the stopped line is how a caller learns that the
    // text ended early.
    if (stoppedLine)
        *stoppedLine = state.stoppedLine;
    return true;
}

bool LoadDataTree(const char* path, CDataTree** tree, int depthLimit)
{
    CDataNodeList nodes;
    if (!tree || !LoadDataFileNodes(path, nodes, depthLimit) || nodes.empty())
        return false;
    *tree = static_cast<CDataTree*>(nodes.front().release());
    return true;
}

std::vector<uint8_t> EncodeDataNode(const CDataNode& node, bool indent)
{
    CDataTextWriter writer;
    node.Write(writer, 0, indent);
    // Whether the bytes are scrambled depends on the global flag at the moment of encoding.
    return writer.Encode(GetDataTreeScramble());
}

bool SaveDataTree(const char* path, const CDataNode* node, bool indent)
{
    // A null node writes nothing and returns false.
    return node && WriteFileBytes(path, EncodeDataNode(*node, indent));
}

std::vector<uint8_t> EncodeDataNodes(const CDataNodeList& nodes, bool indent, bool scrambled)
{
    CDataTextWriter writer;
    for (const auto& node : nodes)
        node->Write(writer, 0, indent);
    return writer.Encode(scrambled);
}

bool SaveDataFileNodes(const char* path, const CDataNodeList& nodes, bool indent)
{
    return WriteFileBytes(path, EncodeDataNodes(nodes, indent, GetDataTreeScramble()));
}
