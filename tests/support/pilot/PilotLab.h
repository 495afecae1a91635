#pragma once
// What the pilot asks of its laboratory: the research and the manufacture to start,
// paid from the gem stocks without touching what the aliens of a later node will want.
// The kinds it works for are the arms the alien nodes open (shield, pinbeam, drone,
// bomb, laser) and the gun.

#include "tests/support/pilot/PilotPlan.h"
#include "tests/support/pilot/PilotView.h"

#include <cstdint>

struct SPilotLabJob
{
    bool research = false;
    int32_t kind = -1; // -1: nothing to start
    int32_t definition = -1;
};

// The research to start, else the manufacture, else nothing.
SPilotLabJob ChooseLabJob(const SPilotView& view, const SPilotPlan& plan);
// Whether the pilot should look in at the research screen from the bridge: work can
// start, or an arm's research opened since the last look (its box is to be read).
bool IsLabDue(const SPilotView& view, const SPilotPlan& plan);
// The arms the alien nodes open, as a mask of the kinds enabled.
uint32_t GetAlienArmsEnabled(const SPilotView& view);
// Every arm the alien nodes open is enabled: the grav drive screen's stars are earned.
bool AreAlienArmsAllEnabled(const SPilotView& view);
