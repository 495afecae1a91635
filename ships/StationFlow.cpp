// The station answers the player ship's call from start-up on.

#include "ships/Station.h"
#include "ships/StationFlow.h"
#include "ships/StationLink.h"

namespace
{
void RaiseAlertOf(CGameObject& station, const CVector2D& position)
{
    if (CStation* real = dynamic_cast<CStation*>(&station))
        real->RaiseAlert(position);
}
} // namespace

void InstallStationLinks()
{
    SetStationAlert(&RaiseAlertOf);
}
