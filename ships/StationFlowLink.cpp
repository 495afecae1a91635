/*
 * Finds the station's flow side of an object by dynamic cast; a null object, or one that does not
 * implement the flow interface, gives null.
 */
#include "ships/StationFlowLink.h"

#include "world/objects/GameObject.h"

CStationFlowLink* GetStationFlow(CGameObject* station)
{
    return dynamic_cast<CStationFlowLink*>(station);
}
