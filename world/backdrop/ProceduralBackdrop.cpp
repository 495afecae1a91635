/*
 * Builds a backdrop of sprite tiles from a "PROC" block, found by its id in a data file, and
 * changes the tiles over time. LoadSection reads sprite definitions into indexed slots and layers
 * that name a slot by index. While making, each layer gets a grid of tiles covering 700 by 500
 * units around a centre near (320, 240). Update advances a clock by 40 ms per call, and
 * ApplyLayers then works out each layer's fade brightness, its growing scale within the fade cycle
 * and each tile's rotation. Free gives the tiles' instances back to the global bank and is called
 * at the start of each LoadSection.
 */
#include "world/backdrop/ProceduralBackdrop.h"

#include "core/Console.h"
#include "core/DataFile.h"
#include "core/DataTree.h"
#include "core/DefinitionProblems.h"
#include "core/FastMath.h"
#include "core/MetRecord.h"
#include "core/Random.h"
#include "core/Vector3.h"
#include "presentation/sprites/DefinitionBlocks.h"
#include "presentation/sprites/SpriteBank.h"
#include "presentation/sprites/SpriteTypes.h"

#include <cmath>
#include <strings.h>

namespace
{
constexpr uint32_t FRAME_MS = 1000 / 25;
constexpr float COVER_WIDTH = 700.0f;
constexpr float COVER_HEIGHT = 500.0f;

float NotNegative(float value)
{
    return value > 0.0f ? value : 0.0f;
}

// Seconds into the cycle; 0 for a cycle of no length.
double CycleTime(double seconds, double cycle)
{
    return cycle > 0.0 ? std::fmod(seconds, cycle) : 0.0;
}

int32_t ToInt(float value)
{
    return value > -2.0e9f && value < 2.0e9f ? static_cast<int32_t>(value) : 0;
}

// A count the table holds; more is cut to the table (a warning).
int32_t ReadCappedCount(const CDataTree& node, const char* key, int32_t max, CDefinitionProblems& problems)
{
    int32_t count = 0;
    node.GetInt(key, count);
    if (count < 0)
        count = 0;
    if (count > max)
    {
        problems.AddWarning(&node, "\"%s\" %d: the backdrop holds %d", key, static_cast<int>(count),
                            static_cast<int>(max));
        count = max;
    }
    return count;
}
} // namespace

// The brightness rises from 0 to 255 over "in" seconds, stays at 255 for "hold", then falls back
// over "out". For example, in 1, hold 2, out 1 at 3.5 seconds gives (1 - 0.5) × 255 = 127.5. The
// fall step is reached only when t is past in + hold, which needs out above 0, so it never divides
// by zero.
float ComputeFadeBrightness(double seconds, float in, float hold, float out)
{
    in = NotNegative(in);
    hold = NotNegative(hold);
    out = NotNegative(out);
    const double cycle = static_cast<double>(in) + hold + out;
    // A cycle of no length, or NaN, means the layer is always fully lit.
    if (!(cycle > 0.0))
        return 255.0f;
    const double t = CycleTime(seconds, cycle);
    if (t < in)
        return static_cast<float>(t / in * 255.0);
    if (t < static_cast<double>(in) + hold)
        return 255.0f;
    return static_cast<float>((1.0 - (t - in - hold) / out) * 255.0);
}

void CProceduralBackdrop::Free()
{
    // Instances are destroyed only if the global bank exists; the layers are dropped either way.
    for (SLayer& layer : m_layers)
        for (STile& tile : layer.tiles)
            if (tile.instance && g_spriteBank)
                g_spriteBank->DestroyInstance(tile.instance);
    m_layers.clear();
    m_defs.clear();
    m_clock = 0;
    m_startOffset = 0;
}

void CProceduralBackdrop::LoadSection(const CDataTree& section, bool make, CRandom& random,
                                      CDefinitionProblems& problems)
{
    Free();
    // A random 500 to 1499 ms is added to the clock for fades, so each loading starts at a
    // different point in the cycle.
    m_startOffset = static_cast<uint32_t>(random.Below(1000) + 500);
    const int32_t defs = ReadCappedCount(section, "numDefs", MAX_DEFS, problems);
    for (int32_t i = 0; i < defs; ++i)
    {
        // Every def slot is filled, even if its block is missing or nothing is made, so a layer's
        // defIdx always lands on the slot it names.
        auto ref = std::make_unique<CSpriteRef>();
        if (const CDataTree* node = FindNumberedBlock(section, "sprite", i, true, problems))
            if (make)
                ref->Load(*node, true);
        m_defs.push_back(std::move(ref));
    }
    const int32_t layers = ReadCappedCount(section, "numLayers", MAX_LAYERS, problems);
    for (int32_t i = 0; i < layers; ++i)
    {
        const CDataTree* node = FindNumberedBlock(section, "layer", i, true, problems);
        if (!node)
            continue;
        SLayer layer;
        node->GetInt("defIdx", layer.defIndex);
        node->GetInt("frame", layer.frame);
        CVector2D size;
        node->GetVec2("widthHeight", size);
        layer.tileWidth = size.x;
        layer.tileHeight = size.y;
        node->GetVec2("scaleSec", layer.scaleRate);
        node->GetVec2("rotate", layer.rotate);
        CVector3 fade;
        // Without a "fade" key the layer keeps its struct defaults.
        if (node->GetVec3("fade", fade))
        {
            layer.fadeIn = NotNegative(fade.x);
            layer.hold = NotNegative(fade.y);
            layer.fadeOut = NotNegative(fade.z);
        }
        if (layer.defIndex < 0 || layer.defIndex >= defs)
        {
            problems.AddWarning(node, "layer of sprite %d, of %d", static_cast<int>(layer.defIndex),
                                static_cast<int>(defs));
            continue;
        }
        // Written as a negated test so that NaN sizes are rejected too; this also keeps the ceil
        // divisions below from dividing by zero.
        if (!(layer.tileWidth >= 1.0f && layer.tileHeight >= 1.0f))
        {
            problems.AddWarning(node, "layer of tiles %g x %g: each side needs 1 or more", layer.tileWidth,
                                layer.tileHeight);
            continue;
        }
        // For example, 100 by 100 tiles need 7 × 5 = 35.
        const double tiles = std::ceil(COVER_WIDTH / layer.tileWidth) * std::ceil(COVER_HEIGHT / layer.tileHeight);
        if (tiles > MAX_TILES)
            problems.AddWarning(node, "layer of %.0f tiles: the first %d are made", tiles, MAX_TILES);
        // Without make the layer is kept with no tiles, so ApplyLayers and Show have nothing to
        // touch.
        if (make)
            MakeTiles(layer, random);
        m_layers.push_back(std::move(layer));
    }
    ApplyLayers();
}

void CProceduralBackdrop::MakeTiles(SLayer& layer, CRandom& random)
{
    const CSpriteRef& ref = *m_defs[static_cast<size_t>(layer.defIndex)];
    CSpriteBank* bank = ref.GetBank();
    const int32_t columns = static_cast<int32_t>(std::ceil(COVER_WIDTH / layer.tileWidth));
    const int32_t rows = static_cast<int32_t>(std::ceil(COVER_HEIGHT / layer.tileHeight));
    // The centre moves up to 64 units either way from (320, 240), depending on the draw.
    const float x = static_cast<float>(320 + random.Below(128) - 64);
    const float y = static_cast<float>(240 + random.Below(128) - 64);
    layer.centre = CVector2D(x, y);
    // Turn rates are drawn only when the rotate range is not a single value; otherwise rate and
    // start angle stay at their defaults.
    const bool turning = layer.rotate.x != layer.rotate.y;
    for (int32_t row = 0; row < rows; ++row)
        for (int32_t column = 0; column < columns; ++column)
        {
            // The tile limit stops all remaining rows, so only the first tiles in row order are
            // made.
            if (static_cast<int32_t>(layer.tiles.size()) >= MAX_TILES)
                return;
            STile tile;
            if (turning)
            {
                tile.rate = static_cast<float>(random.Between(ToInt(layer.rotate.x), ToInt(layer.rotate.y)));
                tile.startAngle = static_cast<float>(random.Below(360));
            }
            // A tile that gets no instance is still kept, holding its turn rate; later loops skip
            // it.
            if (bank && ref.HasFile() && bank->CreateInstance(PLANE, ref.GetFile(), tile.instance))
            {
                tile.instance->m_flags |= SPRITE_VIRTUAL;
                tile.instance->m_frame = static_cast<uint32_t>(layer.frame < 0 ? 0 : layer.frame);
                // The grid is centred on the layer centre: with 7 columns of 100, column 0 sits
                // 300 left of x and column 6 sits 300 right.
                tile.instance->m_x =
                    x + (static_cast<float>(column) - (static_cast<float>(columns) - 1.0f) * 0.5f) * layer.tileWidth;
                tile.instance->m_y =
                    y + (static_cast<float>(row) - (static_cast<float>(rows) - 1.0f) * 0.5f) * layer.tileHeight;
            }
            layer.tiles.push_back(tile);
        }
}

void CProceduralBackdrop::ApplyLayers()
{
    const double seconds = (static_cast<double>(m_clock) + m_startOffset) * 0.001;
    // Rotation runs from the clock alone, while fade and scale also include the random start
    // offset.
    const double running = static_cast<double>(m_clock) * 0.001;
    for (SLayer& layer : m_layers)
    {
        const double cycle = static_cast<double>(layer.fadeIn) + layer.hold + layer.fadeOut;
        const float t = static_cast<float>(CycleTime(seconds, cycle));
        const float level = ComputeFadeBrightness(seconds, layer.fadeIn, layer.hold, layer.fadeOut);
        const uint32_t b = static_cast<uint32_t>(level < 0.0f ? 0.0f : (level > 255.0f ? 255.0f : level));
        // The brightness becomes an opaque grey colour.
        const uint32_t colour = 0xFF000000u | (b << 16) | (b << 8) | b;
        const CSpriteRef& ref = *m_defs[static_cast<size_t>(layer.defIndex)];
        // When the frame size is not known, the tile size stands in, giving a base scale of 1.
        const float frameWidth = ref.GetFrameWidth() > 0 ? ref.GetFrameWidth() : layer.tileWidth;
        const float frameHeight = ref.GetFrameHeight() > 0 ? ref.GetFrameHeight() : layer.tileHeight;
        // The base scale fits one frame to one tile, and scaleSec adds growth per second of the
        // fade cycle, so the size starts over with each cycle.
        const float scaleX = layer.tileWidth / frameWidth + t * layer.scaleRate.x;
        const float scaleY = layer.tileHeight / frameHeight + t * layer.scaleRate.y;
        for (STile& tile : layer.tiles)
        {
            if (!tile.instance)
                continue;
            tile.instance->m_colour = colour;
            tile.instance->m_scaleX = scaleX;
            tile.instance->m_scaleY = scaleY;
            const double angle = std::fmod(tile.startAngle + tile.rate * running, 360.0);
            tile.instance->m_rotation = static_cast<float>(angle) * DEG_TO_RAD;
        }
    }
}

void CProceduralBackdrop::Show(bool show)
{
    for (SLayer& layer : m_layers)
        for (STile& tile : layer.tiles)
            if (tile.instance)
                tile.instance->SetVisible(show);
}

void CProceduralBackdrop::Update()
{
    // Each call counts as one 25-per-second frame, whatever time has really passed.
    m_clock += FRAME_MS;
    ApplyLayers();
    for (const SLayer& layer : m_layers)
        for (const STile& tile : layer.tiles)
            if (tile.instance && (tile.instance->m_flags & SPRITE_VISIBLE) && (tile.instance->m_colour & 0x00FFFFFF))
            {
                NoteMet("backdrop.procedural");
                return;
            }
}

bool CProceduralBackdrop::Load(const char* file, const char* id)
{
    CDataNodeList nodes;
    if (!LoadDataFileNodes(file, nodes))
    {
        if (g_console)
            g_console->Printf("Backdrop file %s cannot be read", file);
        return false;
    }
    // Only the first "PROC" block whose id matches, ignoring case, is loaded; later matches are
    // ignored.
    for (const auto& node : nodes)
    {
        if (!node->IsBlock() || !node->HasName(u"PROC"))
            continue;
        const CDataTree& section = static_cast<const CDataTree&>(*node);
        char text[DATA_VALUE_MAX + 1] = "";
        if (!section.GetString("id", text, sizeof(text)) || strcasecmp(text, id) != 0)
            continue;
        CDefinitionProblems problems;
        // The problems are gathered here and only printed to the console, each tagged with the
        // file and line.
        LoadSection(section, true, GetGameRandom(), problems);
        if (g_console)
            for (const SDefinitionProblem& problem : problems.GetAll())
                g_console->Printf("%s:%u: %s", file, problem.line, problem.text.c_str());
        return true;
    }
    if (g_console)
        g_console->Printf("Backdrop %s is not in %s", id, file);
    return false;
}
