#pragma once
// Real time, where the game needs it: pacing frames, the controls' lockout after a
// flush, seeding the random generator, the front end's input gates and waits, the
// director's real-time waits, and the galaxy map's 2500 ms hold after an arrival,
// whose end begins the flight. The world itself runs on the game clock; but since
// those waits decide on which frame things happen, a run replays frame for frame
// only on a clock that moves with the frames: a test's manual clock, or the running
// game's fixed clock (TESSAVAR_FIXED_CLOCK), on which every compared trace is made.

#include <cstdint>

class CRealTimeClock
{
public:
    virtual ~CRealTimeClock() = default;
    // Milliseconds from an arbitrary start, wrapping at 2^32.
    virtual uint32_t GetMs() = 0;
    virtual void Sleep(uint32_t milliseconds) = 0;
};

// The clock in use: the system's unless another was installed.
CRealTimeClock& GetRealTimeClock();
// Installs a clock (null: the system's again). The caller keeps it alive while installed.
void SetRealTimeClock(CRealTimeClock* clock);

// A clock that moves only when told to; sleeping moves it too.
class CManualClock : public CRealTimeClock
{
public:
    uint32_t GetMs() override { return m_now; }
    void Sleep(uint32_t milliseconds) override
    {
        m_slept += milliseconds;
        m_now += milliseconds;
    }
    void Advance(uint32_t milliseconds) { m_now += milliseconds; }
    void Set(uint32_t now) { m_now = now; }
    // Everything slept so far.
    uint64_t GetSleptMs() const { return m_slept; }

private:
    uint32_t m_now = 0;
    uint64_t m_slept = 0;
};
