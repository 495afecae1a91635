/*
 * Builds and fills asteroid fields for zone nodes. GenerateAsteroidMap fills a node's map of
 * packed words until a mass budget is spent, drawing kinds against the level's ratios, sizes from
 * the asteroid table and places from SearchPlace. PlaceSectorAsteroids later turns those words
 * into world objects through MakeAsteroid and PlaceAt, writing back any place it had to search
 * for. SpawnAsteroid makes single asteroids beside a parent or a point and records them into the
 * current node's map, and SpawnWorm builds a chain of linked worm segments. Every random draw goes
 * through the game's shared CRandom.
 */
#include "world/asteroids/AsteroidField.h"

#include "core/Random.h"
#include "world/asteroids/Asteroid.h"
#include "world/asteroids/AsteroidDefs.h"
#include "world/asteroids/AsteroidMap.h"
#include "world/links/CampaignLink.h"
#include "world/links/DirectorLink.h"
#include "world/links/ZoneKinds.h"
#include "world/links/ZoneLink.h"
#include "world/objects/World.h"
#include "world/session/GameServices.h"
#include "world/session/LevelConfig.h"

#include <algorithm>
#include <cmath>

namespace
{
// Attempts per chosen site before SearchPlace picks another site; with several sites, up to
// SITE_CHOICES × TRIES_PER_SITE = 5000 places are tried.
constexpr int32_t TRIES_PER_SITE = 100;
constexpr int32_t SITE_CHOICES = 50;
constexpr int32_t WORM_MIN_SEGMENTS = 3; // a worm has 3 + n segments, n = 0 to 9
const char* const WORM_FILE = "data\\enemies\\worm.txt";

// Values outside about ±2e9, and NaN (every comparison with it is false), give 0 instead of an
// out-of-range cast; the rest truncate toward zero, so 2.9 gives 2 and -2.9 gives -2.
int32_t TruncateToInt(float value)
{
    if (!(value > -2.0e9f && value < 2.0e9f))
        return 0;
    return static_cast<int32_t>(value);
}

float Clamp(float value, float low, float high)
{
    return value < low ? low : (value > high ? high : value);
}

// A place round one of the sites: a random site (when there are several; up to 50
// choices) and up to 100 random offsets of up to the site's spread on each axis,
// until `refused` accepts one; else the last one tried.
template <typename Refused>
CVector2D SearchPlace(const std::vector<SAsteroidSpawnSite>& sites, float width, uint32_t frameWidth,
                      uint32_t frameHeight, CRandom& random, Refused refused)
{
    // The world centre is the answer when the level has no spawn sites; y uses the width too, as y
    // is also clamped against the width elsewhere in this file.
    CVector2D place(width * 0.5f, width * 0.5f);
    if (sites.empty())
        return place;
    const int32_t count = static_cast<int32_t>(sites.size());
    // A single site is tried once with its 100 offsets; several sites get 50 random picks, which
    // may repeat a site.
    const int32_t choices = count > 1 ? SITE_CHOICES : 1;
    // Half the larger frame side comes off the site radius so the picture's edge, not just its
    // centre, stays near the site: width 2000, radius 0.4 and frame 64 give a spread of 800 - 32 =
    // 768.
    const float half = static_cast<float>(std::max(frameWidth, frameHeight)) * 0.5f;
    for (int32_t choice = 0; choice < choices; ++choice)
    {
        const SAsteroidSpawnSite& site = sites[static_cast<size_t>(count > 1 ? random.Below(count) : 0)];
        const CVector2D centre = site.centre * width;
        // A spread of 0 or less (a small site, a large picture) leaves the centre.
        const int32_t spread = TruncateToInt(width * site.radius - half);
        for (int32_t attempt = 0; attempt < TRIES_PER_SITE; ++attempt)
        {
            float dx = static_cast<float>(random.Below(spread));
            // Each axis gets its own offset and sign, so places fill a square round the centre
            // rather than a circle.
            if (random.Below(2) == 0)
                dx = -dx;
            float dy = static_cast<float>(random.Below(spread));
            if (random.Below(2) == 0)
                dy = -dy;
            place = centre + CVector2D(dx, dy);
            if (!refused(place))
                return place;
        }
    }
    // When every try is refused, the last place tried is kept, so the result can overlap
    // something.
    return place;
}

float DistanceBetween(const CVector2D& a, const CVector2D& b)
{
    return (a - b).Length();
}

// Both the position and the body's previous position take the place, then the collision shape and
// the sprite follow it.
void PlaceAt(CGameObject& object, const CVector2D& place)
{
    object.SetPosition(place);
    object.GetBody().previousPosition = place;
    object.PlaceShape();
    object.UpdateSprite();
}

// A new asteroid object in the world set up from the entry, or null.
CAsteroid* MakeAsteroid(CWorld& world, const SAsteroidDef& def)
{
    int32_t handle = NO_OBJECT;
    if (!world.CreateObject(OBJECT_ASTEROID, handle))
        return nullptr;
    CAsteroid* asteroid = dynamic_cast<CAsteroid*>(world.GetObject(handle));
    if (!asteroid)
    {
        // Another class stands in for asteroids (a test's): it cannot take an entry.
        world.RemoveObject(handle);
        return nullptr;
    }
    asteroid->Setup(def);
    return asteroid;
}

// The size index a recorded map entry of the kind takes, or -1 when the kind has no
// entry for it.
int32_t FieldSizeIndex(const CAsteroidTable& table, int32_t kind, bool restrained, CRandom& random)
{
    // Restrained fields always use entry 0; otherwise PickSizeIndex chooses, and its choice may
    // have no entry.
    const int32_t size = restrained ? 0 : table.PickSizeIndex(kind, random);
    return table.GetEntry(kind, size) ? size : -1;
}

// Whether a draw can ever give a kind that has an entry: otherwise generation
// would draw for ever.
bool CanMakeAnyEntry(const CAsteroidTable& table, const SAsteroidFieldRequest& request, bool dangerous, bool restrained)
{
    // Walks the same hundred values of r, 0.01 to 1.00, that the draw in GenerateAsteroidMap can
    // give, so every reachable kind is checked; with ratios 0.5 and 0.8, about half the values
    // give small, 30 give medium and 20 give large.
    for (int32_t step = 1; step <= 100; ++step)
    {
        const float r = static_cast<float>(step) * 0.01f;
        int32_t kind =
            r < request.ratioSmall
                ? ASTEROID_SMALL
                : (r < request.ratioMedium ? ASTEROID_MEDIUM : (dangerous ? ASTEROID_EXPLOSIVE : ASTEROID_LARGE));
        const int32_t count = table.GetCount(kind);
        // The size mirrors PickSizeIndex's lowest choice: 0 when restrained, 1 for rocks with
        // fewer than 3 entries, 0 for other kinds with fewer than 3, and 1 otherwise.
        int32_t size = restrained ? 0 : (count < 3 ? (IsRockKind(kind) ? 1 : 0) : 1);
        if (table.GetEntry(kind, size))
            return true;
    }
    return false;
}
} // namespace

CAsteroid* SpawnAsteroid(bool recorded, int32_t kind, CGameObject* parent, const CVector2D* point, int32_t spawnerType)
{
    CGameServices* game = GetGameServices();
    CWorld* world = game ? game->GetWorld() : nullptr;
    if (!world)
        return nullptr;
    CZoneLink& zones = game->GetZones();
    // The flag is raised before any check below, so it is raised even when no pod gets made.
    if (kind == ASTEROID_DRIVE_POD)
        game->GetDirector().RaiseFlag(DIRECTOR_BOSS_CHAT, DIRECTOR_DRIVE_POD_FLAG);
    SAsteroidMap* node = zones.GetCurrentNode();
    // A recorded spawn is refused once the node counts 200 present entries; an unrecorded one is
    // not limited here.
    if (recorded && node && node->asteroidCount >= ASTEROID_MAP_SIZE)
        return nullptr;

    const CAsteroidTable& table = game->GetAsteroidTable();
    CRandom& random = GetGameRandom();
    const CAsteroid* parentAsteroid = dynamic_cast<const CAsteroid*>(parent);
    int32_t size = 0;
    // A breaking parent passes its size index on only when the kind has more entries than that
    // index; otherwise the table picks one.
    if (parentAsteroid && parentAsteroid->GetSizeIndex() < table.GetCount(kind))
        size = parentAsteroid->GetSizeIndex();
    else
        size = table.PickSizeIndex(kind, random);
    const SAsteroidDef* def = table.GetEntry(kind, size);
    if (!def)
        return nullptr; // a kind without an entry of that size makes nothing
    CAsteroid* asteroid = MakeAsteroid(*world, *def);
    if (!asteroid)
        return nullptr;
    asteroid->SetSpawnerType(spawnerType);

    CMotionBody& body = asteroid->GetBody();
    CVector2D heading;
    heading.SetFromAngle(static_cast<float>(random.Below(360)));
    // Speed is a quarter of velLimit, truncated, plus Below(speed), and the push is heading ×
    // speed × mass: velLimit 120 gives 30 plus Below(30). Below velLimit 4 the speed is 0 and
    // there is no push.
    int32_t speed = TruncateToInt(static_cast<float>(def->velLimit) * 0.25f);
    if (speed >= 1)
        speed += random.Below(speed);
    body.force += heading * (static_cast<float>(speed) * static_cast<float>(def->mass));

    const float width = game->GetWorldWidth();
    CVector2D place = asteroid->GetPosition();
    const float frameWidth = static_cast<float>(def->GetFrameWidth());
    // Pieces of a parent that is not small start 0.75 frame widths out along the heading, scaled
    // per axis; pieces of a small parent start at its position; near a point the offset is 0.25
    // frame widths.
    if (parent)
    {
        place = parent->GetPosition();
        if (parent->GetAsteroidKind() != ASTEROID_SMALL)
            place += CVector2D(heading.x * frameWidth * 0.75f * def->scale[0],
                               heading.y * frameWidth * 0.75f * def->scale[1]);
    }
    else if (point)
        place = *point + CVector2D(heading.x * frameWidth * 0.25f * def->scale[0],
                                   heading.y * frameWidth * 0.25f * def->scale[1]);
    else
        place.x = 1.0f;
    // x is clamped only for parent or point spawns, because the left-edge x = 1 already lies
    // inside; y is always kept within 1 to width - 1.
    if (parent || point)
        place.x = Clamp(place.x, 1.0f, width - 1.0f);
    place.y = Clamp(place.y, 1.0f, width - 1.0f);
    PlaceAt(*asteroid, place);

    // A recorded spawn at a safe node becomes transient only when RecordAsteroid refuses it (kind
    // 16 or 17, or no free entry); without a current node it stays non-transient with no record.
    bool transient = !recorded || IsDangerousNodeKind(zones.GetNodeKind());
    if (!transient && node)
        transient = !node->RecordAsteroid(kind, size, place, asteroid->GetHandle());
    asteroid->SetTransient(transient);
    return asteroid;
}

void PlaceSectorAsteroids()
{
    CGameServices* game = GetGameServices();
    CWorld* world = game ? game->GetWorld() : nullptr;
    SAsteroidMap* node = game ? game->GetZones().GetCurrentNode() : nullptr;
    if (!world || !node)
        return;
    const CAsteroidTable& table = game->GetAsteroidTable();
    const bool dangerous = IsDangerousNodeKind(game->GetZones().GetNodeKind());
    const float width = game->GetWorldWidth();
    CRandom& random = GetGameRandom();
    for (SAsteroidMapEntry& entry : node->asteroidMap)
    {
        if (!entry.IsPresent())
            continue;
        const SAsteroidDef* def = table.GetEntry(GetAsteroidWordKind(entry.word), GetAsteroidWordSize(entry.word));
        if (!def)
            continue; // the level has no such asteroid: the entry waits
        CAsteroid* asteroid = MakeAsteroid(*world, *def);
        if (!asteroid)
            break; // the world table is full
        // At a dangerous node the entry gets no handle, so StoreAsteroids will not rewrite its
        // place from this asteroid.
        if (dangerous)
            asteroid->SetTransient(true);
        else
            entry.asteroid = asteroid->GetHandle();
        CVector2D place;
        // A stored place needs both coordinates above 0; a word with either one at 0 is searched
        // afresh.
        if (HasAsteroidWordPosition(entry.word))
            place = CVector2D(static_cast<float>(GetAsteroidWordX(entry.word)),
                              static_cast<float>(GetAsteroidWordY(entry.word)));
        else
        {
            // A place is refused when it lies closer than 1.1 × this radius plus the other's
            // radius to any live object other than this one: radii 20 and 30 refuse anything
            // nearer than 52.
            const float radius = asteroid->GetBody().radius;
            place = SearchPlace(
                table.GetSites(), width, def->GetFrameWidth(), def->GetFrameHeight(), random, [&](const CVector2D& at) {
                    for (int32_t slot = 0; slot < world->GetSlotCount(); ++slot)
                    {
                        const CGameObject* other = world->GetSlot(slot);
                        if (other && other != asteroid &&
                            DistanceBetween(at, other->GetPosition()) < radius * 1.1f + other->GetBody().radius)
                            return true;
                    }
                    return false;
                });
            // The found place goes into the word, so later visits reuse it instead of searching
            // again.
            entry.word = SetAsteroidWordPosition(entry.word, place);
        }
        PlaceAt(*asteroid, place);
    }
    if (!game->GetZones().IsAtBossNode())
        world->Update();
}

int32_t GenerateAsteroidMap(const CAsteroidTable& table, const SAsteroidFieldRequest& request, CRandom& random,
                            SAsteroidMapEntry map[ASTEROID_MAP_SIZE])
{
    // The map is cleared first, so a return of 0 leaves no stale entries.
    for (int32_t i = 0; i < ASTEROID_MAP_SIZE; ++i)
        map[i] = SAsteroidMapEntry();
    const bool dangerous = IsDangerousNodeKind(request.nodeKind);
    // Restrained is ignored at dangerous nodes, so their sizes come from PickSizeIndex like other
    // fields.
    const bool restrained = request.restrained && !dangerous;
    if (!CanMakeAnyEntry(table, request, dangerous, restrained))
        return 0;

    // With totalMass 1000 the budget is 1000 at a dangerous node, 300 at zone 0's start node, and
    // otherwise Below(800) + 200.
    const int32_t total = request.totalMass;
    int32_t budget = 0;
    if (dangerous)
        budget = total;
    else if (request.zoneIndex == 0 && request.nodeIndex == ZONE_START_NODE)
        budget = TruncateToInt(static_cast<float>(total) * 0.3f);
    else
        budget = random.Below(TruncateToInt(static_cast<float>(total) * 0.8f)) +
                 TruncateToInt(static_cast<float>(total) * 0.2f);

    int32_t count = 0;
    // The body runs before the budget test, so the first successful draw is entered even with a
    // budget of 0; entries of mass 0 never lower the budget, leaving only the 200 limit to stop
    // the loop.
    do
    {
        const float r = static_cast<float>(random.Below(100) + 1) * 0.01f;
        const int32_t kind =
            r < request.ratioSmall
                ? ASTEROID_SMALL
                : (r < request.ratioMedium ? ASTEROID_MEDIUM : (dangerous ? ASTEROID_EXPLOSIVE : ASTEROID_LARGE));
        const int32_t size = FieldSizeIndex(table, kind, restrained, random);
        // continue in a do-while jumps to the loop test, so the draw repeats only while the budget
        // is at least 1 and the map has room; a zero budget with a failed first draw ends with no
        // entries.
        if (size < 0)
            continue; // drawn again
        // FieldSizeIndex returns a size only when GetEntry found an entry, so this entry exists.
        const SAsteroidDef& def = *table.GetEntry(kind, size);
        SAsteroidMapEntry& entry = map[count];
        entry.word = MakeAsteroidWord(kind, size);
        budget -= def.mass;

        const float height = static_cast<float>(def.GetFrameHeight());
        const CVector2D place =
            SearchPlace(table.GetSites(), request.worldWidth, def.GetFrameWidth(), def.GetFrameHeight(), random,
                        [&](const CVector2D& at) {
                            // Every earlier entry but the one just before.
                            for (int32_t j = 0; j + 1 < count; ++j)
                            {
                                const uint32_t word = map[j].word;
                                const SAsteroidDef* earlier =
                                    table.GetEntry(GetAsteroidWordKind(word), GetAsteroidWordSize(word));
                                // Two pictures are kept apart by half the earlier one's height
                                // plus 0.55 of the new one's: heights 64 and 32 give 32 + 17.6 =
                                // 49.6 units. An earlier word without a table entry counts as
                                // height 0.
                                const float reach =
                                    0.5f * static_cast<float>(earlier ? earlier->GetFrameHeight() : 0) + 0.55f * height;
                                const CVector2D stored(static_cast<float>(GetAsteroidWordX(word)),
                                                       static_cast<float>(GetAsteroidWordY(word)));
                                if (DistanceBetween(at, stored) < reach)
                                    return true;
                            }
                            return false;
                        });
        entry.word = SetAsteroidWordPosition(entry.word, place);
        ++count;
    } while (budget >= 1 && count < ASTEROID_MAP_SIZE);
    return count;
}

int32_t GenerateAsteroidMap(SAsteroidMapEntry map[ASTEROID_MAP_SIZE], int32_t zoneIndex, int32_t nodeKind,
                            int32_t nodeIndex, bool restrained)
{
    CGameServices* game = GetGameServices();
    const CLevelConfig* level = game ? game->GetLevelConfig() : nullptr;
    if (!level)
    {
        for (int32_t i = 0; i < ASTEROID_MAP_SIZE; ++i)
            map[i] = SAsteroidMapEntry();
        return 0;
    }
    SAsteroidFieldRequest request;
    // The level's unsigned total is capped at INT32_MAX so it cannot turn negative as int32_t.
    request.totalMass = static_cast<int32_t>(std::min<uint32_t>(level->GetTotalAsteroidMass(), INT32_MAX));
    request.ratioSmall = level->GetRatioSmall();
    request.ratioMedium = level->GetRatioMedium();
    request.worldWidth = game->GetWorldWidth();
    request.nodeKind = nodeKind;
    request.zoneIndex = zoneIndex;
    request.nodeIndex = nodeIndex;
    request.restrained = restrained;
    return GenerateAsteroidMap(game->GetAsteroidTable(), request, GetGameRandom(), map);
}

void SpawnWorm(const CVector2D& position)
{
    CGameServices* game = GetGameServices();
    CWorld* world = game ? game->GetWorld() : nullptr;
    if (!world)
        return;
    CRandom& random = GetGameRandom();
    // n sets both the segment count, n + 3, and how far right of the position the first segment
    // starts, 5n + 15 units.
    const int32_t n = random.Below(10);
    // The live-worm count rises once, before any segment is made, even when the world table turns
    // out full.
    ++game->GetRun().liveWorms;
    const int32_t zone = game->GetZones().GetZoneIndex();
    const int32_t difficulty = game->GetCampaign().GetDifficulty();
    CVector2D place(position.x + static_cast<float>(5 * n + 15), position.y);
    int32_t previous = NO_OBJECT;
    int32_t beforePrevious = NO_OBJECT;
    // For n = 2 there are five segments at x + 25, + 15, + 5, - 5 and - 15, each 10 units left of
    // the one before.
    for (int32_t i = 0; i < n + WORM_MIN_SEGMENTS; ++i)
    {
        int32_t handle = NO_OBJECT;
        if (!world->CreateObject(OBJECT_WORM, handle))
            break;
        CGameObject* segment = world->GetObject(handle);
        segment->LoadFromFile(WORM_FILE);
        // Each new segment links back to the previous one, and the previous one is relinked to
        // both its own predecessor and the new segment, which gives a two-way chain.
        segment->SetWormLinks(previous, NO_OBJECT);
        if (CGameObject* ahead = world->GetObject(previous))
            ahead->SetWormLinks(beforePrevious, handle);
        PlaceAt(*segment, place);
        // In survival runs segment health is multiplied by the difficulty, otherwise by the zone
        // index; a factor of 0 or less leaves it, so zone 0 worms keep the health from the file.
        const int32_t factor = game->GetRun().survival ? difficulty : zone;
        if (factor > 0)
            segment->GetBody().health *= factor;
        beforePrevious = previous;
        previous = handle;
        place.x -= 10.0f;
    }
    const bool dangerous = IsDangerousNodeKind(game->GetZones().GetNodeKind());
    game->GetDirector().RaiseFlag(DIRECTOR_FLIGHT_CHAT, dangerous ? DIRECTOR_DANGER_WORM_FLAG : DIRECTOR_WORM_FLAG);
}
