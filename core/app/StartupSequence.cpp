/*
 * Runs steps in order and stops at the first result other than Continue. TearDown later calls the
 * stops of every begun step, newest first; it keeps pointers into the caller's array, so that
 * array must outlive teardown.
 */
#include "core/app/StartupSequence.h"

#include <cstdio>
#include <new>

EStepResult CStartupSequence::Run(const SStartupStep* steps, size_t count)
{
    m_ownFailure[0] = '\0';
    try
    {
        // Reserving up front means push_back below cannot throw mid-loop.
        m_begun.reserve(m_begun.size() + count);
    }
    catch (const std::bad_alloc&)
    {
        std::snprintf(m_ownFailure, sizeof(m_ownFailure), "Error during startup - out of memory");
        return EStepResult::Failed;
    }
    for (size_t i = 0; i < count; ++i)
    {
        const SStartupStep& step = steps[i];
        // Recorded before start runs, so a step that fails halfway still gets its stop.
        m_begun.push_back(&step);
        EStepResult result = step.start ? step.start() : EStepResult::Continue;
        // One-based: 0 injects nothing, 3 fails the third step after its start succeeded.
        if (result == EStepResult::Continue && m_injectedFailure == i + 1)
        {
            std::snprintf(m_ownFailure, sizeof(m_ownFailure), "Error during startup - %s failed (injected)", step.name);
            result = EStepResult::Failed;
        }
        if (result != EStepResult::Continue)
            return result;
    }
    return EStepResult::Continue;
}

void CStartupSequence::TearDown(ETeardownReason reason)
{
    while (!m_begun.empty())
    {
        const SStartupStep* step = m_begun.back();
        m_begun.pop_back();
        if (!step->stop)
            continue;
        if (m_stopObserver)
            m_stopObserver(step->name);
        step->stop(reason);
    }
}
