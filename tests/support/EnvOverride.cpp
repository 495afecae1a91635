/*
 * Sets an environment variable, or removes it when the value is null, for the object's lifetime;
 * the destructor restores the earlier value or its absence.
 */
#include "tests/support/EnvOverride.h"

#include <cstdlib>

CEnvOverride::CEnvOverride(const char* name, const char* value) : m_name(name)
{
    const char* previous = std::getenv(name);
    m_had = previous != nullptr;
    m_previous = previous ? previous : "";
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

CEnvOverride::~CEnvOverride()
{
    if (m_had)
        setenv(m_name.c_str(), m_previous.c_str(), 1);
    else
        unsetenv(m_name.c_str());
}
