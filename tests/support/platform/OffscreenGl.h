#pragma once
// OpenGL without a display, for tests: SDL's offscreen driver (EGL on Mesa).

#include "core/Console.h"
#include "tests/support/EnvOverride.h"

#include <string>
#include <vector>

// The offscreen driver for the life of the object (the driver asked before comes back
// with its end, so later tests of the process run on their own); not ready (the
// reason printed and kept) when no OpenGL context can be made on this machine at all.
// Declared before the renderers it serves, so that they close first.
class COffscreenGl
{
public:
    COffscreenGl();
    bool IsReady() const { return m_ready; }
    const std::string& GetReason() const { return m_reason; }

private:
    CEnvOverride m_driver;
    bool m_ready = false;
    std::string m_reason;
};

// A console that keeps every line printed to it.
class CCapturingConsole : public CConsole
{
public:
    void Printf(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    bool Holds(const std::string& text) const;
    std::vector<std::string> lines;
};
