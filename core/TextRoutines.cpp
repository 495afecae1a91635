/*
 * Parses, compares, copies and formats terminated 8-bit and 16-bit text. Most public routines are
 * thin wrappers over templates in the unnamed namespace that read either char or char16_t through
 * Unit, so both widths share one parser. Every routine that writes takes a buffer size in
 * elements, including the terminator, and cuts its text to fit. The integer and bool parsers
 * report failure through their result, while ParseFloat never fails. ScanFloat and the Format
 * routines go through <charconv>, so their output does not depend on the locale.
 */
#include "core/TextRoutines.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace
{
// Lets the templates compare both widths against char16_t literals; 8-bit units are sign-extended,
// so bytes 0x80..0xFF become units above 127 and never match an ASCII digit or sign.
inline char16_t Unit(char c)
{
    return WidenChar(c);
}

inline char16_t Unit(char16_t c)
{
    return c;
}

template <typename T>
bool ParseIntT(const T* text, int32_t& out)
{
    bool negative = false;
    // One leading sign is consumed; only '-' sets negative, so "+7" and "7" both give 7.
    if (Unit(*text) == u'-' || Unit(*text) == u'+')
        negative = Unit(*text++) == u'-';
    uint32_t value = 0;
    bool anyDigit = false;
    for (; IsDigitUnit(Unit(*text)); ++text)
    {
        value = value * 10u + static_cast<uint32_t>(Unit(*text) - u'0');
        anyDigit = true;
    }
    // When no digit follows the optional sign, out keeps its old value.
    if (!anyDigit)
        return false;
    // The negation is done on the unsigned value, so "-2147483648" reads 2147483648, negates to
    // 0x80000000 and comes out as INT32_MIN.
    if (negative)
        value = 0u - value;
    out = static_cast<int32_t>(value);
    return true;
}

template <typename T>
bool ParseUIntT(const T* text, uint32_t& out)
{
    // No sign is accepted, so "+5" and "-5" both fail and leave out untouched.
    uint32_t value = 0;
    bool anyDigit = false;
    for (; IsDigitUnit(Unit(*text)); ++text)
    {
        value = value * 10u + static_cast<uint32_t>(Unit(*text) - u'0');
        anyDigit = true;
    }
    if (!anyDigit)
        return false;
    out = value;
    return true;
}

template <typename T>
bool ParseBoolT(const T* text, bool& out)
{
    // The sixth byte stays zero as a terminator. The first five units are narrowed (non-ASCII
    // becomes a space) and folded to upper case, and reading stops early at the text's terminator.
    char head[6] = {};
    for (int i = 0; i < 5 && Unit(text[i]) != 0; ++i)
        head[i] = static_cast<char>(FoldUnit(static_cast<char16_t>(NarrowChar(Unit(text[i])))));
    // These are prefix tests on the folded head, so "Yes!" and "TRUEst" give true, and "nope"
    // gives false at the next test.
    if (std::strncmp(head, "TRUE", 4) == 0 || std::strncmp(head, "YES", 3) == 0)
    {
        out = true;
        return true;
    }
    if (std::strncmp(head, "FALSE", 5) == 0 || std::strncmp(head, "NO", 2) == 0)
    {
        out = false;
        return true;
    }
    return false;
}

template <typename T>
float ParseFloatT(const T* text, const T** end, bool* exponentOk)
{
    bool negative = false;
    if (Unit(*text) == u'-' || Unit(*text) == u'+')
        negative = Unit(*text++) == u'-';
    double value = 0.0;
    for (; IsDigitUnit(Unit(*text)); ++text)
        value = value * 10.0 + (Unit(*text) - u'0');
    bool ok = true;
    // An exponent is looked for only after a '.', so "1e5" returns 1 with end left on the 'e'.
    if (Unit(*text) == u'.')
    {
        ++text;
        double scale = 0.1;
        for (; IsDigitUnit(Unit(*text)); ++text, scale *= 0.1)
            value += (Unit(*text) - u'0') * scale;
        if (Unit(*text) == u'e' || Unit(*text) == u'E')
        {
            ++text;
            bool negativeExponent = false;
            if (Unit(*text) == u'-' || Unit(*text) == u'+')
                negativeExponent = Unit(*text++) == u'-';
            int exponent = 0;
            // ok turns false only when the marker has no digits after it, as in "2.0e" or "2.0e-";
            // the value then stays unscaled because the exponent is 0.
            ok = IsDigitUnit(Unit(*text));
            // Once exponent reaches 10000, later digits are still consumed but no longer added.
            for (; IsDigitUnit(Unit(*text)); ++text)
                if (exponent < 10000)
                    exponent = exponent * 10 + (Unit(*text) - u'0');
            // For "-2.5e3": value 2.5, exponent 3, times 1000 gives 2500, and the sign gives
            // -2500.
            value *= std::pow(10.0, negativeExponent ? -exponent : exponent);
        }
    }
    if (end)
        *end = text;
    if (exponentOk)
        *exponentOk = ok;
    return static_cast<float>(negative ? -value : value);
}

template <typename T>
const T* SkipBlanksAndCommentsT(const T* text)
{
    for (;;)
    {
        char16_t unit = Unit(*text);
        if (unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n')
            ++text;
        else if (unit == u'/' && Unit(text[1]) == u'/')
        {
            // The comment stops before its '\n', which the next pass skips. At the terminator the
            // function returns a pointer to the NUL.
            while (Unit(*text) != 0 && Unit(*text) != u'\n')
                ++text;
        }
        else
            return text;
    }
}

// Length of the value text that survives trimming.
template <typename T>
size_t TrimmedLengthT(const T* text, size_t length)
{
    // The scan stops at length, at a terminator, or at the first "//" that lies fully within
    // length.
    size_t cut = 0;
    while (cut < length && Unit(text[cut]) != 0 &&
           !(Unit(text[cut]) == u'/' && cut + 1 < length && Unit(text[cut + 1]) == u'/'))
        ++cut;
    // The cut > 1 limit keeps the first unit even when it is blank. For "  42  // x" the scan
    // stops at 6 and trimming gives 4, "  42"; a single " " stays length 1.
    while (cut > 1 && (Unit(text[cut - 1]) == u' ' || Unit(text[cut - 1]) == u'\t'))
        --cut;
    return cut;
}

// The first length units of text into a buffer of size, cut to fit and terminated.
template <typename T>
void CopyCut(const T* text, size_t length, T* buffer, size_t size)
{
    if (size == 0)
        return;
    // With length 10 and size 4, three units are copied and the terminator goes at index 3.
    size_t copied = length < size - 1 ? length : size - 1;
    std::memcpy(buffer, text, copied * sizeof(T));
    buffer[copied] = 0;
}

template <typename T>
size_t LengthT(const T* text)
{
    size_t length = 0;
    while (Unit(text[length]) != 0)
        ++length;
    return length;
}
} // namespace

size_t WideLength(const char16_t* text)
{
    return LengthT(text);
}

void WidenText(const char* text, char16_t* wide, size_t size)
{
    if (size == 0)
        return;
    size_t i = 0;
    // At most size - 1 units are copied, so the terminator always fits.
    for (; i + 1 < size && text[i] != 0; ++i)
        wide[i] = WidenChar(text[i]);
    wide[i] = 0;
}

void NarrowText(const char16_t* wide, char* text, size_t size)
{
    if (size == 0)
        return;
    size_t i = 0;
    for (; i + 1 < size && wide[i] != 0; ++i)
        text[i] = NarrowChar(wide[i]);
    text[i] = 0;
}

int CompareWideN(const char16_t* a, const char16_t* b, size_t n)
{
    for (size_t i = 0; i < n; ++i)
    {
        // Raw code units are compared without folding. A shared terminator ends the comparison
        // early with 0.
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
        if (a[i] == 0)
            return 0;
    }
    return 0;
}

int CompareWideNoCaseN(const char16_t* a, const char16_t* b, size_t n)
{
    for (size_t i = 0; i < n; ++i)
    {
        char16_t x = FoldUnit(a[i]);
        char16_t y = FoldUnit(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            return 0;
    }
    return 0;
}

bool CopyWide(char16_t* destination, size_t size, const char16_t* source)
{
    if (size == 0)
        return false;
    // Emptying the destination first makes the append start at index 0.
    destination[0] = 0;
    return AppendWideText(destination, size, source);
}

bool AppendWideText(char16_t* destination, size_t size, const char16_t* source)
{
    size_t at = 0;
    // When no terminator lies within size, the function fails without writing anything.
    while (at < size && destination[at] != 0)
        ++at;
    if (at >= size)
        return false;
    for (; *source != 0; ++source, ++at)
    {
        // With size 4 holding "ab", appending "cd" writes 'c' at index 2, then ends the text at
        // index 3 and returns false, leaving "abc".
        if (at + 1 >= size)
        {
            destination[at] = 0;
            return false;
        }
        destination[at] = *source;
    }
    destination[at] = 0;
    return true;
}

size_t TokenLengthW(const char16_t* text)
{
    size_t length = 0;
    while (!IsTokenEnd(text[length]))
        ++length;
    return length;
}

bool ParseIntW(const char16_t* text, int32_t& out)
{
    return ParseIntT(text, out);
}

bool ParseUInt(const char* text, uint32_t& out)
{
    return ParseUIntT(text, out);
}

bool ParseUIntW(const char16_t* text, uint32_t& out)
{
    return ParseUIntT(text, out);
}

bool ParseBoolW(const char16_t* text, bool& out)
{
    return ParseBoolT(text, out);
}

bool ParseBool(const char* text, bool& out)
{
    return ParseBoolT(text, out);
}

float ParseFloatW(const char16_t* text, const char16_t** end, bool* exponentOk)
{
    return ParseFloatT(text, end, exponentOk);
}

float ParseFloat(const char* text, const char** end, bool* exponentOk)
{
    return ParseFloatT(text, end, exponentOk);
}

bool ScanFloat(const char* text, float& out, const char** end)
{
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    const char* start = text;
    // from_chars rejects a leading '+', so a single one is stepped over. In "+-1" it stays, and
    // the conversion fails.
    if (*start == '+' && start[1] != '-' && start[1] != '+')
        ++start;
    const char* last = start + std::strlen(start);
    float value = 0.0f;
    std::from_chars_result result = std::from_chars(start, last, value, std::chars_format::general);
    // On failure out and end keep their old values.
    if (result.ec == std::errc::invalid_argument)
        return false;
    // Out of range still converts, like "%f", to infinity or zero.
    if (result.ec == std::errc::result_out_of_range)
        value = (*start == '-') ? -HUGE_VALF : HUGE_VALF;
    out = value;
    if (end)
        *end = result.ptr;
    return true;
}

const char* SkipBlanksAndComments(const char* text)
{
    return SkipBlanksAndCommentsT(text);
}

const char16_t* SkipBlanksAndCommentsW(const char16_t* text)
{
    return SkipBlanksAndCommentsT(text);
}

size_t TrimmedValueLengthW(const char16_t* text, size_t length)
{
    return TrimmedLengthT(text, length);
}

size_t CopyTrimmedValueW(char16_t* destination, size_t size, const char16_t* source)
{
    size_t length = TrimmedLengthT(source, LengthT(source));
    CopyCut(source, length, destination, size);
    return length;
}

size_t CopyTrimmedValue(char* destination, size_t size, const char* source)
{
    size_t length = TrimmedLengthT(source, LengthT(source));
    CopyCut(source, length, destination, size);
    return length;
}

void FormatInt(int32_t value, char* buffer, size_t size)
{
    // Sixteen chars hold the longest int32 text, "-2147483648" (11 chars).
    char text[16];
    std::to_chars_result result = std::to_chars(text, text + sizeof(text), value);
    CopyCut(text, static_cast<size_t>(result.ptr - text), buffer, size);
}

void FormatFloat(float value, char* buffer, size_t size)
{
    char text[64];
    std::to_chars_result result = std::to_chars(text, text + sizeof(text), value, std::chars_format::fixed, 6);
    // When to_chars reports an error, the caller gets an empty, terminated string.
    CopyCut(text, result.ec == std::errc() ? static_cast<size_t>(result.ptr - text) : 0, buffer, size);
}
