/*
 * Builds definition text and helpers for carrier-style test enemies. RingParts gives part
 * positions, and PartTag gives the tag that joins each part's collision circle to its sprite.
 * CarrierBody turns those parts into body, collision and sprite text, and CarrierSection wraps
 * that text in a named section with extra keys. The other helpers supply a shared glow effect, a
 * turret group, a fighter file written into the scene's effects directory, and a check that a
 * probe hit lands on the shape with a given tag.
 */
#include "tests/ships/CarrierFixtures.h"

#include "presentation/collision/CollisionShape.h"
#include "world/objects/GameObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

// Spaces count parts evenly around a circle of radius distance and rounds each position to whole
// units. For example, count 4 and distance 20 give (20, 0), (0, 20), (-20, 0) and (0, -20). A
// count of 0 skips the loop, so there is no division by zero.
std::vector<SPartSpec> RingParts(int count, float distance, int32_t health)
{
    std::vector<SPartSpec> parts;
    for (int i = 0; i < count; ++i)
    {
        // The constant is 2π, so part i sits at i/count of a full turn.
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        parts.push_back(
            {CVector2D(std::round(std::cos(angle) * distance), std::round(std::sin(angle) * distance)), health});
    }
    return parts;
}

// Pads the index to at least two digits, so 3 gives "P03" and 12 gives "P12", and 123 gives
// "P123".
std::string PartTag(int index)
{
    char tag[16]; // room for any int, which GCC checks once the call is inlined
    std::snprintf(tag, sizeof(tag), "P%02d", index);
    return tag;
}

namespace
{
// Writes a vector as "x, y" with %g, so (20, 0) becomes "20, 0", which the offset and pos keys
// take.
std::string Vec(const CVector2D& v)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%g, %g", static_cast<double>(v.x), static_cast<double>(v.y));
    return text;
}
} // namespace

std::string CarrierBody(int32_t health, float radius, const std::vector<SPartSpec>& parts, bool core)
{
    // One root circle, one circle per part, and one more if there is a core. With 4 parts and a
    // core, numObj is 6: c0 is the root, c1 to c4 carry tags P00 to P03, and c5 is CORE.
    const int shapes = 1 + static_cast<int>(parts.size()) + (core ? 1 : 0);
    std::string text =
        "mass 500; health " + std::to_string(health) +
        "; inertialDamping 0.98; velocitylimit 100; bodySprite { spriteFile dummy } collision { numObj " +
        std::to_string(shapes) + "; c0 { type rootCircle; radius " + std::to_string(radius) + "; offset 0, 0 } ";
    for (size_t i = 0; i < parts.size(); ++i)
        text += "c" + std::to_string(i + 1) + " { type circle; radius 8; offset " + Vec(parts[i].pos) +
                "; collisionTag " + PartTag(static_cast<int>(i)) + " } ";
    if (core)
        text += "c" + std::to_string(parts.size() + 1) + " { type circle; radius 8; offset 0, 0; collisionTag CORE } ";
    text += "} ";
    // Sprites are written only when there are parts. Each sprite repeats its part's position and
    // tag and carries that part's own health.
    if (!parts.empty())
    {
        text += "extraSprites { numDefs 1; def0 { spriteFile dummy } numSprites " + std::to_string(parts.size()) + "; ";
        for (size_t i = 0; i < parts.size(); ++i)
            text += "sprite" + std::to_string(i) + " { defIdx 0; relativePos true; pos " + Vec(parts[i].pos) +
                    "; collisionTag " + PartTag(static_cast<int>(i)) + "; health " + std::to_string(parts[i].health) +
                    " } ";
        text += "} ";
    }
    return text;
}

std::string CarrierSection(const std::string& name, const std::string& keys, int32_t health, float radius,
                           const std::vector<SPartSpec>& parts, bool core)
{
    // The keys are added after the body inside the same braces, so they must be complete key text
    // of their own.
    return name + " { " + CarrierBody(health, radius, parts, core) + keys + " }";
}

const std::string& GlowEffectText()
{
    // Built once on the first call and kept, so every caller gets a reference to the same string.
    static const std::string text =
        DefinitionText("EFFECT { name glow; maxParticles 4; maxEmitters 8; particle { appearance { type DUMMY } } "
                       "controller { type OMNI_DIRECTION; inertia 1 } emitter { type SIMPLE_PARTICLE; "
                       "randomNumCreated 1, 1; randomLife 0.1, 0.1 } }");
    return text;
}

std::string TurretGroupKeys(const std::vector<std::string>& turretKeys)
{
    std::string text = "turretGroup { numSpriteDefs 0; numTurrets " + std::to_string(turretKeys.size()) + "; ";
    for (size_t i = 0; i < turretKeys.size(); ++i)
        text += "turret" + std::to_string(i) + " { " + (turretKeys[i].empty() ? "" : turretKeys[i] + "; ") +
                "health 10; bodySpriteIdx -1 } ";
    return text + "} ";
}

// Gtest ASSERT macros in a void function only return from this helper. A caller must check for a
// fatal failure before going on.
void AimHitAt(CGameObject& object, const std::string& tag)
{
    object.PlaceShape();
    CCollisionShape* shapes = object.GetBody().shape.get();
    ASSERT_NE(shapes, nullptr);
    CCollisionShape* target = shapes->FindByTag(tag.c_str(), -1);
    ASSERT_NE(target, nullptr) << tag;
    const CVector2D at = target->GetWorldPosition();
    // A radius-1 probe set at the target's world position should overlap that shape and no other.
    CCollisionCircle probe(1.0f, true);
    probe.SetPosition(at);
    CVector2D point;
    CVector2D data;
    ASSERT_TRUE(shapes->Collide(probe, &point, &data, &at)) << tag;
    ASSERT_NE(shapes->GetPartner(), nullptr);
    // Collide must record the tagged shape itself as the partner, not just report a hit somewhere
    // on the body.
    ASSERT_EQ(shapes->GetPartner(), target) << tag;
}

std::string WriteFighterFile(CEnemyScene& scene, const std::string& name)
{
    // The fighter definition goes into the scene's effects directory, and the full path is
    // returned so a caller can load it.
    scene.Effects().Dir().WriteFile(
        name, DefinitionText(
                  EnemySection("ENEMY_FIGHTER", "armRange 300; defensiveRange 100; engineForce 20", 30, 10, 8.0f)));
    return scene.Effects().Dir().Join(name);
}
