/*
 * Holds the shared loading and upkeep of enemy objects and the free helpers they use. A definition
 * is found as the first block whose name starts with the subclass's section name, ignoring case.
 * ReadDefinition then loads the body sprite and shapes, copies their values into m_body, and calls
 * the subclass's ReadKeys. Problems are gathered and then reported, and a missing file or section
 * removes the object from the world. The free helpers return neutral values (0, null, a zero
 * vector, false) when no game is running.
 */
#include "ships/EnemyObject.h"

#include "core/Console.h"
#include "core/DataFile.h"
#include "core/DefinitionProblems.h"
#include "core/Random.h"
#include "core/TextRoutines.h"
#include "presentation/collision/CollisionShape.h"
#include "presentation/sprites/EffectRequests.h"
#include "world/asteroids/Asteroid.h"
#include "world/asteroids/AsteroidField.h"
#include "world/asteroids/AsteroidKinds.h"
#include "world/game/Game.h"
#include "world/objects/ObjectSpriteOwner.h"
#include "world/objects/PushGrid.h"
#include "world/objects/World.h"

#include <climits>

namespace
{
// Problems the game can pass over go to the console; the rest end the program.
void ReportProblems(const char* where, const CDefinitionProblems& problems)
{
    // The fatal check comes before any printing, so non-fatal messages are printed only when
    // nothing is fatal.
    if (problems.HasFatal())
        EndOnBrokenDefinition(where, problems);
    if (!g_console)
        return;
    for (const SDefinitionProblem& problem : problems.GetAll())
        g_console->Printf("%s:%u: %s", where, static_cast<unsigned>(problem.line), problem.text.c_str());
}
} // namespace

bool IsDefinitionSection(const CDataNode& node, const char* section)
{
    if (!node.IsBlock() || !section)
        return false;
    const std::u16string wanted = WidenToU16(section);
    const std::u16string& name = node.GetName();
    // This is a prefix match that ignores case. Example: "ENEMY_DRONE" matches a block named
    // "Enemy_Drone_A", but not one named "ENEMY".
    return name.size() >= wanted.size() && CompareWideNoCaseN(name.c_str(), wanted.c_str(), wanted.size()) == 0;
}

const CDataTree* FindDefinitionSection(const CDataNodeList& nodes, const char* section)
{
    // The first matching block wins, in file order.
    for (const auto& node : nodes)
        if (node && IsDefinitionSection(*node, section))
            return static_cast<const CDataTree*>(node.get());
    return nullptr;
}

const CDataTree* FindDefinitionSection(const CDataTree& root, const char* section)
{
    for (size_t i = 0; i < root.GetChildCount(); ++i)
    {
        const CDataNode* node = root.GetChild(i);
        if (node && IsDefinitionSection(*node, section))
            return static_cast<const CDataTree*>(node);
    }
    return nullptr;
}

uint32_t GetGameClock()
{
    const CGame* game = GetGame();
    return game ? game->GetTime() : 0;
}

CWorld* GetRunningWorld()
{
    CGame* game = GetGame();
    return game ? game->GetWorld() : nullptr;
}

CVector2D GetCrowdPush(const CVector2D& point)
{
    const CGame* game = GetGame();
    return game && game->GetPushGrid() ? game->GetPushGrid()->GetPush(point) : CVector2D();
}

bool IsWorldOnHold()
{
    CGame* game = GetGame();
    return game && game->GetRun().shipOutOfPlay;
}

int32_t SaturatedProduct(int32_t amount, int32_t factor)
{
    // The multiplication is done in 64 bits so it cannot overflow before the clamp. Example:
    // 2,000,000,000 times 2 gives INT32_MAX.
    const int64_t product = static_cast<int64_t>(amount) * factor;
    if (product > INT32_MAX)
        return INT32_MAX;
    if (product < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(product);
}

CAsteroid* CEnemyObject::ThrowPod(int32_t kind, bool recorded, int32_t payload) const
{
    const CVector2D where = GetPosition();
    // The pod is spawned at the thrower's position. A failed spawn yields null and none of the
    // settings below are applied.
    CAsteroid* pod = SpawnAsteroid(recorded, kind, nullptr, &where);
    if (!pod)
        return nullptr;
    pod->SetCargoValue(payload);
    pod->SetDrawPlane(POD_PLANE);
    CMotionBody& body = pod->GetBody();
    CVector2D drift;
    // The drift heading is the thrower's angle plus Below(4) - 2 degrees.
    drift.SetFromAngle(m_body.angle + static_cast<float>(GetGameRandom().Below(4) - 2));
    body.velocity = drift * POD_SPEED;
    body.damping = 1.0f;
    body.velocityLimit = POD_SPEED_LIMIT;
    body.edgeBounce = 1;
    body.additiveBounce = 1;
    return pod;
}

bool DropGem(const CVector2D& point, int32_t kind)
{
    CRandom& random = GetGameRandom();
    // Each axis is scattered by Below(40) - 20 around the point.
    const float x = static_cast<float>(random.Below(40) - 20);
    const float y = static_cast<float>(random.Below(40) - 20);
    const CVector2D place = point + CVector2D(x, y);
    return SpawnAsteroid(false, kind, nullptr, &place) != nullptr;
}

void ReadEffectName(const CDataTree& section, const char* key, std::string& name)
{
    char text[DATA_VALUE_MAX + 1] = "";
    // A missing key leaves name unchanged. A found value is cut to MAX_EFFECT_NAME characters.
    if (section.GetString(key, text, sizeof(text)))
        name.assign(text, 0, SBodyPart::MAX_EFFECT_NAME);
}

bool CEnemyObject::LoadFromFile(const char* file)
{
    CDataNodeList nodes;
    // An unreadable file, or a null path, removes the object, so it is not left half built.
    if (!file || !LoadDataFileNodes(file, nodes))
    {
        if (g_console)
            g_console->Printf("Cannot read the enemy file %s", file ? file : "(none)");
        RemoveFromWorld();
        return false;
    }
    return LoadSection(FindDefinitionSection(nodes, GetSectionName()), file);
}

// The bool argument is ignored.
void CEnemyObject::LoadFromTree(const CDataTree& tree, bool)
{
    LoadSection(FindDefinitionSection(tree, GetSectionName()), "definition");
}

void CEnemyObject::ParseDefinition(const CDataTree& section)
{
    LoadSection(&section, "definition");
}

bool CEnemyObject::LoadSection(const CDataTree* section, const char* where)
{
    // A missing section removes the object, as an unreadable file does.
    if (!section)
    {
        if (g_console)
            g_console->Printf("%s has no %s section", where, GetSectionName());
        RemoveFromWorld();
        return false;
    }
    CDefinitionProblems problems;
    ReadDefinition(*section, problems);
    ReportProblems(where, problems);
    return m_loaded;
}

bool CEnemyObject::ReadDefinition(const CDataTree& section, CDefinitionProblems& problems)
{
    // m_loaded stays false for the whole load, so Think and Move treat the object as inactive
    // until it succeeds.
    m_loaded = false;
    bool complete = m_objectBody.Load(section, MakeSpriteOwner(*this), problems);
    m_body.mass = m_objectBody.GetMass();
    m_body.health = m_objectBody.GetHealth();
    m_body.damping = m_objectBody.GetInertialDamping();
    m_body.velocityLimit = static_cast<int32_t>(m_objectBody.GetVelocityLimit());
    m_body.shape = m_objectBody.TakeShapes();
    // The radius is set only for a circle shape. Any other shape leaves the previous radius.
    if (m_body.shape && m_body.shape->IsCircle())
        m_body.radius = static_cast<const CCollisionCircle&>(*m_body.shape).GetRadius();
    PlaceShape();
    // ReadKeys is called first, so it runs even when the body load was incomplete. The object is
    // loaded only if both parts succeed.
    complete = ReadKeys(section, problems) && complete;
    m_loaded = complete;
    return complete;
}

void CEnemyObject::SetVisible(bool visible)
{
    m_info.shown = visible;
    m_objectBody.SetVisible(visible);
}

void CEnemyObject::FreezeBody(bool frozen)
{
    m_info.frozen = frozen;
    // A frozen object cannot be hit. Unfreezing does not restore the zeroed velocity.
    m_info.collidable = !frozen;
    if (frozen)
        StopMotion();
}

void CEnemyObject::StopMotion()
{
    m_body.velocity = CVector2D();
    m_body.force = CVector2D();
}

void CEnemyObject::SetDrawPlane(uint8_t plane)
{
    m_info.drawPlane = plane;
    m_objectBody.SetDrawPlane(plane);
}

void CEnemyObject::StartEffect(const std::string& name, const CVector2D& point, bool owned) const
{
    // An empty name starts nothing. When owned is true, the object's handle is passed with the
    // request.
    if (!name.empty())
        GetEffectRequests().StartEffect(name.c_str(), owned ? GetHandle() : NO_OBJECT, point, CVector2D());
}

void CEnemyObject::UpdateBody()
{
    m_objectBody.Update(MakeSpriteOwner(*this));
}

bool CEnemyObject::CollideBodies(CGameObject& other)
{
    CCollisionShape* mine = m_body.shape.get();
    CCollisionShape* theirs = other.GetBody().shape.get();
    if (!mine || !theirs)
        return false;
    CVector2D point;
    CVector2D normal;
    // Bouncing and the contact notice happen only when the two shapes actually overlap.
    if (!mine->Collide(*theirs, &point, &normal, nullptr))
        return false;
    BounceObjects(*this, other);
    other.NotifyContact(*this, point, normal);
    // Sparks are shown only while this object still has health.
    if (m_body.health > 0)
        StartEffect("smallSparks", point, true);
    return true;
}

void CEnemyObject::RemoveFromWorld() const
{
    // With no running world, nothing is removed.
    if (CWorld* world = GetRunningWorld())
        world->RemoveObject(GetHandle());
}
