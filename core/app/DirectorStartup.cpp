/*
 * Start-up step that makes the sequence director, installs it, preloads its chat pages and starts
 * the logo. Its stop destroys the director, and GetRunningDirector hands it out in between.
 */
#include "core/app/DirectorStartup.h"

#include "core/app/Application.h"
#include "frontend/director/SequenceDirector.h"
#include "frontend/flow/GameFlow.h"
#include "world/game/Game.h"

#include <memory>

namespace
{
std::unique_ptr<CSequenceDirector> s_director;
} // namespace

EStepResult StartDirector()
{
    CGame* game = GetGame();
    // The director needs the concrete CGameFlow, so any other flow, or no game, fails start-up.
    CGameFlow* flow = game ? dynamic_cast<CGameFlow*>(&game->GetGameFlow()) : nullptr;
    if (!flow)
        return FailStartup("Error during startup - Failed to create the sequence director");
    s_director = std::make_unique<CSequenceDirector>(*game, *flow);
    s_director->Install();
    s_director->PreloadChatPages();
    // The logo; one that is missing or refused simply does not play.
    s_director->PlaySequence(SEQUENCE_LOGO, true, -1);
    return EStepResult::Continue;
}

void StopDirector(ETeardownReason)
{
    s_director.reset();
}

const CSequenceDirector* GetRunningDirector()
{
    return s_director.get();
}
