/*
 * Turns asteroid definitions into level text for the world's tests. MakeStandardDefs fills the
 * usual list of kinds. MakeAsteroidSection writes each definition as a numbered block, with a
 * dummy sprite and two collision circles, and then one spawn site. MakeAsteroidLevel puts a LEVEL
 * block in front of that section. Each fixed-format piece is printed into a 512-byte buffer. The
 * optional effect names are added as strings, so their length does not depend on the buffer.
 */
#include "tests/support/world/asteroids/AsteroidLevel.h"

#include <cstdio>

std::vector<SAsteroidDefText> MakeStandardDefs()
{
    std::vector<SAsteroidDefText> defs;
    auto add = [&](const char* type, int mass, int health, int velLimit, int frame, float radius) {
        SAsteroidDefText def;
        def.type = type;
        def.mass = mass;
        def.health = health;
        def.velLimit = velLimit;
        def.frame = frame;
        def.radius = radius;
        defs.push_back(def);
    };
    // Each rock size gets two entries, and the two small ones differ only in mass. In all there
    // are 6 rocks, then 6 gems, 1 explosive rock and 8 special objects: 21 entries, in this order.
    add("small", 2, 2, 120, 32, 16);
    add("small", 3, 2, 120, 32, 16);
    add("medium", 10, 5, 80, 64, 32);
    add("medium", 10, 5, 80, 64, 32);
    add("large", 30, 10, 40, 128, 64);
    add("large", 30, 10, 40, 128, 64);
    // Gems share one shape: velLimit 0, a 16-pixel frame and a radius of 8.
    for (const char* gem :
         {"normalGem", "normalGemLarge", "rareGem", "rareGemLarge", "veryRareGem", "veryRareGemLarge"})
        add(gem, 1, 3, 0, 16, 8);
    add("explosive", 10, 5, 80, 64, 32);
    for (const char* special : {"crewSite", "crewMan", "wreckPod", "drivePod", "friendlyAlienStation",
                                "brokenAlienStation", "friendlyAlien", "equipmentPod"})
        add(special, 5, 20, 60, 48, 24);
    return defs;
}

std::string MakeAsteroidSection(const std::vector<SAsteroidDefText>& defs, float siteRadius)
{
    // numDefs is the vector's size and the blocks are numbered def0 upwards from the same index,
    // so the count and the names always agree.
    std::string text = "ASTEROID_DEFS\n{\n\tnumDefs\t" + std::to_string(defs.size()) + "\n";
    char line[512];
    for (size_t i = 0; i < defs.size(); ++i)
    {
        const SAsteroidDefText& def = defs[i];
        // The one scale value is written for both axes, and inertialDampening is fixed at 0.99 for
        // every definition.
        std::snprintf(
            line, sizeof(line),
            "\tdef%zu\n\t{\n\t\ttype\t%s\n\t\tminRotSec\t%d\n\t\tmaxRotSec\t%d\n\t\tmass\t%d\n\t\thealth\t%d\n"
            "\t\tvelLimit\t%d\n\t\tinertialDampening\t0.99\n\t\tscale\t%g, %g\n",
            i, def.type.c_str(), def.minRotSec, def.maxRotSec, def.mass, def.health, def.velLimit, def.scale,
            def.scale);
        text += line;
        if (!def.deathEffect.empty())
            text += "\t\tdeathEffect\t" + def.deathEffect + "\n";
        if (!def.contactEffect.empty())
            text += "\t\tcollisionContactEffect\t" + def.contactEffect + "\n";
        // The frame gives both sprite sides, and the inner circle is 1 smaller than the root
        // circle. For example, frame 32 and radius 16 give a 32 x 32 sprite with circles of 16 and
        // 15.
        std::snprintf(
            line, sizeof(line),
            "\t\tsprite\n\t\t{\n\t\t\tspriteFile\tdummy\n\t\t\twidth\t%d\n\t\t\theight\t%d\n\t\t\tnumFrames\t8\n"
            "\t\t}\n\t\tcollision\n\t\t{\n\t\t\tnumObj\t2\n"
            "\t\t\tc0\n\t\t\t{\n\t\t\t\ttype\trootCircle\n\t\t\t\tradius\t%g\n\t\t\t\toffset\t0, 0\n\t\t\t}\n"
            "\t\t\tc1\n\t\t\t{\n\t\t\t\ttype\tcircle\n\t\t\t\tradius\t%g\n\t\t\t\toffset\t0, 0\n\t\t\t}\n"
            "\t\t}\n\t}\n",
            def.frame, def.frame, def.radius, def.radius - 1.0f);
        text += line;
    }
    // A single site at the middle of the world, with randomVel off and a zero velocity range, so
    // asteroids start at rest.
    std::snprintf(line, sizeof(line),
                  "\tspawnSites\n\t{\n\t\tnumSites\t1\n\t\tsite0\n\t\t{\n\t\t\trandomVel\tno\n\t\t\tinitVelMin\t0, 0\n"
                  "\t\t\tinitVelMax\t0, 0\n\t\t\tcentre\t0.5, 0.5\n\t\t\tradius\t%g\n\t\t}\n\t}\n}\n",
                  siteRadius);
    return text + line;
}

std::string MakeAsteroidLevel(const std::vector<SAsteroidDefText>& defs, int totalMass, float chanceOfGems,
                              float siteRadius, int worldWidth)
{
    char level[512];
    std::snprintf(level, sizeof(level),
                  "LEVEL\n{\n\tworldWidth\t%d\n\ttreeDepth\t5\n\ttotalAsteroidMass\t%d\n\tratioSmall\t0.505\n"
                  "\tratioMedium\t0.855\n\tratioLarge\t1.0\n\tchanceOfGems\t%g\n\tviewLag\t1.0\n}\n",
                  worldWidth, totalMass, chanceOfGems);
    // The LEVEL block comes first and the ASTEROID_DEFS section is appended after it.
    return level + MakeAsteroidSection(defs, siteRadius);
}
