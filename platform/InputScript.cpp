/*
 * Turns the text of an input script into entries ordered by frame, then feeds the entries that are
 * due into SDL's event queue as keyboard, text and mouse events. ParseInputScript hands each
 * non-blank, non-comment line to ParseLine, which reads the frame and the words after it and
 * splits key and click into a press and a release one frame apart. CInputScript keeps the sorted
 * entries, a cursor m_next and the last pointer position. PostFrame moves the cursor over every
 * entry whose frame has come and hands each to PostScriptInput, which maps back-buffer coordinates
 * to window pixels before posting.
 */
#include "platform/InputScript.h"

#include "core/FileBytes.h"
#include "platform/GameWindow.h"

#include <SDL.h>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <strings.h>

namespace
{
// A frame runs from 0 to the last the frame counter holds; a key or a click also
// needs the frame after its own for its release.
constexpr uint64_t LAST_FRAME = UINT32_MAX;
// Pointer coordinates, in pixels of the back buffer, stay within this of its corner.
constexpr long COORDINATE_LIMIT = 100000;

// Reads one blank-separated word as a decimal number. A missing word or one that is not wholly a
// number (such as "12px", where end stops at 'p') gives false and leaves reason untouched, so the
// caller can use its own message. Only overflow or a value beyond ±COORDINATE_LIMIT sets a reason.
bool ReadCoordinate(std::istringstream& in, int& value, std::string& reason)
{
    std::string word;
    if (!(in >> word))
        return false;
    char* end = nullptr;
    // Cleared so that an ERANGE seen afterwards can only come from this strtol.
    errno = 0;
    const long number = std::strtol(word.c_str(), &end, 10);
    if (end == word.c_str() || *end)
        return false;
    if (errno == ERANGE || number < -COORDINATE_LIMIT || number > COORDINATE_LIMIT)
    {
        reason = "the coordinate " + word + " lies beyond " + std::to_string(COORDINATE_LIMIT) + " pixels";
        return false;
    }
    value = int(number);
    return true;
}

// The frame of a line: false with the reason when it is no number or beyond the
// frames the counter holds.
bool ReadFrame(std::istringstream& in, uint64_t& frame, std::string& reason)
{
    std::string word;
    // Preset so that every early false carries a message. A negative number such as "-3" replaces
    // it with "frame -3 is before frame 0, the first"; a word such as "abc" keeps it.
    reason = "expected FRAME WHAT";
    if (!(in >> word) || word.find_first_not_of("0123456789") != std::string::npos)
    {
        if (!word.empty() && word[0] == '-' && word.size() > 1 &&
            word.find_first_not_of("0123456789", 1) == std::string::npos)
            reason = "frame " + word + " is before frame 0, the first";
        return false;
    }
    // Leading zeros are stripped so that the digit count measures the value: "0004294967295" keeps
    // 10 digits and passes, and "000" becomes "0". More than 10 significant digits always exceeds
    // 4294967295, so strtoull never sees such a string.
    const size_t digits = word.find_first_not_of('0');
    const std::string significant = digits == std::string::npos ? "0" : word.substr(digits);
    if (significant.size() > 10 || std::strtoull(significant.c_str(), nullptr, 10) > LAST_FRAME)
    {
        reason = "frame " + word + " is beyond frame " + std::to_string(LAST_FRAME) +
                 ", the last that the frame counter holds";
        return false;
    }
    frame = std::strtoull(significant.c_str(), nullptr, 10);
    return true;
}

// The rest of the line after the word, less its first blank.
std::string RestOfLine(std::istringstream& in)
{
    // The >> before this stops just ahead of the separating blank, so only that one blank is
    // dropped. Inner blanks stay, which keeps "Left Shift" whole and lets "type  x" type a leading
    // space.
    std::string rest;
    std::getline(in, rest);
    if (!rest.empty() && (rest[0] == ' ' || rest[0] == '\t'))
        rest.erase(0, 1);
    return rest;
}

// Appends one entry, or two for key and click. Every failing path returns before anything is
// pushed, so a false leaves entries as it was.
bool ParseLine(const std::string& line, std::vector<SScriptInput>& entries, std::string& reason)
{
    std::istringstream in(line);
    uint64_t frame = 0;
    std::string what;
    if (!ReadFrame(in, frame, reason))
        return false;
    if (!(in >> what))
    {
        reason = "expected FRAME WHAT";
        return false;
    }
    // key and click also release in frame + 1, which must still fit the 32-bit frame. So
    // 4294967295 is refused for these two, while down, press and the rest may use it.
    if ((what == "key" || what == "click") && frame == LAST_FRAME)
    {
        reason = what + " at frame " + std::to_string(frame) + " would release in frame " + std::to_string(frame + 1) +
                 ", beyond the last that the frame counter holds";
        return false;
    }
    SScriptInput entry;
    // ReadFrame capped the value at LAST_FRAME, so it fits in 32 bits.
    entry.frame = uint32_t(frame);
    if (what == "key" || what == "down" || what == "up")
    {
        std::string name = RestOfLine(in);
        entry.scancode = FindScriptKey(name);
        if (entry.scancode < 0)
        {
            reason = "unknown key \"" + name + "\"";
            return false;
        }
        entry.kind = what == "up" ? EScriptInput::KeyUp : EScriptInput::KeyDown;
        entries.push_back(entry);
        if (what == "key")
        {
            entry.kind = EScriptInput::KeyUp;
            // The release goes one frame later. The stable sort then keeps it ahead of any entry
            // for that frame from a later line.
            entry.frame += 1;
            entries.push_back(entry);
        }
        return true;
    }
    if (what == "type")
    {
        entry.kind = EScriptInput::Text;
        entry.text = RestOfLine(in);
        entries.push_back(entry);
        return true;
    }
    if (what == "move")
    {
        entry.kind = EScriptInput::Move;
        // ReadFrame left "expected FRAME WHAT" here. Clearing it lets a silent ReadCoordinate
        // failure get the move-specific message below.
        reason.clear();
        if (ReadCoordinate(in, entry.x, reason) && ReadCoordinate(in, entry.y, reason))
        {
            entries.push_back(entry);
            return true;
        }
        if (reason.empty())
            reason = "expected move X Y";
        return false;
    }
    if (what == "press" || what == "release" || what == "click")
    {
        std::string button;
        in >> button;
        reason.clear();
        // The button word is checked before any coordinate. "click middle 3 4" therefore reports
        // "expected click left|right X Y".
        if ((button != "left" && button != "right") || !ReadCoordinate(in, entry.x, reason) ||
            !ReadCoordinate(in, entry.y, reason))
        {
            if (reason.empty())
                reason = "expected " + what + " left|right X Y";
            return false;
        }
        entry.button = button == "left" ? 0 : 1;
        // press and click both start with ButtonDown; only release starts with ButtonUp.
        entry.kind = what == "release" ? EScriptInput::ButtonUp : EScriptInput::ButtonDown;
        entries.push_back(entry);
        if (what == "click")
        {
            entry.kind = EScriptInput::ButtonUp;
            entry.frame += 1;
            entries.push_back(entry);
        }
        return true;
    }
    reason = "unknown input \"" + what + "\"";
    return false;
}

void Post(SDL_Event& event)
{
    SDL_PushEvent(&event);
}

// Builds a key event from the scancode and the keycode that the current keyboard layout gives it.
// Modifiers and the other fields stay zero from the value-initialisation.
void PostKey(uint32_t windowId, int scancode, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.timestamp = SDL_GetTicks();
    event.key.windowID = windowId;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = SDL_Scancode(scancode);
    event.key.keysym.sym = SDL_GetKeyFromScancode(SDL_Scancode(scancode));
    Post(event);
}

void PostText(uint32_t windowId, const std::string& text)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.timestamp = SDL_GetTicks();
    event.text.windowID = windowId;
    // snprintf cuts the text to SDL's fixed text buffer and always terminates it. Callers pass one
    // character or one UTF-8 sequence at a time.
    std::snprintf(event.text.text, sizeof(event.text.text), "%s", text.c_str());
    Post(event);
}

// The text a key types without modifiers (letters, digits, punctuation, space).
std::string KeyText(int scancode)
{
    // SDL keycodes for printable keys equal their unshifted ASCII character, so "key A" types "a".
    // Keys outside 32 to 126, such as F11 or Return, type nothing.
    SDL_Keycode key = SDL_GetKeyFromScancode(SDL_Scancode(scancode));
    if (key >= 32 && key < 127)
        return std::string(1, char(key));
    return std::string();
}

// A character typed as a player types it: its key down, the text, the key up. A
// character without a key of its own (a capital, a shifted sign) comes as text alone.
void PostTypedCharacter(uint32_t windowId, char c)
{
    // The character is looked up as a keycode. Capitals have none, because SDL's letter keycodes
    // are lowercase, so 'A' is posted as text alone.
    SDL_Scancode scancode = SDL_GetScancodeFromKey(SDL_Keycode(static_cast<unsigned char>(c)));
    if (scancode != SDL_SCANCODE_UNKNOWN)
        PostKey(windowId, scancode, true);
    PostText(windowId, std::string(1, c));
    if (scancode != SDL_SCANCODE_UNKNOWN)
        PostKey(windowId, scancode, false);
}

// Expects entry.x and entry.y already in window pixels. PostScriptInput converts them first.
void PostButton(uint32_t windowId, const SScriptInput& entry)
{
    SDL_Event event{};
    event.type = entry.kind == EScriptInput::ButtonDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.timestamp = SDL_GetTicks();
    event.button.windowID = windowId;
    event.button.button = entry.button == 0 ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
    event.button.state = entry.kind == EScriptInput::ButtonDown ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = entry.x;
    event.button.y = entry.y;
    Post(event);
}
// Back-buffer pixels to the window's: the buffer is shown letterboxed in the window.
void ToWindowPixels(void* nativeWindow, int bufferWidth, int bufferHeight, int x, int y, int& windowX, int& windowY)
{
    // When the letterbox has no area, the buffer coordinates pass through unchanged.
    windowX = x;
    windowY = y;
    int width = 0, height = 0;
    if (nativeWindow)
        SDL_GetWindowSize(static_cast<SDL_Window*>(nativeWindow), &width, &height);
    SLetterbox box = ComputeLetterbox(width, height, bufferWidth, bufferHeight);
    if (box.width <= 0 || box.height <= 0)
        return;
    // The product is taken in 64 bits before dividing. A 640-wide buffer shown 1280 wide from x
    // 160 maps x 320 to 160 + 320 * 1280 / 640 = 800.
    windowX = box.x + int(int64_t(x) * box.width / bufferWidth);
    windowY = box.y + int(int64_t(y) * box.height / bufferHeight);
}
} // namespace

// SDL's key names, with "Grave" for the key that carries the backquote.
int FindScriptKey(const std::string& name)
{
    // "Grave" is tried first, in any case. Every other name goes to SDL's lookup, and
    // SDL_SCANCODE_UNKNOWN becomes -1.
    if (strcasecmp(name.c_str(), "Grave") == 0)
        return SDL_SCANCODE_GRAVE;
    SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
    return code == SDL_SCANCODE_UNKNOWN ? -1 : int(code);
}

// Counts every line, blank and comment lines included, so the line number in a message matches the
// file. A trailing '\r' is cut so CRLF files parse alike. Any bad line clears all entries, so the
// result is all or nothing. The stable sort orders by frame only: "5 up A" followed by "3 key A"
// yields down at 3, up at 4, up at 5.
bool ParseInputScript(const std::string& text, std::vector<SScriptInput>& entries, std::string& reason)
{
    entries.clear();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line))
    {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        std::string why;
        if (!ParseLine(line.substr(first), entries, why))
        {
            reason = "line " + std::to_string(number) + ": " + why;
            entries.clear();
            return false;
        }
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const SScriptInput& a, const SScriptInput& b) { return a.frame < b.frame; });
    return true;
}

bool CInputScript::Load(const std::string& text, std::string& reason)
{
    // The cursor is reset before parsing. A failed parse also empties m_entries, so nothing stays
    // pending from an earlier script. m_pointer is kept.
    m_next = 0;
    return ParseInputScript(text, m_entries, reason);
}

bool CInputScript::LoadFromEnvironment()
{
    const char* path = std::getenv("TESSAVAR_SCRIPT");
    // An unset or empty variable means there is no script, which counts as success.
    if (!path || !*path)
        return true;
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!ReadFileBytes(path, bytes))
        reason = "cannot be read";
    else if (Load(std::string(bytes.begin(), bytes.end()), reason))
        return true;
    std::fprintf(stderr, "TESSAVAR_SCRIPT %s: %s\n", path, reason.c_str());
    return false;
}

void PostScriptInput(const SScriptInput& entry, void* nativeWindow, int bufferWidth, int bufferHeight,
                     SScriptPointer& pointer)
{
    // Events go to window id 0 when there is no native window.
    const uint32_t windowId = nativeWindow ? SDL_GetWindowID(static_cast<SDL_Window*>(nativeWindow)) : 0;
    switch (entry.kind)
    {
    case EScriptInput::KeyDown:
        PostKey(windowId, entry.scancode, true);
        // A key with a printable character also posts that text, as a key press on a real keyboard
        // would.
        if (!KeyText(entry.scancode).empty())
            PostText(windowId, KeyText(entry.scancode));
        break;
    case EScriptInput::KeyUp:
        PostKey(windowId, entry.scancode, false);
        break;
    case EScriptInput::Text:
        // Walks UTF-8 sequences: a lead byte plus the continuation bytes (10xxxxxx) that follow
        // it. "é" (0xC3 0xA9) has length 2 and goes as text. Each plain ASCII byte is typed with
        // its key where it has one.
        for (size_t i = 0; i < entry.text.size();)
        {
            // A character beyond ASCII (several UTF-8 bytes) comes as text alone.
            size_t length = 1;
            while (i + length < entry.text.size() && (entry.text[i + length] & 0xC0) == 0x80)
                ++length;
            if (length == 1 && !(entry.text[i] & 0x80))
                PostTypedCharacter(windowId, entry.text[i]);
            else
                PostText(windowId, entry.text.substr(i, length));
            i += length;
        }
        break;
    case EScriptInput::Move:
    {
        int x = 0, y = 0;
        ToWindowPixels(nativeWindow, bufferWidth, bufferHeight, entry.x, entry.y, x, y);
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.timestamp = SDL_GetTicks();
        event.motion.windowID = windowId;
        event.motion.x = x;
        event.motion.y = y;
        // Relative motion is measured from the previous move, or from (0, 0) for the first. Button
        // entries never change the pointer.
        event.motion.xrel = x - pointer.x;
        event.motion.yrel = y - pointer.y;
        pointer.x = x;
        pointer.y = y;
        Post(event);
        break;
    }
    case EScriptInput::ButtonDown:
    case EScriptInput::ButtonUp:
    {
        // The entry is copied so that the window pixels go into the copy and the script keeps its
        // back-buffer coordinates.
        SScriptInput at = entry;
        ToWindowPixels(nativeWindow, bufferWidth, bufferHeight, entry.x, entry.y, at.x, at.y);
        PostButton(windowId, at);
        break;
    }
    }
}

// Posts every entry whose frame is at or before the given frame, so skipped frames catch up in
// order. Called with 10 after 7, it posts the entries for 8, 9 and 10 together. A frame lower than
// an earlier call posts nothing new, since m_next only moves forward.
void CInputScript::PostFrame(uint32_t frame, void* nativeWindow, int bufferWidth, int bufferHeight)
{
    for (; m_next < m_entries.size() && m_entries[m_next].frame <= frame; ++m_next)
        PostScriptInput(m_entries[m_next], nativeWindow, bufferWidth, bufferHeight, m_pointer);
}
