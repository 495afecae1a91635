#pragma once
// Time as the front end reads it.

#include "presentation/sprites/AnimationClock.h" // HasTimeCome, which survives the clock's wrap

#include <cstdint>

// Real time in ms, the clock every screen's gate and timer reads (tests replace it).
uint32_t GetScreenTime();
