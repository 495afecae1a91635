#include "world/objects/ObjectSpriteOwner.h"

#include "world/objects/GameObject.h"

// Copies the object's handle, motion, angle, scale and draw plane into a new record, with a bare
// pointer to shapes that the body keeps owning.
SSpriteOwner MakeSpriteOwner(const CGameObject& object)
{
    const CMotionBody& body = object.GetBody();
    SSpriteOwner owner;
    owner.handle = object.GetHandle();
    owner.position = body.position;
    owner.velocity = body.velocity;
    owner.angle = body.angle;
    owner.scaleX = body.scale[0];
    owner.scaleY = body.scale[1];
    owner.drawPlane = object.GetInfo().drawPlane;
    owner.shapes = body.shape.get();
    return owner;
}
