#pragma once
// The waits and actions the director's scripts (the tutorial's steps, the last zone's
// events, the chats) share, over the director as their scene.

#include "frontend/director/DirectorScript.h"
#include "frontend/director/SequenceDirector.h"
#include "frontend/clock/ScreenTime.h"

struct SSceneRows
{
    using CScene = CSequenceDirector;
    using SRow = SScriptRow<CSequenceDirector>;

    static bool IsPageRead(CScene& d) { return d.IsPageDone(); }
    static bool IsCameraThere(CScene& d) { return d.IsCameraArrived(); }
    // The game clock has reached the first or the second wait.
    static bool IsWaitOver(CScene& d) { return HasTimeCome(d.Now(), d.m_wait); }
    // The first wait, set by the screen's real time, is over.
    static bool IsScreenWaitOver(CScene& d) { return HasTimeCome(GetScreenTime(), d.m_wait); }
    static bool IsSequenceOver(CScene& d) { return !d.IsSequencePlaying(); }
};
