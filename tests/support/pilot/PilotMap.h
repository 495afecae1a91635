#pragma once
// The pilot on the zone map: where the campaign goes next (the mining barges that
// keep the boss node hidden, the boss node, the transfer node into the next zone) and
// the way there node by node, each jump chosen with the arrow that the map turns
// into that node (the nearest node within 90 degrees of the arrow, within the jump's
// reach), or with a click on the node where no arrow chooses it (an arrow passes over
// a node when a nearer one lies within 90 degrees of it).

#include "tests/support/pilot/PilotKeys.h"
#include "tests/support/pilot/PilotPlan.h"
#include "tests/support/pilot/PilotView.h"

#include <vector>

class CPilotMap
{
public:
    explicit CPilotMap(SPilotPlan& plan) : m_plan(plan) {}
    // The node the campaign heads for in the current zone: -1 when there is nowhere
    // to go yet (a barge still to come), the current node when it is there.
    int ChooseGoal(const SPilotView& view) const;
    // In the map view: the arrow (or the click) toward the next node of the way to the
    // goal, and on a transfer node the galaxy view's way on or back to the zone.
    struct SMove
    {
        EPilotKey key = PILOT_KEY_COUNT; // PILOT_KEY_COUNT: no key
        bool click = false;
        CVector2D point;      // the click's point on the virtual screen
        bool pending = false; // the map has not offered its targets yet
    };
    SMove ChooseMove(const SPilotView& view, int goal) const;

private:
    // The alien node the zone's aliens wait at for the pilot's business, or -1.
    int AlienErrand(const SPilotView& view) const;
    // The nodes that can be chosen from a node: the shown nodes within the reach.
    std::vector<SMapCandidate> CandidatesAt(const SPilotView& view, int node) const;
    // The first node of the cheapest way from the current node to the goal (-1 none).
    int NextNode(const SPilotView& view, int goal) const;
    // The move that chooses the target among the candidates from a point: an arrow
    // when one chooses it, else a click on it.
    static SMove MoveTo(const CVector2D& from, int32_t target, const std::vector<SMapCandidate>& candidates);

    SPilotPlan& m_plan;
};
