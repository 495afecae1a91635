// How a chat plays, as rows (DirectorScript.h). Its page shows over the stopped world
// and the chat ends once it has been read; a camera chat first flies the view to what
// it talks about and back after the page, and ends early, showing nothing more, once
// that has gone. Each chat's end lets the next one come no sooner than 3000 ms later.

#include "frontend/campaign/GemStock.h"
#include "frontend/director/ChatRows.h"
#include "frontend/flow/GameFlow.h"
#include "world/game/Game.h"
#include "world/objects/GameObject.h"

namespace
{
constexpr int32_t DRIVE_GEMS = 50;
constexpr int32_t GEM_CAP = 100;
} // namespace

// A real-time wait, then the plain chat.
const SChatRows::SRow SChatRows::TIMED[] = {
    {IsScreenWaitOver, nullptr},
    {nullptr, ShowPageOverStoppedWorld},
    {IsPageRead, EndChat, SCRIPT_MOVES},
};

// The page, then the drive section, then the gems.
const SChatRows::SRow SChatRows::DRIVE[] = {
    {nullptr, ShowPageOverStoppedWorld},
    {IsPageRead, [](CScene& d) { d.PlaySequence(SEQUENCE_DRIVE_FIRST + d.m_chatPage - CHAT_DRIVE_FIRST, true, -1); }},
    {IsSequenceOver,
     [](CScene& d) {
         for (int kind = 0; kind < GEM_KIND_COUNT; ++kind)
         {
             const int32_t raised = d.m_flow.GetCampaign().GetGemStock(kind) + DRIVE_GEMS;
             d.m_flow.GetCampaign().SetGemStock(kind, raised > GEM_CAP ? GEM_CAP : raised);
         }
         d.EndChat();
     },
     SCRIPT_MOVES},
};

// The view flies to the watched object; once there, its page; once read, the view
// flies back and the chat ends on the next frame. The watched object gone before the
// page, the chat ends (the view flying back if it had left).
const SChatRows::SRow SChatRows::CAMERA[] = {
    {nullptr, FlyToWatched, false, IsWatchedGone, EndChat},
    {IsCameraThere, ShowPageOverStoppedWorld, false, IsWatchedGone, FlyBackAndEnd},
    {IsPageRead, FlyBack},
    {nullptr, EndChat, SCRIPT_MOVES},
};

// A mothership's chat waits while the mothership warps before the view flies to it
// (a row asks whether its object has gone before it waits, so the mothership is there).
const SChatRows::SRow SChatRows::MOTHERSHIP_CAMERA[] = {
    {[](CScene& d) { return d.GetObject(d.m_watched)->GetInfo().warpState == WARP_NONE; }, FlyToWatched, false,
     IsWatchedGone, EndChat},
    CAMERA[1],
    CAMERA[2],
    CAMERA[3],
};

const SScript<CSequenceDirector> SChatRows::PLAIN_SCRIPT = {TIMED + 1, 2};
const SScript<CSequenceDirector> SChatRows::TIMED_SCRIPT = MakeScript(TIMED);
const SScript<CSequenceDirector> SChatRows::DRIVE_SCRIPT = MakeScript(DRIVE);
const SScript<CSequenceDirector> SChatRows::CAMERA_SCRIPT = MakeScript(CAMERA);
const SScript<CSequenceDirector> SChatRows::MOTHERSHIP_SCRIPT = MakeScript(MOTHERSHIP_CAMERA);
