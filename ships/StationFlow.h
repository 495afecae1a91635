#pragma once
// The station answers the player ship's call from start-up on.

void InstallStationLinks();
