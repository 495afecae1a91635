/*
 * Packs kind, size and place into asteroid map words, and keeps a node's map and its present count
 * in step as asteroids are recorded, forgotten and stored when the player leaves.
 */
#include "world/asteroids/AsteroidMap.h"

#include "world/asteroids/AsteroidKinds.h"
#include "world/objects/GameObject.h"
#include "world/objects/World.h"

#include <cmath>

namespace
{
// Negatives, 0 and NaN give 0, values from 4095 up give 4095, and the rest truncate: 123.9 stores
// 123.
uint32_t ToCoordinate(float value)
{
    if (!(value > 0.0f)) // also NaN
        return 0;
    if (value >= static_cast<float>(ASTEROID_WORD_MAX_COORDINATE))
        return ASTEROID_WORD_MAX_COORDINATE;
    return static_cast<uint32_t>(value);
}
} // namespace

uint32_t MakeAsteroidWord(int32_t kind, int32_t sizeIndex)
{
    // The kind is clamped to its 4 bits and the size to its 3: kind 9 with size 2 gives 1 | 18 |
    // 64 = 83.
    uint32_t k = static_cast<uint32_t>(kind < 0 ? 0 : (kind > 15 ? 15 : kind));
    uint32_t s = static_cast<uint32_t>(sizeIndex < 0 ? 0 : (sizeIndex > 7 ? 7 : sizeIndex));
    return ASTEROID_WORD_PRESENT | (k << 1) | (s << 5);
}

uint32_t SetAsteroidWordPosition(uint32_t word, const CVector2D& position)
{
    // The low 8 bits (present, kind, size) are kept; x goes to bits 20 to 31 and y to bits 8 to
    // 19.
    return (word & 0xFFu) | (ToCoordinate(position.x) << 20) | (ToCoordinate(position.y) << 8);
}

bool SAsteroidMap::RecordAsteroid(int32_t kind, int32_t sizeIndex, const CVector2D& position, int32_t handle)
{
    // The kind is checked first, so a kind that does not fit leaves the map untouched.
    if (!IsRecordableAsteroidKind(kind))
        return false;
    for (SAsteroidMapEntry& entry : asteroidMap)
    {
        if (entry.IsPresent())
            continue;
        entry.word = SetAsteroidWordPosition(MakeAsteroidWord(kind, sizeIndex), position);
        entry.asteroid = handle;
        ++asteroidCount;
        return true;
    }
    return false;
}

bool SAsteroidMap::ForgetAsteroid(int32_t handle)
{
    // NO_OBJECT is refused at once, so it never matches entries that hold no live asteroid.
    if (handle == NO_OBJECT)
        return false;
    for (SAsteroidMapEntry& entry : asteroidMap)
    {
        if (entry.asteroid != handle)
            continue;
        entry.asteroid = NO_OBJECT;
        // The handle is cleared before the count drops, so a second call for the same handle finds
        // nothing and returns false.
        if (entry.IsPresent())
        {
            entry.word &= ~ASTEROID_WORD_PRESENT;
            --asteroidCount;
        }
        return true;
    }
    return false;
}

void SAsteroidMap::StoreAsteroids(const CWorld& world, float worldWidth)
{
    for (SAsteroidMapEntry& entry : asteroidMap)
    {
        if (entry.asteroid == NO_OBJECT)
            continue;
        const CGameObject* asteroid = world.GetObject(entry.asteroid);
        // The handle is cleared before any test, so every entry ends without one even when its
        // object is gone.
        entry.asteroid = NO_OBJECT;
        if (!asteroid || !entry.IsPresent())
            continue;
        const CVector2D& at = asteroid->GetPosition();
        // Either coordinate below 0, or at or past worldWidth, drops the entry; the same width
        // bounds both axes.
        if (at.x < 0.0f || at.y < 0.0f || at.x >= worldWidth || at.y >= worldWidth)
        {
            entry.word &= ~ASTEROID_WORD_PRESENT;
            --asteroidCount;
        }
        else
            entry.word = SetAsteroidWordPosition(entry.word, at);
    }
}

int32_t SAsteroidMap::CountRockValue() const
{
    int32_t value = 0;
    for (const SAsteroidMapEntry& entry : asteroidMap)
    {
        if (!entry.IsPresent())
            continue;
        const int32_t kind = GetAsteroidWordKind(entry.word);
        value += kind == ASTEROID_MEDIUM ? 1 : (kind == ASTEROID_LARGE ? 5 : 0);
    }
    return value;
}

void SAsteroidMap::RefreshRocksFlag()
{
    // Cleared first, so the flag falls once no present medium or large rock remains.
    rocks = false;
    for (const SAsteroidMapEntry& entry : asteroidMap)
    {
        const int32_t kind = GetAsteroidWordKind(entry.word);
        if (entry.IsPresent() && (kind == ASTEROID_MEDIUM || kind == ASTEROID_LARGE))
            rocks = true;
    }
}
