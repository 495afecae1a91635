/*
 * Tests a particle against the world objects around it and carries out what its emitter's
 * collision trigger asks for. Candidates come from the quadtree within the trigger's particle
 * radius, minus the owner's team and objects that cannot collide. On any touch it deals direct
 * damage, fires the collision event, reflects or bounces the particle, then deals area damage with
 * a push and may end the particle. Damage and the event can run code that removes or reuses the
 * particle, so its effect and serial are rechecked after each of those steps, and the function
 * returns false as soon as the particle is gone.
 */
#include "world/effects/ParticleCollision.h"

#include "core/Random.h"
#include "presentation/collision/CollisionShape.h"
#include "world/effects/Effect.h"
#include "world/effects/Emitter.h"
#include "world/effects/EmitterEvent.h"
#include "world/effects/Particle.h"
#include "world/session/GameServices.h"
#include "world/objects/GameObject.h"
#include "world/objects/Quadtree.h"

#include <vector>

namespace
{
// Damage kind of a hit by a particle or a beam.
constexpr int32_t HIT_DAMAGE = 1;

bool Touches(CGameObject& object, CCollisionCircle& probe, const CVector2D& place, float radius)
{
    // The player's ship is a plain circle tested on squared distances, so no square root is taken:
    // a probe radius of 4 and a ship radius of 6 give a reach of 10, a touch when the squared
    // distance is below 100.
    if (object.GetType() == OBJECT_PLAYER_SHIP)
    {
        const float reach = radius + *object.GetRadius();
        const CVector2D between = object.GetPosition() - place;
        return between.x * between.x + between.y * between.y < reach * reach;
    }
    CCollisionShape* shape = object.GetBody().shape.get();
    CVector2D point, data;
    // Other objects need a collision shape; one without a shape is never touched.
    return shape && probe.Collide(*shape, &point, &data, nullptr);
}
} // namespace

bool TestParticleCollision(CEffect& effect, SParticle& particle, const CVector2D& place)
{
    CEmitter& emitter = effect.GetEmitter();
    const CEmitterEvent* trigger = emitter.GetCollisionTrigger();
    CGameServices* game = GetGameServices();
    // Without a trigger, game services or a quadtree the particle simply lives on.
    if (!trigger || !game || !game->GetQuadtree())
        return true;
    const float radius = trigger->GetParticleRadius();
    std::vector<CGameObject*> nearby;
    game->GetQuadtree()->QueryObjects(place, radius, nearby, true, true);
    CCollisionCircle probe(radius, true);
    probe.SetPosition(place);
    std::vector<CGameObject*> touched;
    const SEffectOwner& owner = effect.GetOwner();
    for (CGameObject* object : nearby)
    {
        if (object->GetTeam() == owner.team || !object->GetInfo().collidable)
            continue;
        if (Touches(*object, probe, place, radius))
            touched.push_back(object);
    }
    // No touch means no damage, no event and no change of direction.
    if (touched.empty())
        return true;

    const uint32_t serial = particle.serial;
    // The pool slot counts as gone once it belongs to another effect or carries a new serial, that
    // is, once code run below has removed or reused it.
    auto gone = [&]() { return particle.effect != &effect || particle.serial != serial; };
    const bool damages = trigger->HasDamageRange();
    const int32_t damage = damages ? trigger->DrawDamage() : 0;
    const float pushRadius = trigger->GetDamageRadius();
    CGameObject* source = owner.Find();
    // With a push radius, damage comes only from the area pass below, so touched objects are not
    // hit twice by this step.
    if (damages && pushRadius == 0.0f)
        for (CGameObject* object : touched)
            object->TakeDamage(owner.type, source, HIT_DAMAGE, damage);
    if (gone())
        return false;
    emitter.FireEvent(EMITTER_EVENT_PARTICLE_COLLISION, &effect, &particle);
    if (gone())
        return false;
    if (trigger->Reflects())
    {
        particle.direction = CVector2D(-particle.direction.x, -particle.direction.y);
    }
    else if (trigger->Bounces())
    {
        // A bounce picks a random whole-degree direction from 0 to 359.
        particle.direction.SetFromAngle(static_cast<float>(GameRand() % 360));
    }
    if (damages && pushRadius > 0.0f)
    {
        std::vector<CGameObject*> reached;
        game->GetQuadtree()->QueryObjects(place, pushRadius, reached, true, true);
        for (CGameObject* object : reached)
        {
            object->TakeDamage(owner.type, source, HIT_DAMAGE, damage);
            CVector2D away = object->GetPosition() - place;
            away.Normalise();
            // The push grows with damage and radius: a damage of 3 and a push radius of 20 add 600
            // to the velocity along the unit vector away from the particle.
            object->GetBody().velocity += away * (static_cast<float>(damage) * pushRadius * 10.0f);
        }
        if (gone())
            return false;
    }
    // A dying particle goes back to its effect's pool and is reported as gone.
    if (trigger->Dies())
    {
        effect.RemoveParticle(particle);
        return false;
    }
    return true;
}
