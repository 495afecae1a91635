#include "ships/StationFlowLink.h"

#include "world/GameObject.h"

CStationFlowLink* GetStationFlow(CGameObject* station)
{
    return dynamic_cast<CStationFlowLink*>(station);
}
