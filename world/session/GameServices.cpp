/*
 * Keeps the process's one services pointer, null until SetGameServices stores one.
 */
#include "world/session/GameServices.h"

namespace
{
CGameServices* s_services = nullptr;
}

CGameServices* GetGameServices()
{
    return s_services;
}

void SetGameServices(CGameServices* services)
{
    s_services = services;
}
