/*
 * Fixture helpers for the asteroid tests: Start builds a seeded world harness, loads a test effect
 * for every name the level uses and starts a level from the given definitions; Spawn, RunFor, Find
 * and the counters all go through that harness, so Start must be called first.
 */
#include "tests/world/asteroids/AsteroidWorld.h"

#include "tests/support/world/effects/EffectScene.h"
#include "world/effects/EffectCache.h"
#include "world/effects/EffectDef.h"
#include "world/effects/Emitter.h"
#include "world/objects/World.h"

void AsteroidWorld::Start(std::vector<SAsteroidDefText> defs, uint32_t seed, int totalMass)
{
    // An empty vector selects the standard definitions, so a plain Start() works.
    if (defs.empty())
        defs = MakeStandardDefs();
    std::string effects;
    // Each effect is a minimal definition, so spawns and deaths can start it.
    auto addEffect = [&effects](const std::string& name) {
        effects += DefinitionText("EFFECT { name " + name +
                                  "; maxParticles 4; maxEmitters 40;"
                                  " particle { appearance { type DUMMY } } controller { type STATIC }"
                                  " emitter { type SIMPLE_PARTICLE; randomNumCreated 1, 1; randomLife 1000, 1000 } }");
    };
    addEffect(CAsteroid::HEAL_EFFECT);
    for (SAsteroidDefText& def : defs)
    {
        // Per-type names let CountEffects and FindEffect tell one kind's death and contact effects
        // apart; defs is a copy, so only the level built here sees them.
        def.deathEffect = def.type + "Death";
        def.contactEffect = def.type + "Touch";
        addEffect(def.deathEffect);
        addEffect(def.contactEffect);
    }
    // A new harness replaces any earlier one and its seed fixes the random draws.
    harness = std::make_unique<CWorldHarness>(seed);
    ASSERT_TRUE(harness->GetGame().GetEffectCache().LoadFromBytes(effects, "test effects"));
    ASSERT_TRUE(harness->StartLevel(MakeAsteroidLevel(defs, totalMass)));
}

CAsteroid* AsteroidWorld::Spawn(bool recorded, int32_t kind, float x, float y, int32_t spawner)
{
    const CVector2D point(x, y);
    return SpawnAsteroid(recorded, kind, nullptr, &point, spawner);
}

void AsteroidWorld::RunFor(uint32_t ms)
{
    const uint32_t end = Now() + ms;
    // The signed difference stays right across uint32 wrap: Now 0xFFFFFFF0 plus 32 gives end 0x10,
    // and Now − end stays negative until Now passes 0x10.
    while (static_cast<int32_t>(Now() - end) < 0)
        harness->RunFrame();
}

CAsteroid* AsteroidWorld::Find(int32_t handle) const
{
    return harness->FindAs<CAsteroid>(handle);
}

int AsteroidWorld::CountAsteroids() const
{
    int count = 0;
    CWorld& world = harness->GetWorld();
    // Every slot is scanned; empty slots give null and are skipped, and the bool comparison adds 1
    // per asteroid.
    for (int32_t slot = 0; slot < world.GetSlotCount(); ++slot)
        if (CGameObject* object = world.GetSlot(slot))
            count += object->GetType() == OBJECT_ASTEROID;
    return count;
}

int AsteroidWorld::CountEffects(const std::string& name) const
{
    const CEffectDef* definition = harness->GetGame().GetEffectCache().FindDefinition(name.c_str());
    int count = 0;
    // An unknown name gives a null definition and a count of 0; otherwise pooled effects in use
    // are counted.
    for (int32_t i = 0; definition && i < definition->GetEmitter()->GetPoolSize(); ++i)
        count += definition->GetEmitter()->GetPoolEffect(i)->IsInUse() ? 1 : 0;
    return count;
}

CEffect* AsteroidWorld::FindEffect(const std::string& name) const
{
    const CEffectDef* definition = harness->GetGame().GetEffectCache().FindDefinition(name.c_str());
    // Returns the first pooled effect in use, or null if none is or the name is unknown.
    for (int32_t i = 0; definition && i < definition->GetEmitter()->GetPoolSize(); ++i)
        if (definition->GetEmitter()->GetPoolEffect(i)->IsInUse())
            return definition->GetEmitter()->GetPoolEffect(i);
    return nullptr;
}
