/*
 * Switches SDL to its offscreen driver and probes for an OpenGL context when the guard is built,
 * and gives tests a console that keeps each printed line for exact lookup.
 */
#include "tests/support/platform/OffscreenGl.h"

#include "platform/GameWindow.h"

#include <cstdarg>
#include <cstdio>

COffscreenGl::COffscreenGl() : m_driver("SDL_VIDEODRIVER", "offscreen")
{
    char why[256] = {};
    m_ready = ProbeGlContext(why, sizeof(why));
    if (m_ready)
        return;
    m_reason = std::string("no OpenGL context can be made here: ") + why;
    std::printf("%s\n", m_reason.c_str());
}

void CCapturingConsole::Printf(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    // Text past 1023 characters is cut off, so Holds must be given the cut line.
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    lines.emplace_back(text);
}

bool CCapturingConsole::Holds(const std::string& text) const
{
    for (const std::string& line : lines)
        if (line == text)
            return true;
    return false;
}
