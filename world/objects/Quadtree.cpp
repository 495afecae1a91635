/*
 * Files objects in a full quadtree held in one vector, each in the deepest node whose square holds
 * its circle strictly inside, and serves pair collisions, radius queries and spawn spots from it.
 * Init builds every node for a depth once. Insert, Remove and Reinsert keep each object's treeNode
 * in step with each ancestor's subtreeCount, the number of objects filed below a node. CollideAll,
 * the queries and FindSpawnPosition only read the tree, and 0xFFFF stands for no node.
 */
#include "world/objects/Quadtree.h"

#include "core/Console.h"
#include "core/Random.h"
#include "world/objects/Camera.h"
#include "world/session/GameServices.h"
#include "world/objects/GameObject.h"
#include "world/objects/World.h"

#include <algorithm>

namespace
{
constexpr uint16_t NONE = 0xFFFF;
}

bool CQuadtree::Init(int32_t worldWidth, int32_t depth)
{
    if (depth < 0)
        depth = 0;
    if (depth > MAX_DEPTH)
    {
        if (g_console)
            g_console->Printf("treeDepth %d is too deep; %d is used", depth, MAX_DEPTH);
        depth = MAX_DEPTH;
    }
    m_worldWidth = worldWidth;
    m_depth = depth;
    m_nodes.clear();
    size_t count = 0;
    // Nodes in a full tree: depth 3 gives 1 + 4 + 16 + 64 = 85.
    for (int32_t level = 0, row = 1; level <= depth; ++level, row *= 4)
        count += static_cast<size_t>(row);
    m_nodes.reserve(count);
    Build(0, 0, worldWidth, 0, NONE);
    return true;
}

uint16_t CQuadtree::Build(int32_t x, int32_t y, int32_t size, int32_t level, uint16_t parent)
{
    uint16_t index = static_cast<uint16_t>(m_nodes.size());
    m_nodes.emplace_back();
    SQuadNode& node = m_nodes.back();
    node.x = x;
    node.y = y;
    node.size = size;
    node.parent = parent;
    node.level = level;
    if (level < m_depth)
    {
        int32_t half = size / 2;
        // Children go round the square from the node's own corner; half is truncated, so size 1001
        // gives children of 500.
        const int32_t corners[4][2] = {{x, y}, {x + half, y}, {x + half, y + half}, {x, y + half}};
        for (int i = 0; i < 4; ++i)
        {
            uint16_t child = Build(corners[i][0], corners[i][1], half, level + 1, index);
            // Indexed again instead of through node: the recursive calls append nodes and may move
            // the vector's storage.
            m_nodes[index].children[i] = child;
        }
    }
    return index;
}

bool CQuadtree::TryInsert(uint16_t index, CGameObject& object, float radius)
{
    SQuadNode& node = m_nodes[index];
    const CVector2D& centre = object.GetPosition();
    float size = static_cast<float>(node.size);
    float x = static_cast<float>(node.x);
    float y = static_cast<float>(node.y);
    if (2.0f * radius > size)
        return false;
    // Strictly inside: a circle touching a side stays in the parent.
    if (!(x < centre.x - radius && y < centre.y - radius && x + size > centre.x + radius &&
          y + size > centre.y + radius))
        return false;
    // Descends only while the diameter is below a child's size; the first child that takes the
    // object wins, else it stays in this node's own list.
    if (node.children[0] != NONE && 2.0f * radius < static_cast<float>(m_nodes[node.children[0]].size))
    {
        for (uint16_t child : node.children)
        {
            if (TryInsert(child, object, radius))
            {
                // Counted on the way back up, so each ancestor of the final node gains one.
                ++m_nodes[index].subtreeCount;
                return true;
            }
        }
    }
    m_nodes[index].objects.push_back(&object);
    object.GetInfo().treeNode = index;
    return true;
}

void CQuadtree::Insert(CGameObject& object)
{
    if (m_nodes.empty())
        return;
    // A circle not strictly inside the world, such as one touching its edge, still goes into the
    // root's list.
    if (!TryInsert(0, object, *object.GetRadius()))
    {
        m_nodes[0].objects.push_back(&object);
        object.GetInfo().treeNode = 0;
    }
}

void CQuadtree::Remove(CGameObject& object)
{
    uint16_t index = object.GetInfo().treeNode;
    // An unfiled object, or one whose index lies outside the present tree, is left alone.
    if (index == NONE || index >= m_nodes.size())
        return;
    std::vector<CGameObject*>& list = m_nodes[index].objects;
    auto found = std::find(list.begin(), list.end(), &object);
    if (found != list.end())
        list.erase(found);
    object.GetInfo().treeNode = NONE;
    // Only the ancestors counted it in subtreeCount; the node itself held it in its list.
    for (uint16_t up = m_nodes[index].parent; up != NONE; up = m_nodes[up].parent)
        --m_nodes[up].subtreeCount;
}

void CQuadtree::Reinsert(CGameObject& object)
{
    // A body at rest stays in its node; moving is set by CMotionBody::Integrate.
    if (!object.GetBody().moving)
        return;
    Remove(object);
    Insert(object);
}

// The lists are walked by index and nothing is filed or unfiled while they are:
// objects made during the pass wait for the next frame, removals are deferred.
void CQuadtree::CollideAll(uint16_t index)
{
    if (index >= m_nodes.size())
        return;
    const SQuadNode& node = m_nodes[index];
    for (size_t i = 0; i < node.objects.size(); ++i)
    {
        CGameObject* s = node.objects[i];
        if (!s->IsInTree() || !s->GetInfo().collidable)
            continue;
        // Each pair in one node is offered once, with the earlier object calling Collide on the
        // later.
        for (size_t j = i + 1; j < node.objects.size(); ++j)
        {
            CGameObject* o = node.objects[j];
            if (o->IsInTree() && o->GetInfo().collidable)
                s->Collide(*o);
        }
        // A deeper object also meets every ancestor's list, while an ancestor's own turn pairs
        // only within its list, so these pairs come up once too; objects in sibling squares are
        // never paired.
        for (uint16_t up = node.parent; up != NONE; up = m_nodes[up].parent)
            for (CGameObject* a : m_nodes[up].objects)
                if (a->IsInTree() && a->GetInfo().collidable)
                    s->Collide(*a);
    }
    if (node.subtreeCount == 0)
        return;
    for (uint16_t child : node.children)
        if (child != NONE && (!m_nodes[child].objects.empty() || m_nodes[child].subtreeCount != 0))
            CollideAll(child);
}

void CQuadtree::CollectSubtree(uint16_t index, const CVector2D& centre, float radius, bool exact,
                               std::vector<CGameObject*>& out) const
{
    const SQuadNode& node = m_nodes[index];
    for (CGameObject* object : node.objects)
    {
        if (exact)
        {
            CVector2D apart = object->GetPosition() - centre;
            // Exact means the circles overlap: the distance is below the query radius plus the
            // object's query radius.
            if (apart.Length() >= radius + object->GetQueryRadius())
                continue;
        }
        out.push_back(object);
    }
    if (node.subtreeCount == 0)
        return;
    for (uint16_t child : node.children)
        if (child != NONE)
            CollectSubtree(child, centre, radius, exact, out);
}

void CQuadtree::QueryObjects(const CVector2D& centre, float radius, std::vector<CGameObject*>& out, bool exact,
                             bool clearFirst) const
{
    if (clearFirst)
        out.clear();
    if (m_nodes.empty())
        return;
    // Descends from the root into the child whose square holds the query circle strictly inside,
    // stopping at the first level where no child does.
    uint16_t at = 0;
    for (;;)
    {
        uint16_t next = NONE;
        for (uint16_t child : m_nodes[at].children)
        {
            // Build gives a node all four children or none, so a missing one marks a leaf.
            if (child == NONE)
                break;
            const SQuadNode& node = m_nodes[child];
            float x = static_cast<float>(node.x);
            float y = static_cast<float>(node.y);
            float size = static_cast<float>(node.size);
            if (x < centre.x - radius && y < centre.y - radius && x + size > centre.x + radius &&
                y + size > centre.y + radius)
            {
                next = child;
                break;
            }
        }
        if (next == NONE)
            break;
        at = next;
    }
    // Without exact, everything in the subtree and in the ancestors' lists is returned, whatever
    // its distance.
    CollectSubtree(at, centre, radius, exact, out);
    // The ancestors' own lists (not their other children).
    for (uint16_t up = m_nodes[at].parent; up != NONE; up = m_nodes[up].parent)
    {
        for (CGameObject* object : m_nodes[up].objects)
        {
            if (exact)
            {
                CVector2D apart = object->GetPosition() - centre;
                if (apart.Length() >= radius + object->GetQueryRadius())
                    continue;
            }
            out.push_back(object);
        }
    }
}

void CQuadtree::QueryHandles(const CVector2D& centre, float radius, std::vector<int32_t>& out, bool exact,
                             bool clearFirst) const
{
    if (clearFirst)
        out.clear();
    std::vector<CGameObject*> objects;
    // The objects go into their own vector, so clearFirst there never touches out; handles follow
    // the same order.
    QueryObjects(centre, radius, objects, exact, true);
    for (CGameObject* object : objects)
        out.push_back(object->GetHandle());
}

void CQuadtree::FindSpawnPosition(float clearance, CVector2D& out, bool manyCandidates) const
{
    if (m_nodes.empty())
        return;
    CGameServices* game = GetGameServices();
    CVector2D view;
    // Without a running game, the view is at the origin with a 640 by 480 screen, and the station
    // counts as at the origin.
    CVector2D screen(640.0f, 480.0f);
    CVector2D station;
    if (game)
    {
        view = game->GetCamera().GetView();
        screen = CVector2D(game->GetCamera().GetScreenWidth(), game->GetCamera().GetScreenHeight());
        if (game->GetWorld())
            if (CGameObject* object = game->GetWorld()->GetObject(game->GetStationHandle()))
                station = object->GetPosition();
    }
    // Collecting empty nodes stops at this count: 999 when many are asked for, else three plus a
    // random draw.
    const size_t limit = manyCandidates ? 999u : static_cast<size_t>(GetGameRandom().Below(3) + 3);
    // A node's centre must lie outside this rectangle, which is the screen widened by 250 units to
    // the left and top.
    const float excludeLeft = view.x - 250.0f;
    const float excludeTop = view.y - 250.0f;
    const float excludeRight = view.x + screen.x;
    const float excludeBottom = view.y + screen.y;
    const float width = static_cast<float>(m_worldWidth);

    std::vector<uint16_t> empty;
    std::vector<uint16_t> occupied;
    std::vector<uint16_t> stack(1, 0);
    while (!stack.empty() && empty.size() < limit)
    {
        uint16_t index = stack.back();
        stack.pop_back();
        const SQuadNode& node = m_nodes[index];
        float size = static_cast<float>(node.size);
        // Nodes narrower than twice the clearance are dropped along with their subtree.
        if (size < 2.0f * clearance)
            continue;
        float cx = static_cast<float>(node.x) + size * 0.5f;
        float cy = static_cast<float>(node.y) + size * 0.5f;
        // The square playfield's width serves both axes; centres must be more than 400 units from
        // each edge.
        bool insideEdges = cx > 400.0f && cy > 400.0f && cx < width - 400.0f && cy < width - 400.0f;
        bool outsideView = cx < excludeLeft || cx > excludeRight || cy < excludeTop || cy > excludeBottom;
        CVector2D fromStation = CVector2D(cx, cy) - station;
        // 160000 is 400 squared, so the centre must be more than 400 units from the station.
        bool farFromStation = fromStation.Dot(fromStation) > 160000.0f;
        bool hasChildren = node.children[0] != NONE;
        // Nodes failing a placement test are still searched, since some of their children may
        // pass.
        if (insideEdges && outsideView && farFromStation)
        {
            // A node with nothing in it or below it is a candidate as a whole.
            if (node.objects.empty() && node.subtreeCount == 0)
            {
                empty.push_back(index);
                continue;
            }
            if (!hasChildren)
                continue;
            // When the children are too small for the clearance, this occupied node becomes a
            // fallback candidate.
            if (static_cast<float>(m_nodes[node.children[0]].size) < 2.0f * clearance)
            {
                occupied.push_back(index);
                continue;
            }
        }
        // Depth first in child order: the first child is visited next.
        for (int i = 3; i >= 0; --i)
            if (node.children[i] != NONE)
                stack.push_back(node.children[i]);
    }
    auto centreOf = [this](uint16_t index) {
        const SQuadNode& node = m_nodes[index];
        float half = static_cast<float>(node.size) * 0.5f;
        return CVector2D(static_cast<float>(node.x) + half, static_cast<float>(node.y) + half);
    };
    if (!empty.empty())
    {
        // An empty node is chosen at random; with a small limit, these are the first found in
        // depth-first order.
        out = centreOf(empty[static_cast<size_t>(GetGameRandom().Below(static_cast<int32_t>(empty.size())))]);
        return;
    }
    // Nothing found: out keeps the caller's value.
    if (occupied.empty())
        return;
    uint16_t best = occupied[0];
    // The fallback with the fewest objects in its list and below wins; ties keep the first found.
    size_t fewest = m_nodes[best].objects.size() + m_nodes[best].subtreeCount;
    for (uint16_t index : occupied)
    {
        size_t count = m_nodes[index].objects.size() + m_nodes[index].subtreeCount;
        if (count < fewest)
        {
            best = index;
            fewest = count;
        }
    }
    out = centreOf(best);
}
