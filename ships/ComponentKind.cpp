/*
 * Converts between component kinds or pod shapes and the texts that data files use for them. It
 * also gives the short words used in met-record keys and tells which kinds count as weapons. Names
 * are matched as prefixes of the input text, so trailing characters are accepted. Kinds are tried
 * in KIND_MATCH_ORDER and shapes in table order, and the first match wins. Every table is indexed
 * by the enum value, so its order must follow the enum's.
 */
#include "ships/ComponentKind.h"

#include <cstring>

namespace
{
// Indexed by the kind's value, so the entries must stay in enum order.
const char* const KIND_NAMES[COMPONENT_KIND_COUNT] = {
    "NONE",           "ENGINE",       "GENERATOR", "BATTERY", "WEAPON_PROJECTILE_GUN", "WEAPON_MISSILE", "ANY_WEAPON",
    "HULL",           "GRAVITY_BEAM", "SHIELD",    "BOMB",    "STATION_WEAPON",        "DRONE",          "WEAPON_LASER",
    "WEAPON_PINBEAM", "AMMO_MISSILE", "AMMO_BOMB", "CARGO",   "STATION_VAC",
};

// The order in which names are tried: a text that begins with an earlier name is
// taken as that kind.
const EComponentKind KIND_MATCH_ORDER[COMPONENT_KIND_COUNT] = {
    COMPONENT_ENGINE,     COMPONENT_GENERATOR,      COMPONENT_BATTERY, COMPONENT_PROJECTILE_GUN, COMPONENT_MISSILE,
    COMPONENT_ANY_WEAPON, COMPONENT_HULL,           COMPONENT_NONE,    COMPONENT_GRAVITY_BEAM,   COMPONENT_SHIELD,
    COMPONENT_BOMB,       COMPONENT_STATION_WEAPON, COMPONENT_DRONE,   COMPONENT_LASER,          COMPONENT_PINBEAM,
    COMPONENT_AMMO_BOMB,  COMPONENT_AMMO_MISSILE,   COMPONENT_CARGO,   COMPONENT_STATION_VAC,
};

// The index is the EPodShape value that PodShapeFromName returns.
const char* const SHAPE_NAMES[] = {"POD_NONE", "ONE", "TWO_HORIZ", "TWO_VERT", "TWO_BY_TWO"};

bool BeginsWith(const char* text, const char* name)
{
    // Only the name's length of the text is compared, so "HULL_BIG" begins with "HULL". An empty
    // text matches nothing.
    return std::strncmp(text, name, std::strlen(name)) == 0;
}
} // namespace

bool ComponentKindFromName(const char* text, EComponentKind& kind)
{
    if (!text)
        return false;
    // The first kind whose name begins the text wins. For example, "SHIELD_MK2" yields
    // COMPONENT_SHIELD.
    for (EComponentKind candidate : KIND_MATCH_ORDER)
    {
        if (BeginsWith(text, KIND_NAMES[candidate]))
        {
            kind = candidate;
            return true;
        }
    }
    return false;
}

bool PodShapeFromName(const char* text, EPodShape& shape)
{
    if (!text)
        return false;
    for (int i = 0; i < static_cast<int>(sizeof(SHAPE_NAMES) / sizeof(SHAPE_NAMES[0])); ++i)
    {
        if (BeginsWith(text, SHAPE_NAMES[i]))
        {
            // The table position becomes the shape, so SHAPE_NAMES must follow EPodShape order.
            shape = static_cast<EPodShape>(i);
            return true;
        }
    }
    return false;
}

const char* GetComponentKindName(int32_t kind)
{
    // A value outside 0 to 18 gives "NONE" instead of reading past the table.
    return IsValidComponentKind(kind) ? KIND_NAMES[kind] : KIND_NAMES[COMPONENT_NONE];
}

std::string GetComponentMetKey(const char* prefix, int32_t kind)
{
    // Indexed by kind. For example, prefix "research" with kind 9 gives "research.shield". An
    // invalid kind gives the word "none".
    static const char* const WORDS[COMPONENT_KIND_COUNT] = {
        "none",    "engine",      "generator", "battery", "gun",       "missile", "anyweapon",
        "hull",    "gravitybeam", "shield",    "bomb",    "station",   "drone",   "laser",
        "pinbeam", "ammomissile", "ammobomb",  "cargo",   "stationvac"};
    return std::string(prefix) + "." + WORDS[IsValidComponentKind(kind) ? kind : COMPONENT_NONE];
}

bool IsWeaponKind(int32_t kind)
{
    // ANY_WEAPON counts as a weapon here. Station weapons, station vacuums and both ammo kinds do
    // not.
    switch (kind)
    {
    case COMPONENT_PROJECTILE_GUN:
    case COMPONENT_MISSILE:
    case COMPONENT_ANY_WEAPON:
    case COMPONENT_BOMB:
    case COMPONENT_DRONE:
    case COMPONENT_LASER:
    case COMPONENT_PINBEAM:
        return true;
    default:
        return false;
    }
}
