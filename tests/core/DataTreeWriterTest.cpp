/*
 * Tests for EncodeDataNode: a sample tree is written as UTF-16LE bytes and checked unit by unit in
 * the indented and flat forms, then read back with ParseDataBytes to show the reader gets the same
 * tree. Scrambling is a global switch set by SetDataTreeScramble, so each test turns it on just
 * before encoding and off just after, and the reader gets the scrambled bytes back with the switch
 * off. Value text that could break a line or open a block is checked to come back rewritten
 * without changing the file's shape. CSettingsWriter is checked to append keys in the order of its
 * calls.
 */
#include "core/DataFile.h"
#include "core/DataTextWriter.h"
#include "core/SettingsWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// The sample holds one of each case the writer must keep: a negative int, a value with a space, an
// empty value, a nested named block, an anonymous block, and a value containing "//".
std::unique_ptr<CDataTree> MakeSample()
{
    auto root = std::make_unique<CDataTree>(u"root");
    root->AddInt("a", -3);
    auto inner = new CDataTree(u"inner");
    inner->AddString("b", "x y");
    inner->AddChild(new CDataValue(u"empty", u""));
    root->AddChild(inner);
    root->AddChild(new CDataTree()); // anonymous
    root->AddChild(new CDataValue(u"note", u"12 // twelve"));
    return root;
}

// Pairs bytes little-endian into units from `from` on; the i + 1 bound drops a trailing odd byte,
// so {FF, FE, 'r', 0} from 2 gives u"r".
std::u16string Units(const std::vector<uint8_t>& bytes, size_t from)
{
    std::u16string text;
    for (size_t i = from; i + 1 < bytes.size(); i += 2)
        text += static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
    return text;
}

// Anything other than exactly one top-level node, such as a stray or broken block, gives null and
// fails the caller's ASSERT_TRUE; release takes the node out before the list is destroyed.
std::unique_ptr<CDataTree> Reparse(const std::vector<uint8_t>& bytes)
{
    CDataNodeList nodes;
    ParseDataBytes(bytes.data(), bytes.size(), nodes);
    if (nodes.size() != 1)
        return nullptr;
    return std::unique_ptr<CDataTree>(static_cast<CDataTree*>(nodes[0].release()));
}

// Both trees written flat give the same text.
std::u16string Flat(const CDataNode& node)
{
    // Skips the two-byte marker; flat text has no indentation, so trees written with different
    // indenting still compare equal.
    return Units(EncodeDataNode(node, false), 2);
}
} // namespace

TEST(DataTreeWriter, ExactIndentedAndFlatText)
{
    std::unique_ptr<CDataTree> root = MakeSample();
    std::vector<uint8_t> bytes = EncodeDataNode(*root, true);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFE);
    // Each level adds one tab, a name and its value are split by a tab, and an empty value still
    // gets its tab.
    EXPECT_EQ(Units(bytes, 2), u"root\r\n{\r\n"
                               u"\ta\t-3\r\n"
                               u"\tinner\r\n\t{\r\n\t\tb\tx y\r\n\t\tempty\t\r\n\t}\r\n"
                               u"\t{\r\n\t}\r\n"
                               u"\tnote\t12 // twelve\r\n"
                               u"}\r\n");
    EXPECT_EQ(Flat(*root), u"root\r\n{\r\n"
                           u"a\t-3\r\n"
                           u"inner\r\n{\r\nb\tx y\r\nempty\t\r\n}\r\n"
                           u"{\r\n}\r\n"
                           u"note\t12 // twelve\r\n"
                           u"}\r\n");
}

TEST(DataTreeWriter, RoundTripsThroughTheReader)
{
    std::unique_ptr<CDataTree> root = MakeSample();
    for (bool indent : {true, false})
    {
        std::unique_ptr<CDataTree> again = Reparse(EncodeDataNode(*root, indent));
        ASSERT_TRUE(again);
        EXPECT_EQ(Flat(*again), Flat(*root));
        int32_t value = 0;
        EXPECT_TRUE(again->GetInt("a", value));
        EXPECT_EQ(value, -3);
    }
}

TEST(DataTreeWriter, ScrambledFormRoundTrips)
{
    std::unique_ptr<CDataTree> root = MakeSample();
    SetDataTreeScramble(true);
    std::vector<uint8_t> bytes = EncodeDataNode(*root, true);
    SetDataTreeScramble(false);
    ASSERT_GE(bytes.size(), 6u);
    EXPECT_EQ(bytes[0], 0xAA);
    EXPECT_EQ(bytes[1], 0xFF);
    // Unit i after the marker is XORed with 23827 + i.
    EXPECT_EQ(bytes[2] | bytes[3] << 8, u'r' ^ 23827);
    // The key grows by one per unit, so the second unit uses 23828.
    EXPECT_EQ(bytes[4] | bytes[5] << 8, u'o' ^ 23828);
    std::unique_ptr<CDataTree> again = Reparse(bytes);
    ASSERT_TRUE(again);
    EXPECT_EQ(Flat(*again), Flat(*root));

    // A long file runs the counter past 16 bits and wraps.
    CDataTree big(u"big");
    for (int i = 0; i < 4000; ++i)
        big.AddInt(("v" + std::to_string(i)).c_str(), i);
    SetDataTreeScramble(true);
    std::vector<uint8_t> bigBytes = EncodeDataNode(big, true);
    SetDataTreeScramble(false);
    // The key 23827 + i reaches 65536 at i = 41709, so more units than 65536 - 23827 proves the
    // encoder passed the wrap.
    ASSERT_GT(bigBytes.size() / 2, 65536u - 23827u);
    std::unique_ptr<CDataTree> bigAgain = Reparse(bigBytes);
    ASSERT_TRUE(bigAgain);
    int32_t last = 0;
    // The last value lies past the wrap, so reading it back shows the wrapped keys decode too.
    EXPECT_TRUE(bigAgain->GetInt("v3999", last));
    EXPECT_EQ(last, 3999);
}

TEST(DataTreeWriter, NoValueTextChangesTheShapeOfTheFile)
{
    // Texts a player could type (a name, say) that would split the line or open a
    // block when read back; the value after them must survive, and so must the file.
    struct SCase
    {
        const char* text;
        const char* readBack;
    };
    // Line breaks come back as spaces and a '{' at the start of the value comes back as '(';
    // braces elsewhere stay, since a brace after a value is read as text.
    const SCase cases[] = {
        {"two\r\nlines", "two  lines"}, {"{abc}", "(abc}"}, {" \t{", "("}, {"a{b}", "a{b}"}, {"}", "}"},
    };
    for (const SCase& c : cases)
    {
        CDataTree tree(u"t");
        tree.SetString("name", c.text);
        tree.AddInt("after", 1);
        std::unique_ptr<CDataTree> again = Reparse(EncodeDataNode(tree, true));
        ASSERT_TRUE(again) << c.text;
        char text[32];
        ASSERT_TRUE(again->GetString("name", text, sizeof(text))) << c.text;
        EXPECT_STREQ(text, c.readBack);
        int32_t after = 0;
        EXPECT_TRUE(again->GetInt("after", after)) << c.text;
        // Exactly two children shows no stray value or block appeared.
        EXPECT_EQ(again->GetChildCount(), 2u) << c.text;
    }
}

TEST(SettingsWriter, AppendsKeysInCallOrder)
{
    CDataTree tree;
    CSettingsWriter writer;
    bool fullscreen = false;
    int32_t width = 800;
    writer.WriteBool(tree, "r_fullscreen", &fullscreen);
    writer.WriteInt(tree, "r_backBufferWidth", &width);
    writer.WriteInt(tree, "r_missing", nullptr);
    // A null pointer writes no key, a bool is written as "false", and the anonymous root has no
    // name line, so the text starts with "{".
    EXPECT_EQ(Units(EncodeDataNode(tree, true), 2), u"{\r\n\tr_fullscreen\tfalse\r\n\tr_backBufferWidth\t800\r\n}\r\n");
}
