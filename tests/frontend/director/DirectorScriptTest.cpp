// The runner of the director's scripts: a row waits, acts once and moves on; a row
// whose object has gone gives up before it waits; a set plays only its own numbers'
// scripts and starts one by its first ready trigger while none is on.

#include "frontend/director/DirectorScript.h"

#include <gtest/gtest.h>

namespace
{
struct SScene
{
    bool gone = false;
    bool ready = false;
    int acted = 0;
    int gaveUp = 0;
    int started = 0; // the trigger that fired, 0 none
    int row = 0;
};

bool IsGone(SScene& s)
{
    return s.gone;
}
bool IsReady(SScene& s)
{
    return s.ready;
}
void Act(SScene& s)
{
    ++s.acted;
}
// A give-up ends the script itself.
void GiveUp(SScene& s)
{
    ++s.gaveUp;
    s.row = -1;
}

const SScriptRow<SScene> ROWS[] = {
    {IsReady, Act, false, IsGone, GiveUp},
    {nullptr, Act},
};
const SScriptRow<SScene> TRIGGERS[] = {
    {IsGone, [](SScene& s) { s.started = 1; }},
    {IsReady, [](SScene& s) { s.started = 2; }},
    {nullptr, [](SScene& s) { s.started = 3; }},
};
const SNumberedScript<SScene> SCRIPTS[] = {{10, 12, MakeScript(ROWS)}};
} // namespace

TEST(DirectorScript, ARowWaitsActsOnceAndGivesUpWhenItsObjectHasGone)
{
    struct SCase
    {
        const char* what;
        bool gone;
        bool ready;
        int acted;
        int gaveUp;
        int row;
    };
    const SCase cases[] = {
        {"waiting", false, false, 0, 0, 0},
        {"ready", false, true, 1, 0, 1},
        {"gone while waiting", true, false, 0, 1, -1},
        {"gone when ready", true, true, 0, 1, -1},
    };
    for (const SCase& c : cases)
    {
        SScene scene;
        scene.gone = c.gone;
        scene.ready = c.ready;
        RunScriptRow(MakeScript(ROWS), scene, scene.row);
        EXPECT_EQ(scene.acted, c.acted) << c.what;
        EXPECT_EQ(scene.gaveUp, c.gaveUp) << c.what;
        EXPECT_EQ(scene.row, c.row) << c.what;
    }
    // One row a frame, and nothing past the last.
    SScene scene;
    scene.ready = true;
    for (int frame = 0; frame < 4; ++frame)
        RunScriptRow(MakeScript(ROWS), scene, scene.row);
    EXPECT_EQ(scene.acted, 2);
    EXPECT_EQ(scene.row, 2);
}

TEST(DirectorScript, ASetPlaysItsOwnNumbersAndStartsByItsFirstReadyTrigger)
{
    const SScriptSet<SScene> set = MakeScriptSet(SCRIPTS, MakeScript(TRIGGERS));
    struct SCase
    {
        const char* what;
        int number;
        bool ready;
        int started;
        int acted;
    };
    const SCase cases[] = {
        {"none on: the first ready trigger", -1, true, 2, 0},
        {"none on: the unguarded trigger", -1, false, 3, 0},
        {"its own number: its script", 11, true, 0, 1},
        {"another set's number: still", 13, true, 0, 0},
    };
    for (const SCase& c : cases)
    {
        SScene scene;
        scene.ready = c.ready;
        RunScriptSet(set, scene, c.number, scene.row);
        EXPECT_EQ(scene.started, c.started) << c.what;
        EXPECT_EQ(scene.acted, c.acted) << c.what;
    }
}
