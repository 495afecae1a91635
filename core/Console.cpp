/*
 * Implements the console: a fixed ring of message lines, a one-line input editor, and a registry
 * of commands and typed variables that are looked up by a case-insensitive name prefix. Characters
 * reach KeyChar only while the console is open. Enter copies the input, clears it and passes the
 * copy to ExecuteLine, which echoes it through Printf and hands non-empty text to Interpret.
 * Interpret picks a /set, /show, /listvars or /listfuncs request by its prefix; any other line
 * runs the first registered command whose name starts with the first token. Attached holders are
 * tracked so the destructor can clear their back pointers, and UnregisterOwner removes everything
 * a single owner added.
 */
#include "core/Console.h"

#include "core/ConsoleRegistrations.h"
#include "core/ConsoleValueParse.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <strings.h>

// Stays null until something assigns it, and nothing in this file does.
CConsole* g_console = nullptr;

namespace
{
// Only the space character is skipped, so a tab stays part of the next token.
const char* SkipBlanks(const char* text)
{
    while (*text == ' ')
        ++text;
    return text;
}

// The text up to the next blank; `rest` is left on that blank (or the end).
std::string TakeToken(const char* text, const char*& rest)
{
    // For "abc def" this returns "abc" and leaves rest on the blank before "def". Text that is
    // empty or starts with a blank gives an empty token.
    const char* end = text;
    while (*end && *end != ' ')
        ++end;
    rest = end;
    return std::string(text, static_cast<size_t>(end - text));
}

bool StartsWithNoCase(const char* text, const char* prefix)
{
    // Only strlen(prefix) characters are compared, so "/SET x" matches "/set ". Because of the
    // blank in that prefix, "/setx" fails the test and falls through to RunCommand.
    return strncasecmp(text, prefix, std::strlen(prefix)) == 0;
}

// A typed name matches a registered one when it equals its first characters,
// ignoring case. An empty name would match everything, so it matches nothing.
bool MatchesPrefix(const std::string& registered, const std::string& typed)
{
    // For example, registered "god" matches typed "G" or "GOD" but not "gods".
    return !typed.empty() && typed.size() <= registered.size() &&
           strncasecmp(registered.c_str(), typed.c_str(), typed.size()) == 0;
}
} // namespace

CConsole::CConsole() = default;

// The holders' registrations are not removed here; each holder's later RemoveAll finds a null
// console and returns at once.
CConsole::~CConsole()
{
    // Holders that outlive the console have nothing left to take out.
    for (CConsoleRegistrations* holder : m_holders)
        holder->m_console = nullptr;
}

// Reached through CConsoleRegistrations::Attach, which is a friend. A false return leaves that
// holder without a console.
bool CConsole::AttachRegistrations(CConsoleRegistrations* holder)
{
    try
    {
        m_holders.push_back(holder);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    return true;
}

void CConsole::DetachRegistrations(CConsoleRegistrations* holder)
{
    // Removes every copy of the pointer. A holder that was never attached leaves the list
    // unchanged.
    m_holders.erase(std::remove(m_holders.begin(), m_holders.end(), holder), m_holders.end());
}

bool CConsole::RegisterFunction(const char* name, ConsoleFunction callback, void* userData, const void* owner)
{
    // The name is copied into a std::string, so the caller's buffer need not outlive the call.
    // Duplicate names are accepted, and RunCommand uses whichever matching one was registered
    // first.
    if (!name || !*name || !callback)
        return false;
    try
    {
        m_functions.push_back(SConsoleFunction{userData, name, callback, owner});
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    return true;
}

bool CConsole::RegisterVariable(const char* name, void* pointer, int type, const void* owner)
{
    // The type is not checked here. A type outside the four known values is stored, but
    // SetVariable, ShowVariable and ListVariables all skip it.
    if (!name || !*name || !pointer)
        return false;
    try
    {
        m_variables.push_back(SConsoleVariable{name, pointer, type, owner});
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    return true;
}

int CConsole::UnregisterOwner(const void* owner)
{
    // A null owner marks registrations meant to last as long as the console, so it removes
    // nothing.
    if (!owner)
        return 0;
    size_t before = m_functions.size() + m_variables.size();
    m_functions.erase(std::remove_if(m_functions.begin(), m_functions.end(),
                                     [owner](const SConsoleFunction& f) { return f.owner == owner; }),
                      m_functions.end());
    m_variables.erase(std::remove_if(m_variables.begin(), m_variables.end(),
                                     [owner](const SConsoleVariable& v) { return v.owner == owner; }),
                      m_variables.end());
    // The result is the drop in the two sizes combined. With 3 functions and 2 variables before
    // and 1 and 2 after, it returns 2.
    return static_cast<int>(before - m_functions.size() - m_variables.size());
}

void CConsole::Printf(const char* format, ...)
{
    // Formatted whole: the ring keeps LINE_SIZE of it, standard error all of it (a path
    // in a message can be long).
    char text[4 * LINE_SIZE];
    va_list args;
    va_start(args, format);
    // vsnprintf cuts the text to the buffer and terminates it. A negative result means the
    // formatting failed, and an empty line is added instead.
    int written = std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    if (written < 0)
        text[0] = '\0';
    AddLine(text);
}

void CConsole::AddLine(const char* text)
{
    int slot;
    // When the ring is full, the oldest slot is overwritten and the start moves on by one. With 13
    // lines and m_oldest at 12, the new line goes into slot 12 and m_oldest wraps to 0.
    if (m_lineCount == LINE_COUNT)
    {
        slot = m_oldest;
        m_oldest = (m_oldest + 1) % LINE_COUNT;
    }
    else
    {
        // When the ring is not full, the next free slot follows the newest line. With m_oldest 0
        // and 5 lines held, the new line goes into slot 5.
        slot = (m_oldest + m_lineCount) % LINE_COUNT;
        ++m_lineCount;
    }
    // snprintf with "%s" copies at most 255 characters and always terminates, so longer text is
    // cut to the line size.
    std::snprintf(m_lines[slot], LINE_SIZE, "%s", text);
    if (m_echo)
        std::fprintf(stderr, "%s\n", text);
}

const char* CConsole::GetLine(int index) const
{
    if (index < 0 || index >= m_lineCount)
        return nullptr;
    // Index 0 maps to m_oldest, so lines come back oldest first wherever the ring has wrapped.
    return m_lines[(m_oldest + index) % LINE_COUNT];
}

bool CConsole::OnKeyPressed(uint32_t keyCode)
{
    // The test is on the scan code, not the character, and the key toggles the console whether it
    // is open or closed.
    if (keyCode != TOGGLE_KEY_CODE)
        return false;
    m_open = !m_open;
    return true;
}

void CConsole::KeyChar(int character)
{
    if (!m_open)
        return;
    // Accepts space and everything above it, except the backquote, so the toggle key's own
    // character never lands in the input. The last slot is kept for the terminator, which limits
    // the input to 79 characters.
    if (character >= 32 && character <= 127 && character != '`')
    {
        if (m_inputLength < INPUT_SIZE - 1)
        {
            m_input[m_inputLength++] = static_cast<char>(character);
            m_input[m_inputLength] = '\0';
        }
    }
    else if (character == 8)
    {
        // Backspace on an empty line does nothing.
        if (m_inputLength > 0)
            m_input[--m_inputLength] = '\0';
    }
    else if (character == 13)
    {
        // The input is copied and cleared before the line runs. A command that calls back into the
        // console then finds an empty input and cannot change the text being run.
        std::string line(m_input, static_cast<size_t>(m_inputLength));
        m_inputLength = 0;
        m_input[0] = '\0';
        ExecuteLine(line.c_str());
    }
}

void CConsole::ExecuteLine(const char* line)
{
    // The typed text is data, never a format.
    Printf("%s", line);
    // An empty line still adds an empty ring line but runs nothing.
    if (*line)
        Interpret(line);
}

void CConsole::Interpret(const char* line)
{
    // The prefixes are tested in this order with case ignored. The offsets 5 and 6 skip exactly
    // "/set " and "/show ", blank included. Anything else, including an unknown slash word, goes
    // to RunCommand.
    if (StartsWithNoCase(line, "/set "))
        SetVariable(line + 5);
    else if (StartsWithNoCase(line, "/show "))
        ShowVariable(line + 6);
    else if (StartsWithNoCase(line, "/listvars"))
        ListVariables();
    else if (StartsWithNoCase(line, "/listfuncs"))
        ListFunctions();
    else
        RunCommand(line);
}

const SConsoleVariable* CConsole::FindVariable(const std::string& typedName) const
{
    // Searches in registration order, and the first variable whose name starts with the typed text
    // wins. So "g" finds whichever g-variable was registered first.
    for (const SConsoleVariable& variable : m_variables)
    {
        if (MatchesPrefix(variable.name, typedName))
            return &variable;
    }
    return nullptr;
}

void CConsole::SetVariable(const char* arguments)
{
    const char* rest = nullptr;
    // For "  speed  2.5" the name is "speed" and the value "2.5". Text after the second token is
    // ignored, and a missing value passes an empty string to the parser.
    std::string name = TakeToken(SkipBlanks(arguments), rest);
    std::string value = TakeToken(SkipBlanks(rest), rest);
    const SConsoleVariable* variable = FindVariable(name);
    if (!variable)
    {
        Printf("Unknown variable - %s", name.c_str());
        return;
    }
    // A value that does not parse leaves the variable as it was.
    switch (variable->type)
    {
    // The pointer is cast to the type registered with it, so the registrant must keep the pointer
    // and the type matching.
    case CONSOLE_VAR_BOOL:
        ParseConsoleBool(value.c_str(), *static_cast<bool*>(variable->pointer));
        break;
    case CONSOLE_VAR_INT:
        ParseConsoleInt(value.c_str(), *static_cast<int32_t*>(variable->pointer));
        break;
    case CONSOLE_VAR_UINT:
        ParseConsoleUnsigned(value.c_str(), *static_cast<uint32_t*>(variable->pointer));
        break;
    case CONSOLE_VAR_FLOAT:
        ParseConsoleFloat(value.c_str(), *static_cast<float*>(variable->pointer));
        break;
    default:
        break;
    }
}

void CConsole::ShowVariable(const char* arguments)
{
    const char* rest = nullptr;
    std::string name = TakeToken(SkipBlanks(arguments), rest);
    const SConsoleVariable* variable = FindVariable(name);
    if (!variable)
    {
        Printf("Unknown variable - %s", name.c_str());
        return;
    }
    // The full registered name is shown, not the prefix that was typed.
    const char* shown = variable->name.c_str();
    switch (variable->type)
    {
    case CONSOLE_VAR_BOOL:
        Printf("%s = <boolean>%s", shown, *static_cast<const bool*>(variable->pointer) ? "true" : "false");
        break;
    case CONSOLE_VAR_INT:
        Printf("%s = <int>%d", shown, *static_cast<const int32_t*>(variable->pointer));
        break;
    case CONSOLE_VAR_UINT:
        Printf("%s = <uint>%u", shown, *static_cast<const uint32_t*>(variable->pointer));
        break;
    case CONSOLE_VAR_FLOAT:
        Printf("%s = <float>%f", shown, static_cast<double>(*static_cast<const float*>(variable->pointer)));
        break;
    default:
        break;
    }
}

void CConsole::ListVariables()
{
    for (const SConsoleVariable& variable : m_variables)
    {
        const char* name = variable.name.c_str();
        switch (variable.type)
        {
        case CONSOLE_VAR_BOOL:
            Printf("Var - %s : type - <boolean> : value = %s", name,
                   *static_cast<const bool*>(variable.pointer) ? "true" : "false");
            break;
        case CONSOLE_VAR_INT:
            Printf("Var - %s : type - <int> : value = %d", name, *static_cast<const int32_t*>(variable.pointer));
            break;
        case CONSOLE_VAR_FLOAT:
            Printf("Var - %s : type - <float> : value = %f", name,
                   static_cast<double>(*static_cast<const float*>(variable.pointer)));
            break;
        default:
            break; // unsigned variables are not listed
        }
    }
}

void CConsole::ListFunctions()
{
    // Lists commands in registration order, duplicates included.
    for (const SConsoleFunction& function : m_functions)
        Printf("Function - %s", function.name.c_str());
}

void CConsole::RunCommand(const char* line)
{
    const char* rest = nullptr;
    // The line is not stripped first. A leading blank makes the token empty, which matches no
    // command.
    std::string token = TakeToken(line, rest);
    for (const SConsoleFunction& function : m_functions)
    {
        if (MatchesPrefix(function.name, token))
        {
            // The command may change the registry (its owner may go): nothing of the
            // record is used once it runs.
            ConsoleFunction callback = function.callback;
            // The arguments start after the blanks that follow the token, so "give  sword" passes
            // "sword".
            callback(function.userData, SkipBlanks(rest));
            // Returns at once because the registry, and with it this loop's iterator, may have
            // changed while the command ran.
            return;
        }
    }
    // The token goes in as an argument, so any percent signs typed are shown as they are rather
    // than read as a format.
    Printf("unknown command \"%s\"", token.c_str());
}
