#pragma once
// The world's own object types (DUMB, asteroids) and the level-file sections its parts
// read: "ASTEROID_DEFS" (the asteroid table) and "STARFIELD" (the backdrop). Registered
// at start-up, and by the tests' world harness.

void RegisterWorldObjectTypes();
