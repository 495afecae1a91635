/*
 * Builds grid pictures out of one sprite file. CTiledSpriteDef::Load reads the grid's columns,
 * rows, first frame and layer, and takes the cell size from the file's frame size. CTiledSprite
 * then asks the file's bank for one instance per cell and keeps the pointers in row-major order,
 * so cell i sits at column i % columns and row i / columns. The sprite keeps a pointer to its
 * definition and reads it whenever cells are placed, so the definition must stay alive until
 * Destroy, which the destructor also runs.
 */
#include "presentation/sprites/TiledSprite.h"

#include "core/DataTree.h"
#include "core/DefinitionProblems.h"
#include "presentation/sprites/SpriteBank.h"

#include <cmath>
#include <new>

bool CTiledSpriteDef::Load(const CDataTree& node, CDefinitionProblems& problems)
{
    // Every key is checked before returning, so all missing keys are reported in one pass.
    bool complete = true;
    const struct
    {
        const char* key;
        int32_t* value;
    } numbers[] = {
        {"width", &m_columns}, {"height", &m_rows}, {"firstFrame", &m_firstFrame}, {"displayLayer", &m_displayLayer}};
    for (const auto& number : numbers)
        if (!node.GetInt(number.key, *number.value))
        {
            problems.AddMissingKey(&node, number.key);
            complete = false;
        }
    const CDataTree* sprite = node.FindBlock("sprite");
    if (!sprite)
    {
        problems.AddMissingKey(&node, "sprite");
        complete = false;
    }
    if (!complete)
        return false;
    // With each side capped at 64, a grid needs at most 4096 cells from the instance pool.
    if (m_columns < 1 || m_columns > MAX_SIDE || m_rows < 1 || m_rows > MAX_SIDE)
    {
        problems.AddFatal(&node, "a tiled picture of %d x %d cells (each side 1 to %d)", m_columns, m_rows, MAX_SIDE);
        return false;
    }
    if (m_firstFrame < 0)
    {
        problems.AddFatal(&node, "first frame %d is below 0", m_firstFrame);
        return false;
    }
    // An out-of-range layer is kept within the planes, for example 25 becomes 20 and -3 becomes 0.
    m_displayLayer = ClampSpritePlane(m_displayLayer);
    // The result is not checked: a file that does not load leaves the reference empty and the cell
    // size 0, and MakeCells then refuses the definition because HasFile is false.
    m_sprite.Load(*sprite, true);
    m_cellWidth = m_sprite.GetFrameWidth();
    m_cellHeight = m_sprite.GetFrameHeight();
    return true;
}

bool CTiledSprite::MakeCells(const CTiledSpriteDef& def, int plane, bool virtualScreen)
{
    // Cells from an earlier Create go back to the bank first, so building again never strands
    // instances.
    Destroy();
    CSpriteBank* bank = def.GetSprite().GetBank();
    // A negative side counts as 0, which makes the count 0 and the call fail.
    const size_t count = static_cast<size_t>(def.GetColumns() > 0 ? def.GetColumns() : 0) *
                         static_cast<size_t>(def.GetRows() > 0 ? def.GetRows() : 0);
    if (!def.GetSprite().HasFile() || !bank || count == 0)
        return false;
    // The trailing () nulls every entry, so if the pool runs out, the cells it never gave stay
    // null and every other method skips them.
    m_cells.reset(new (std::nothrow) SSpriteInstance*[count]());
    if (!m_cells)
        return false;
    // These are set before any cell is made, so Destroy can give back the cells of a partial
    // build.
    m_def = &def;
    m_bank = bank;
    m_cellCount = count;
    bool complete = true;
    for (size_t i = 0; i < count; ++i)
    {
        SSpriteInstance* cell = nullptr;
        if (!bank->CreateInstance(plane, def.GetSprite().GetFile(), cell))
        {
            complete = false;
            break;
        }
        // Frames run on from the first frame; with first frame 10, cell 4 shows frame 14.
        cell->m_frame = static_cast<uint32_t>(def.GetFirstFrame()) + static_cast<uint32_t>(i);
        cell->m_colour = 0xFFFFFFFF;
        cell->m_scaleX = cell->m_scaleY = 1.0f;
        cell->m_rotation = 0.0f;
        if (virtualScreen)
            cell->m_flags |= SPRITE_VIRTUAL;
        m_cells[i] = cell;
    }
    return complete;
}

bool CTiledSprite::Create(const CTiledSpriteDef& def)
{
    return MakeCells(def, def.GetDisplayLayer(), true);
}

bool CTiledSprite::CreateOnPlane(const CTiledSpriteDef& def, int plane)
{
    return MakeCells(def, ClampSpritePlane(plane), false);
}

void CTiledSprite::PlaceCells(float x, float y, bool roundDown)
{
    if (!m_def)
        return;
    const float width = static_cast<float>(m_def->GetCellWidth());
    const float height = static_cast<float>(m_def->GetCellHeight());
    const size_t columns = static_cast<size_t>(m_def->GetColumns());
    for (size_t i = 0; i < m_cellCount; ++i)
    {
        if (!m_cells[i])
            continue;
        // With 3 columns and cells 32 wide, cell 4 lands at x + 32 on the second row.
        float cellX = x + width * static_cast<float>(i % columns);
        float cellY = y + height * static_cast<float>(i / columns);
        m_cells[i]->m_x = roundDown ? std::floor(cellX) : cellX;
        m_cells[i]->m_y = roundDown ? std::floor(cellY) : cellY;
    }
}

void CTiledSprite::SetTopLeft(float x, float y)
{
    PlaceCells(x, y, false);
}

void CTiledSprite::CenterOn(const CVector2D& point)
{
    if (!m_def)
        return;
    const float width = static_cast<float>(m_def->GetCellWidth());
    const float height = static_cast<float>(m_def->GetCellHeight());
    // Each cell position is a centre, so the offset adds half a cell; 3 columns of 32 centred on x
    // = 100 put the centres at 68, 100 and 132.
    PlaceCells(point.x - static_cast<float>(m_def->GetColumns()) * width / 2.0f + width / 2.0f,
               point.y - static_cast<float>(m_def->GetRows()) * height / 2.0f + height / 2.0f, true);
}

void CTiledSprite::SetVisible(bool visible)
{
    for (size_t i = 0; i < m_cellCount; ++i)
        if (m_cells[i])
            m_cells[i]->SetVisible(visible);
}

void CTiledSprite::UseVirtualScreen()
{
    for (size_t i = 0; i < m_cellCount; ++i)
        if (m_cells[i])
            m_cells[i]->m_flags |= SPRITE_VIRTUAL;
}

void CTiledSprite::Destroy()
{
    // With m_bank null nothing was made; the null cells the pool could not give are skipped.
    if (m_bank)
        for (size_t i = 0; i < m_cellCount; ++i)
            if (m_cells[i])
                m_bank->DestroyInstance(m_cells[i]);
    m_cells.reset();
    m_cellCount = 0;
    // Clearing the definition and count makes placement, visibility and flag calls do nothing
    // until the next Create.
    m_def = nullptr;
    m_bank = nullptr;
}
