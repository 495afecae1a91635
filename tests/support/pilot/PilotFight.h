#pragma once
// The pilot's fighting: which enemy to shoot first (drones that come close, then the
// nearest fighter, the big ships last), the point of a big ship to shoot at (its guns,
// then its parts, its core once open), a distance kept by what the target can do
// (drones blow up close by, fighters shoot from their defensive range, a big ship's
// guns reach so far), and what to keep clear of: close enemies, rocks, the world's
// edge and the line of a charged beam.

#include "tests/support/pilot/PilotKeys.h"
#include "tests/support/pilot/PilotSteer.h"
#include "tests/support/pilot/PilotView.h"

struct SPilotTarget
{
    const SPilotObject* object = nullptr;
    CVector2D aim;
    bool anchored = false; // fought on the station's leash
};

class CPilotFight
{
public:
    // The enemy to shoot at and the point to aim at; no object when none is in sight.
    SPilotTarget ChooseTarget(const SPilotView& view) const;
    // Flies against the target: the nose on its lead, firing when it bears, the
    // motion toward the distance kept (on the station's leash for an anchored target).
    void Fly(const SPilotView& view, CPilotKeys& keys, CPilotSteer& steer, const SPilotTarget& target) const;
    // The share of its hull below which the ship leaves the fight for repairs, by the
    // enemies near it.
    float RetreatShare(const SPilotView& view) const;
    // A mining barge in the world (what keeps a zone's boss node hidden), or null.
    const SPilotObject* FindBarge(const SPilotView& view) const;
    // What to keep clear of, as a velocity away from it (units a tick).
    CVector2D Avoid(const SPilotView& view) const;
};

bool IsPilotEnemy(const SPilotObject& object);
bool IsBigShip(const SPilotObject& object);
