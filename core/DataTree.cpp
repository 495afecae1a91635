/*
 * Implements the data tree: named values that hold UTF-16 text, and named blocks that own their
 * children in order. Narrow names are widened and cut to DATA_NAME_MAX units before any lookup,
 * and names are compared without regard to case up to that length. The getters find the first
 * child with the name and read its text; they return false when that child is missing or is a
 * block, and the bool, integer and vector getters also return false when the text does not parse.
 * The setters change the first matching value in place or append a new one. Write outputs values
 * as name-tab-text lines and blocks as a name line, braces and indented children.
 */
#include "core/DataTree.h"

#include "core/DataTextWriter.h"
#include "core/TextRoutines.h"
#include "core/Vector2D.h"
#include "core/Vector3.h"

#include <algorithm>

namespace
{
std::u16string WidenName(const char* name)
{
    // The cut at DATA_NAME_MAX matches HasName, which compares only that many units.
    return WidenToU16(name, DATA_NAME_MAX);
}

// The value text as it can stand on its line: line breaks inside it would split
// it into two lines when read back, and a "{" as its first non-blank unit would
// make the reader take the line for the name of a block, which then swallows the
// rest of the file. That brace is written as "(".
std::u16string WritableValue(const std::u16string& text)
{
    // For example, "{ a }" is written as "( a }" and "x\ny" as "x y". The stored text itself is
    // not changed.
    std::u16string line(text);
    std::replace(line.begin(), line.end(), u'\r', u' ');
    std::replace(line.begin(), line.end(), u'\n', u' ');
    size_t first = line.find_first_not_of(u" \t");
    if (first != std::u16string::npos && line[first] == u'{')
        line[first] = u'(';
    return line;
}

std::u16string FromAscii(const char* text)
{
    // Each char is widened by its value with no decoding; here it is used on formatted number
    // text.
    return std::u16string(text, text + std::char_traits<char>::length(text));
}
} // namespace

std::u16string WidenToU16(const char* text, size_t maxUnits)
{
    std::u16string wide;
    // Stops at the terminator or after maxUnits units, whichever comes first, so "abcdef" with
    // maxUnits 4 gives "abcd".
    for (; *text != 0 && wide.size() < maxUnits; ++text)
        wide += WidenChar(*text);
    return wide;
}

void CDataNode::SetNameNarrow(const char* name)
{
    m_name = WidenName(name);
}

bool CDataNode::HasName(const char16_t* name) const
{
    // At most DATA_NAME_MAX units are compared, ignoring case, so two names that differ only
    // beyond that length count as equal.
    return CompareWideNoCaseN(m_name.c_str(), name, DATA_NAME_MAX) == 0;
}

// ---- values ----

CDataValue::CDataValue(const std::u16string& name, const std::u16string& text)
{
    SetName(name);
    SetText(text);
}

CDataNode* CDataValue::Clone() const
{
    // The line number is copied as well, so the clone reports the same source line.
    CDataValue* copy = new CDataValue(m_name, m_text);
    copy->SetLine(m_line);
    return copy;
}

bool CDataValue::Write(CDataTextWriter& out, int indentLevel, bool indent) const
{
    out.PutTabs(indentLevel, indent);
    out.Put(m_name);
    out.Put(u'\t');
    out.Put(WritableValue(m_text));
    out.PutLineEnd();
    return true;
}

std::u16string CDataValue::GetTrimmedText() const
{
    // TrimmedValueLengthW gives the length to keep, and the stored text is left as it is.
    return m_text.substr(0, TrimmedValueLengthW(m_text.c_str(), m_text.size()));
}

// ---- blocks ----

CDataNode* CDataTree::Clone() const
{
    CDataTree* copy = new CDataTree(m_name);
    copy->SetLine(m_line);
    for (const auto& child : m_children)
        copy->m_children.emplace_back(child->Clone());
    return copy;
}

bool CDataTree::Write(CDataTextWriter& out, int indentLevel, bool indent) const
{
    // An unnamed block writes only its braces.
    if (!m_name.empty())
    {
        out.PutTabs(indentLevel, indent);
        out.Put(m_name);
        out.PutLineEnd();
    }
    out.PutTabs(indentLevel, indent);
    out.Put(u'{');
    out.PutLineEnd();
    for (const auto& child : m_children)
        if (!child->Write(out, indentLevel + 1, indent))
            return false;
    out.PutTabs(indentLevel, indent);
    out.Put(u'}');
    out.PutLineEnd();
    return true;
}

CDataNode* CDataTree::GetChild(size_t index) const
{
    // An index out of range gives null instead of throwing.
    return index < m_children.size() ? m_children[index].get() : nullptr;
}

CDataTree* CDataTree::GetChildBlock(size_t index) const
{
    // The index counts blocks only, and the post-decrement reaches 0 exactly at the wanted block.
    // With the children value, block, block, index 1 gives the third child.
    for (const auto& child : m_children)
        if (child->IsBlock() && index-- == 0)
            return static_cast<CDataTree*>(child.get());
    return nullptr;
}

CDataNode* CDataTree::FindChild(const char* name) const
{
    return FindChildW(WidenName(name).c_str());
}

CDataNode* CDataTree::FindChildW(const char16_t* name) const
{
    // The first child with the name wins, whether it is a block or a value.
    for (const auto& child : m_children)
        if (child->HasName(name))
            return child.get();
    return nullptr;
}

CDataTree* CDataTree::FindBlock(const char* name) const
{
    return FindBlockW(WidenName(name).c_str());
}

CDataTree* CDataTree::FindBlockW(const char16_t* name) const
{
    for (const auto& child : m_children)
        if (child->IsBlock() && child->HasName(name))
            return static_cast<CDataTree*>(child.get());
    return nullptr;
}

CDataValue* CDataTree::FindValue(const char* name) const
{
    std::u16string wide = WidenName(name);
    // Blocks with the same name are skipped, so a value listed after such a block is still found.
    for (const auto& child : m_children)
        if (!child->IsBlock() && child->HasName(wide.c_str()))
            return static_cast<CDataValue*>(child.get());
    return nullptr;
}

CDataValue* CDataTree::FindValueForGetter(const char16_t* name) const
{
    CDataNode* node = FindChildW(name);
    // Unlike FindValue, this stops at the first child with the name. A block listed before a value
    // of the same name therefore hides that value from the getters.
    return (node && !node->IsBlock()) ? static_cast<CDataValue*>(node) : nullptr;
}

// ---- getters ----

bool CDataTree::GetBool(const char* name, bool& out) const
{
    return GetBoolW(WidenName(name).c_str(), out);
}

bool CDataTree::GetBoolW(const char16_t* name, bool& out) const
{
    CDataValue* value = FindValueForGetter(name);
    return value && ParseBoolW(value->GetText().c_str(), out);
}

bool CDataTree::GetInt(const char* name, int32_t& out) const
{
    return GetIntW(WidenName(name).c_str(), out);
}

bool CDataTree::GetIntW(const char16_t* name, int32_t& out) const
{
    CDataValue* value = FindValueForGetter(name);
    return value && ParseIntW(value->GetText().c_str(), out);
}

bool CDataTree::GetUInt(const char* name, uint32_t& out) const
{
    return GetUIntW(WidenName(name).c_str(), out);
}

bool CDataTree::GetUIntW(const char16_t* name, uint32_t& out) const
{
    CDataValue* value = FindValueForGetter(name);
    return value && ParseUIntW(value->GetText().c_str(), out);
}

bool CDataTree::GetFloat(const char* name, float& out) const
{
    return GetFloatW(WidenName(name).c_str(), out);
}

bool CDataTree::GetFloatW(const char16_t* name, float& out) const
{
    CDataValue* value = FindValueForGetter(name);
    if (!value)
        return false;
    // Whatever ParseFloatW returns is stored, and the result is true whenever the value exists.
    out = ParseFloatW(value->GetText().c_str());
    return true;
}

bool CDataTree::GetString(const char* name, char* buffer, size_t size) const
{
    return GetStringW(WidenName(name).c_str(), buffer, size);
}

bool CDataTree::GetStringW(const char16_t* name, char* buffer, size_t size) const
{
    CDataValue* value = FindValueForGetter(name);
    // A zero-size buffer cannot hold even the terminator, so it is refused.
    if (!value || size == 0)
        return false;
    // Unlike the number getters, the string getters read the trimmed text.
    NarrowText(value->GetTrimmedText().c_str(), buffer, size);
    return true;
}

bool CDataTree::GetWString(const char* name, CWString& out) const
{
    CDataValue* value = FindValueForGetter(WidenName(name).c_str());
    if (!value)
        return false;
    std::u16string text = value->GetTrimmedText();
    out.AssignWideN(text.data(), text.size());
    return true;
}

uint32_t CDataTree::GetStringLength(const char* name) const
{
    CDataValue* value = FindValueForGetter(WidenName(name).c_str());
    // Counts UTF-16 units of the trimmed text, so both an empty value and a missing one give 0.
    return value ? static_cast<uint32_t>(value->GetTrimmedText().size()) : 0;
}

namespace
{
// The value text narrowed for the vector getters (at most 511 characters).
std::string NarrowValue(const CDataValue& value)
{
    char text[512];
    NarrowText(value.GetText().c_str(), text, sizeof(text));
    return text;
}

// Floats read like "%f", separated by commas that must follow each number directly.
bool ScanFloats(const std::string& text, float* out, int count)
{
    const char* at = text.c_str();
    for (int i = 0; i < count; ++i)
    {
        if (i > 0)
        {
            // No blank may come before a comma: "1,2,3" reads, but "1 ,2,3" fails at the blank.
            if (*at != ',')
                return false;
            ++at;
        }
        // ScanFloat moves at past the number it read, so the next pass starts on the separator.
        if (!ScanFloat(at, out[i], &at))
            return false;
    }
    return true;
}
} // namespace

bool CDataTree::GetVec2(const char* name, CVector2D& out) const
{
    CDataValue* value = FindValueForGetter(WidenName(name).c_str());
    if (!value)
        return false;
    std::string text = NarrowValue(*value);
    const char* at = text.c_str();
    // GetVec2 reads differently from ScanFloats: ParseFloat reports only a bad exponent, the comma
    // must follow x directly, blanks and tabs after the comma are skipped, and any text after y is
    // not checked.
    bool exponentOk = true;
    float x = ParseFloat(at, &at, &exponentOk);
    if (!exponentOk || *at != ',')
        return false;
    for (++at; *at == ' ' || *at == '\t';)
        ++at;
    float y = ParseFloat(at, &at, &exponentOk);
    if (!exponentOk)
        return false;
    // out changes only once both parts have been read.
    out = CVector2D(x, y);
    return true;
}

bool CDataTree::GetVec3(const char* name, CVector3& out) const
{
    CDataValue* value = FindValueForGetter(WidenName(name).c_str());
    float parts[3];
    // On any failure, out keeps its previous contents.
    if (!value || !ScanFloats(NarrowValue(*value), parts, 3))
        return false;
    out = CVector3(parts[0], parts[1], parts[2]);
    return true;
}

bool CDataTree::GetVec4(const char* name, float out[4]) const
{
    CDataValue* value = FindValueForGetter(WidenName(name).c_str());
    float parts[4];
    if (!value || !ScanFloats(NarrowValue(*value), parts, 4))
        return false;
    std::copy(parts, parts + 4, out);
    return true;
}

// ---- adders and setters ----

void CDataTree::AddChild(CDataNode* node)
{
    // A null node is ignored; any other node is now owned by the tree.
    if (node)
        m_children.emplace_back(node);
}

void CDataTree::AddBool(const char* name, bool value)
{
    // The adders never look for an existing child, so a name can appear twice, and lookups then
    // find the first one.
    AddChild(new CDataValue(WidenName(name), value ? u"true" : u"false"));
}

void CDataTree::AddInt(const char* name, int32_t value)
{
    char text[16];
    FormatInt(value, text, sizeof(text));
    AddChild(new CDataValue(WidenName(name), FromAscii(text)));
}

void CDataTree::AddString(const char* name, const char* text)
{
    // Text beyond DATA_VALUE_MAX characters is dropped.
    AddChild(new CDataValue(WidenName(name), WidenToU16(text, DATA_VALUE_MAX)));
}

void CDataTree::AddVec2(const char* name, float x, float y)
{
    char first[64];
    char second[64];
    FormatFloat(x, first, sizeof(first));
    FormatFloat(y, second, sizeof(second));
    // The comma comes directly after x, which is the form GetVec2 requires.
    AddChild(new CDataValue(WidenName(name), FromAscii(first) + u", " + FromAscii(second)));
}

void CDataTree::SetText(const char* name, const std::u16string& text)
{
    std::u16string wide = WidenName(name);
    // Only the first child with the name counts. A value is updated in place and keeps its
    // position; a block is removed and the new value is appended at the end; with no match, the
    // value is simply appended.
    for (auto it = m_children.begin(); it != m_children.end(); ++it)
    {
        if (!(*it)->HasName(wide.c_str()))
            continue;
        if (!(*it)->IsBlock())
        {
            static_cast<CDataValue*>(it->get())->SetText(text);
            return;
        }
        m_children.erase(it);
        // The loop leaves right after the erase, because the iterator is no longer valid.
        break;
    }
    AddChild(new CDataValue(wide, text));
}

void CDataTree::SetBool(const char* name, bool value)
{
    SetText(name, value ? u"true" : u"false");
}

void CDataTree::SetInt(const char* name, int32_t value)
{
    char text[16];
    FormatInt(value, text, sizeof(text));
    SetText(name, FromAscii(text));
}

void CDataTree::SetString(const char* name, const char* text)
{
    // Applies the same DATA_VALUE_MAX cut as AddString.
    SetText(name, WidenToU16(text, DATA_VALUE_MAX));
}

bool CDataTree::RemoveChild(const char* name)
{
    std::u16string wide = WidenName(name);
    for (auto it = m_children.begin(); it != m_children.end(); ++it)
    {
        // Removes only the first child with the name, whether it is a block or a value.
        if ((*it)->HasName(wide.c_str()))
        {
            m_children.erase(it);
            return true;
        }
    }
    return false;
}

void CDataTree::AppendParsedValue(std::unique_ptr<CDataNode> node)
{
    m_children.push_back(std::move(node));
    // AddChild does not touch these counters, so they count only nodes appended through these two
    // methods.
    ++m_parsedValues;
}

void CDataTree::AppendParsedBlock(std::unique_ptr<CDataNode> node)
{
    m_children.push_back(std::move(node));
    ++m_parsedBlocks;
}
