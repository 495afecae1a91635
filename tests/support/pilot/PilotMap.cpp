#include "tests/support/pilot/PilotMap.h"

#include "world/links/ZoneKinds.h"

#include <algorithm>
#include <queue>

namespace
{
constexpr int MAP_BOSS_NODE = 1;
// What a jump through a node costs beyond the jump: its waiting enemies pull the
// ship into a fight, a danger node worse.
constexpr float ENEMY_COST = 4.0f;
constexpr float DANGER_COST = 30.0f;
// The gems of each kind that zones 1 to 3's aliens take for their research.
constexpr int32_t ALIEN_PRICE = 50;
// How far a group of enemies moves in one step (map units).
constexpr float GROUP_MOVE_REACH = 50.0f;

struct SMapArrow
{
    int direction;
    EPilotKey key;
};
const SMapArrow MAP_ARROWS[] = {
    {MAP_LEFT, PILOT_KEY_LEFT}, {MAP_RIGHT, PILOT_KEY_RIGHT}, {MAP_UP, PILOT_KEY_UP}, {MAP_DOWN, PILOT_KEY_DOWN}};

bool IsDrawn(const SPilotNode& node)
{
    return node.shown && !(node.kind == ZONE_NODE_TRANSFER && node.extra < 0);
}
} // namespace

int CPilotMap::AlienErrand(const SPilotView& view) const
{
    int first = -1, second = -1;
    for (int node = 0; node < static_cast<int>(view.nodes.size()); ++node)
        if (view.nodes[node].shown && view.nodes[node].kind == ZONE_NODE_ALIEN_1)
            first = node;
        else if (view.nodes[node].shown && view.nodes[node].kind == ZONE_NODE_ALIEN_2)
            second = node;
    if (first < 0)
        return -1;
    // Every zone's aliens are met once; zone 0's give the shield's research for the
    // friendly aliens freed at the second node and brought home, zones 1 to 3 theirs on
    // a later visit for 50 of each gem, zone 4's at the first.
    if (view.alienVisits == 0)
        return first;
    if (view.zone == 0)
    {
        if (view.friendlyAliens == 0 && second >= 0 && !m_plan.alienAmbushDone)
            return second;
        return view.friendlyAliens > 0 && view.alienVisits < 2 ? first : -1;
    }
    const bool paid = view.gems[0] >= ALIEN_PRICE && view.gems[1] >= ALIEN_PRICE && view.gems[2] >= ALIEN_PRICE;
    return view.zone < 4 && !view.alienReward && paid ? first : -1;
}

int CPilotMap::ChooseGoal(const SPilotView& view) const
{
    const int errand = AlienErrand(view);
    if (errand >= 0 && errand != view.node)
        return errand;
    if (errand >= 0)
    {
        // A visit is an arrival: out to the nearest other node and back again.
        int best = -1;
        float nearest = 1e9f;
        for (int node = 0; node < static_cast<int>(view.nodes.size()); ++node)
        {
            const SPilotNode& record = view.nodes[node];
            const float distance = (record.position - view.nodes[view.node].position).Length();
            if (node != view.node && IsDrawn(record) && !IsDangerousNodeKind(record.kind) && distance < nearest)
            {
                nearest = distance;
                best = node;
            }
        }
        return best;
    }
    const int count = static_cast<int>(view.nodes.size());
    if (view.bossBeaten)
    {
        for (int node = 0; node < count; ++node)
            if (view.nodes[node].kind == ZONE_NODE_TRANSFER && view.nodes[node].extra == view.zone + 1)
                return node;
        return -1;
    }
    // The crew node's site holds survivors: in the first zone, where it lies beside the
    // start node, the pilot goes there and waits on the map until enemies come and the
    // flight begins (a quiet node keeps the map). Later zones' sites lie off its way.
    if (view.zone == 0 && view.crewWaiting && view.crewNode >= 0 && view.crewNode < count &&
        IsDrawn(view.nodes[view.crewNode]))
        return view.crewNode == view.node ? -1 : view.crewNode;
    if (MAP_BOSS_NODE < count && view.nodes[MAP_BOSS_NODE].shown)
        return MAP_BOSS_NODE;
    // The barges keep the boss node hidden: the nearest node where one waits; without
    // one, a fight (the map checks for the boss node as the ship comes back).
    const CVector2D here = view.node >= 0 && view.node < count ? view.nodes[view.node].position : CVector2D();
    const auto nearest = [&](auto wanted) {
        int best = -1;
        float bestDistance = 1e9f;
        for (int node = 0; node < count; ++node)
            if (node != view.node && IsDrawn(view.nodes[node]) && !IsDangerousNodeKind(view.nodes[node].kind) &&
                wanted(view.nodes[node]))
            {
                const float distance = (view.nodes[node].position - here).Length();
                if (distance < bestDistance)
                {
                    bestDistance = distance;
                    best = node;
                }
            }
        return best;
    };
    const int barge = nearest([](const SPilotNode& node) { return node.mining; });
    if (barge >= 0)
    {
        // A group moves on to the player's node when it is within its move's reach, but a
        // barge stays while it has rocks to mine: next to an idle one the pilot waits.
        const SPilotNode& there = view.nodes[barge];
        if ((there.position - here).Length() <= GROUP_MOVE_REACH && !there.working && there.rocks == 0)
            return -1;
        return barge;
    }
    if (!m_plan.foughtInZone)
        return nearest([](const SPilotNode& node) { return node.parkedMass > 40.0f; });
    return -1;
}

std::vector<SMapCandidate> CPilotMap::CandidatesAt(const SPilotView& view, int node) const
{
    std::vector<SMapCandidate> candidates;
    const float reach = GetZoneReach(view.zone);
    const CVector2D here = view.nodes[node].position;
    for (int other = 0; other < static_cast<int>(view.nodes.size()); ++other)
    {
        const SPilotNode& record = view.nodes[other];
        if (other != node && (!IsDrawn(record) || !IsWithinReach(here, record.position, reach)))
            continue;
        candidates.push_back({other, record.position});
    }
    return candidates;
}

int CPilotMap::NextNode(const SPilotView& view, int goal) const
{
    const int count = static_cast<int>(view.nodes.size());
    if (view.node < 0 || view.node >= count || goal < 0 || goal >= count)
        return -1;
    // Cheapest way over the jumps an arrow can choose (Dijkstra on a few dozen nodes).
    std::vector<float> cost(count, 1e9f);
    std::vector<int> first(count, -1);
    using SEntry = std::pair<float, int>;
    std::priority_queue<SEntry, std::vector<SEntry>, std::greater<SEntry>> open;
    cost[view.node] = 0.0f;
    open.push({0.0f, view.node});
    while (!open.empty())
    {
        const auto [spent, node] = open.top();
        open.pop();
        if (spent > cost[node] || node == goal)
            continue;
        for (const SMapCandidate& candidate : CandidatesAt(view, node))
        {
            const int next = candidate.target;
            if (next == node)
                continue;
            const SPilotNode& record = view.nodes[next];
            float step = 1.0f;
            if (next != goal)
            {
                step += record.parkedMass > 40.0f ? ENEMY_COST : 0.0f;
                step += IsDangerousNodeKind(record.kind) ? DANGER_COST : 0.0f;
            }
            if (spent + step < cost[next])
            {
                cost[next] = spent + step;
                first[next] = node == view.node ? next : first[node];
                open.push({cost[next], next});
            }
        }
    }
    return first[goal];
}

CPilotMap::SMove CPilotMap::MoveTo(const CVector2D& from, int32_t target, const std::vector<SMapCandidate>& candidates)
{
    SMove move;
    for (const SMapArrow& arrow : MAP_ARROWS)
        if (ChooseByDirection(from, arrow.direction, candidates) == target)
        {
            move.key = arrow.key;
            return move;
        }
    for (const SMapCandidate& candidate : candidates)
        if (candidate.target == target)
        {
            move.click = true;
            move.point = candidate.position;
        }
    return move;
}

CPilotMap::SMove CPilotMap::ChooseMove(const SPilotView& view, int goal) const
{
    SMove none;
    const int count = static_cast<int>(view.nodes.size());
    if (view.node < 0 || view.node >= count)
        return none;
    // The map offers its targets at their places on the screen.
    const CVector2D* here = nullptr;
    for (const SMapCandidate& candidate : view.targets)
        if (candidate.target == view.node)
            here = &candidate.position;
    if (!here)
    {
        none.pending = true;
        return none;
    }
    if (view.mapView == MAP_VIEW_GALAXY)
    {
        // Into the next zone when the goal is this transfer node; else back to the zone.
        if (goal != view.node)
        {
            none.key = PILOT_KEY_FIRE_2;
            return none;
        }
        for (const SMapCandidate& candidate : view.targets)
        {
            int zone = 0, node = 0;
            DecodeTarget(candidate.target, view.zone, zone, node);
            if (zone == view.nodes[view.node].extra)
                return MoveTo(*here, candidate.target, view.targets);
        }
        return none;
    }
    const int next = NextNode(view, goal);
    return next < 0 ? none : MoveTo(*here, next, view.targets);
}
