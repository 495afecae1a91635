/*
 * Reads the real-time clock's milliseconds as the front end's screen time.
 */
#include "frontend/clock/ScreenTime.h"

#include "core/RealTimeClock.h"

uint32_t GetScreenTime()
{
    return GetRealTimeClock().GetMs();
}
