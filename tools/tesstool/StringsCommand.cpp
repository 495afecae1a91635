// tesstool strings: makes the game's string table from our own source and shows
// what the game's reader finds in a table.
//   strings build SRC OUT     compiles a UTF-8 source into a table
//   strings get TBL ID|KEY    the text at a fixed id (0x...) or of a key, language 0
//   strings dump TBL          every entry of every language with its id

#include "core/FileBytes.h"
#include "core/StringTable.h"
#include "core/StringTableSource.h"
#include "core/StringTableWriter.h"
#include "core/Utf8Text.h"
#include "tools/tesstool/ToolCommand.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Converts a table string to UTF-8 for printing, writing each newline as the two characters \n so
// that each dump entry stays on one tab-separated line.
std::string Printable(const CWString& text)
{
    std::string out;
    for (char c : Utf16ToUtf8(std::u16string(text.GetText())))
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

// Reads the whole source as bytes, parses it and builds one language object per language, then
// encodes them. The encoder gets 2 when the source has second texts, otherwise 1. Any failure
// returns 1, with the path involved in the message.
int Build(const std::string& sourcePath, const std::string& outPath)
{
    std::ifstream in(sourcePath, std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "tesstool strings: cannot read %s\n", sourcePath.c_str());
        return 1;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CStringTableSource source;
    std::vector<std::unique_ptr<CStringTableLanguage>> languages;
    std::string error;
    if (!source.Parse(text, error) || !source.Build(languages, error))
    {
        std::fprintf(stderr, "%s: %s\n", sourcePath.c_str(), error.c_str());
        return 1;
    }
    // The encoder takes plain pointers; languages keeps ownership and outlives the call.
    std::vector<const CStringTableLanguage*> views;
    for (const auto& language : languages)
        views.push_back(language.get());
    if (!WriteFileBytes(outPath.c_str(), EncodeStringTable(views, source.HasSecondTexts() ? 2 : 1)))
    {
        std::fprintf(stderr, "tesstool strings: cannot write %s\n", outPath.c_str());
        return 1;
    }
    return 0;
}

bool Load(const std::string& path, CStringTable& table)
{
    // One message covers both a missing file and a malformed one, since Load reports only success
    // or failure.
    if (table.Load(path.c_str()))
        return true;
    std::fprintf(stderr, "tesstool strings: %s is missing or not a string table\n", path.c_str());
    return false;
}

// Only language 0 is searched. A "0x" or "0X" prefix means a hex id; anything else is a key,
// looked up by its UTF-16 form. A malformed id returns 2, while an unknown key or an id with no
// text returns 1.
int Get(const std::string& path, const std::string& what)
{
    CStringTable table;
    if (!Load(path, table) || !table.SelectLanguage(0))
        return 1;
    uint32_t id = 0;
    if (what.compare(0, 2, "0x") == 0 || what.compare(0, 2, "0X") == 0)
    {
        char* end = nullptr;
        unsigned long value = std::strtoul(what.c_str() + 2, &end, 16);
        // end must reach the end of the string, so "0x12g" is refused. The upper bound matters
        // where unsigned long is wider than 32 bits.
        if (*end != '\0' || value > 0xFFFFFFFFul)
        {
            std::fprintf(stderr, "tesstool strings: bad id %s\n", what.c_str());
            return 2;
        }
        id = static_cast<uint32_t>(value);
    }
    else
    {
        std::u16string key;
        if (!Utf8ToUtf16(what, key) || !table.FindIdW(key.c_str(), id))
        {
            std::fprintf(stderr, "tesstool strings: no key %s\n", what.c_str());
            return 1;
        }
    }
    const CWString* text = nullptr;
    if (!table.GetText(id, text))
    {
        std::fprintf(stderr, "tesstool strings: no text at 0x%08x\n", id);
        return 1;
    }
    std::printf("%s\n", Utf16ToUtf8(text->GetText()).c_str());
    return 0;
}

int Dump(const std::string& path)
{
    CStringTable table;
    if (!Load(path, table))
        return 1;
    // For each language, prints its name in brackets, then every bucket in order. Each entry gets
    // the id that MakeId builds from its bucket and position, then its key and its text, plus a
    // second text after "|" only when one is present.
    for (uint32_t l = 0; l < table.GetLanguageCount(); ++l)
    {
        const CStringTableLanguage* language = table.GetLanguage(l);
        std::printf("[%s]\n", Printable(language->m_name).c_str());
        for (size_t bucket = 0; bucket < STRING_TABLE_BUCKETS; ++bucket)
        {
            const std::vector<SStringTableEntry>& entries = language->m_buckets[bucket];
            for (size_t position = 0; position < entries.size(); ++position)
            {
                const SStringTableEntry& entry = entries[position];
                std::printf("0x%08x\t%s\t%s",
                            CStringTable::MakeId(static_cast<uint8_t>(bucket), static_cast<uint32_t>(position)),
                            Printable(entry.key).c_str(), Printable(entry.text).c_str());
                if (!entry.secondText.IsEmpty())
                    std::printf("\t| %s", Printable(entry.secondText).c_str());
                std::printf("\n");
            }
        }
    }
    return 0;
}

// Dispatches on the first word together with the argument count; any other form prints the usage
// and returns 2.
int Run(const std::vector<std::string>& args)
{
    if (args.size() == 3 && args[0] == "build")
        return Build(args[1], args[2]);
    if (args.size() == 3 && args[0] == "get")
        return Get(args[1], args[2]);
    if (args.size() == 2 && args[0] == "dump")
        return Dump(args[1]);
    std::fprintf(stderr, "usage: tesstool strings build SRC OUT | get TBL ID|KEY | dump TBL\n");
    return 2;
}

// A namespace-scope object, so it is built before main runs; it carries the command word, its
// usage text and Run.
CToolCommand s_strings("strings", "build SRC OUT | get TBL ID|KEY | dump TBL", &Run);
} // namespace
