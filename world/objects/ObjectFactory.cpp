/*
 * A table indexed by type id holds one creator per type. Registering fills a slot and making an
 * object calls it; ids at or below NONE, or from the count up, are refused.
 */
#include "world/objects/ObjectFactory.h"

#include "world/objects/GameObject.h"

namespace
{
ObjectCreator s_creators[OBJECT_TYPE_COUNT] = {};
}

bool RegisterObjectType(EObjectType type, ObjectCreator creator)
{
    if (type <= OBJECT_NONE || type >= OBJECT_TYPE_COUNT)
        return false;
    s_creators[type] = creator;
    return true;
}

CGameObject* MakeObjectOfType(int32_t type)
{
    if (!IsObjectTypeRegistered(type))
        return nullptr;
    // The check above guarantees a non-null creator here.
    return s_creators[type]();
}

bool IsObjectTypeRegistered(int32_t type)
{
    return type > OBJECT_NONE && type < OBJECT_TYPE_COUNT && s_creators[type];
}

ObjectCreator GetObjectCreator(int32_t type)
{
    return type > OBJECT_NONE && type < OBJECT_TYPE_COUNT ? s_creators[type] : nullptr;
}

void ClearObjectTypes()
{
    for (ObjectCreator& creator : s_creators)
        creator = nullptr;
}
