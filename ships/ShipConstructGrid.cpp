/*
 * Runs the construction screen's pod grid. Each Update rebuilds a clamp table from the design's
 * hull slots and redraws the frames and icons. Unless the grid is finished, it then judges
 * placement, draws the highlight and handles input. Input is rate-limited by a real-time stamp.
 * Keys step the cursor through the clamp table, and the pointer jumps it to a nearby pod. Fire
 * either marks the pod under the cursor as picked or, while placing, takes the selected item from
 * the store and writes it into that pod. The design and hull are looked up through the database on
 * every call, so a changed slot or database applies at once.
 */
#include "ships/ShipConstructGrid.h"

#include "core/MetRecord.h"
#include "core/RealTimeClock.h"
#include "presentation/gui/GuiManager.h"
#include "presentation/sprites/SpriteTypes.h"
#include "ships/ComponentStoreLink.h"
#include "ships/ShipComponentDatabase.h"
#include "ships/ShipLevelData.h"
#include "world/session/Controls.h"
#include "world/game/Game.h"

#include <algorithm>
#include <cmath>

// Indexed by ESpriteSet, so the order must match the enum: each icon set sits four places after
// the frame set of the same size.
const char* const CShipConstructGrid::SPRITE_FILES[SET_COUNT] = {
    "data\\frontend\\shipconstruct\\icons\\frame16x16.spr", "data\\frontend\\shipconstruct\\icons\\frame16x32.spr",
    "data\\frontend\\shipconstruct\\icons\\frame32x16.spr", "data\\frontend\\shipconstruct\\icons\\frame32x32.spr",
    "data\\frontend\\shipconstruct\\icons\\icons16x16.spr", "data\\frontend\\shipconstruct\\icons\\icons16x32.spr",
    "data\\frontend\\shipconstruct\\icons\\icons32x16.spr", "data\\frontend\\shipconstruct\\icons\\icons32x32.spr",
};

namespace
{
bool IsInGrid(int x, int y)
{
    // Callers check this before passing integer cells to the design and hull lookups.
    return x >= 0 && y >= 0 && x < CShipConstructGrid::CELLS && y < CShipConstructGrid::CELLS;
}

bool IsActive(const CControls& controls, int action)
{
    const SControlAction& state = controls.GetAction(action);
    return state.down || state.held;
}

bool TimeHasCome(uint32_t now, uint32_t when)
{
    // Comparing through a signed difference keeps the test right across uint32 wraparound: with
    // now = 5 and when = 0xFFFFFFF0, now - when is 21, so the time has come. This holds while the
    // two are less than 2^31 ms apart.
    return static_cast<int32_t>(now - when) >= 0;
}
} // namespace

bool GetGridCell(const CVector2D& position, int& x, int& y)
{
    // Rejecting NaN and infinities first keeps the comparisons and int casts below defined.
    if (!std::isfinite(position.x) || !std::isfinite(position.y))
        return false;
    // Rounds to the nearest cell, with halves going up: 2.5 gives 3, -0.4 gives 0, and -0.6 gives
    // -1, which is refused.
    const float fx = std::floor(position.x + 0.5f);
    const float fy = std::floor(position.y + 0.5f);
    if (fx < 0.0f || fy < 0.0f || fx >= CShipConstructGrid::CELLS || fy >= CShipConstructGrid::CELLS)
        return false;
    // x and y are written only on success, so on failure the caller's values stay as they were.
    x = static_cast<int>(fx);
    y = static_cast<int>(fy);
    return true;
}

int GetShapeFrameSet(int32_t shape)
{
    // Frame names are width by height, so the horizontal pair takes the 32x16 set. The one-cell
    // shape, the empty shape and unknown shapes take 16x16.
    switch (shape)
    {
    case POD_SHAPE_TWO_HORIZ:
        return CShipConstructGrid::SET_FRAME_32X16;
    case POD_SHAPE_TWO_VERT:
        return CShipConstructGrid::SET_FRAME_16X32;
    case POD_SHAPE_TWO_BY_TWO:
        return CShipConstructGrid::SET_FRAME_32X32;
    default:
        return CShipConstructGrid::SET_FRAME_16X16;
    }
}

bool ShapeCovers(int32_t shape, int dx, int dy)
{
    // The top-left cell counts as covered for every shape, including POD_SHAPE_NONE and unknown
    // ones.
    if (dx == 0 && dy == 0)
        return true;
    switch (shape)
    {
    case POD_SHAPE_TWO_HORIZ:
        return dx == 1 && dy == 0;
    case POD_SHAPE_TWO_VERT:
        return dx == 0 && dy == 1;
    case POD_SHAPE_TWO_BY_TWO:
        // No footprint reaches beyond offset 1 on either axis, which is why callers only try
        // offsets 0..1.
        return dx >= 0 && dx <= 1 && dy >= 0 && dy <= 1;
    default:
        return false;
    }
}

SGridInput ReadGridInput()
{
    // All fields start false or zero, so with no game and no GUI the result is an empty input.
    SGridInput input;
    if (CGame* game = GetGame())
    {
        const CControls& controls = game->GetControls();
        input.left = IsActive(controls, ACTION_TURN_LEFT);
        input.right = IsActive(controls, ACTION_TURN_RIGHT);
        input.up = IsActive(controls, ACTION_THRUST);
        input.down = IsActive(controls, ACTION_REVERSE);
        input.fire = IsActive(controls, ACTION_FIRE_1) || IsActive(controls, ACTION_CONFIRM_2);
        input.second = IsActive(controls, ACTION_FIRE_2);
    }
    if (g_gui)
    {
        int x = 0;
        int y = 0;
        g_gui->GetMousePosition(x, y);
        input.pointerX = static_cast<float>(x);
        input.pointerY = static_cast<float>(y);
        input.pointerDown = g_gui->IsLeftButtonDown();
        // Second stays set if either the game action or the right pointer button is active.
        input.second = input.second || g_gui->IsRightButtonHeld();
    }
    return input;
}

bool CShipConstructGrid::Init()
{
    // SetFile is evaluated before && ok, so every set is still loaded after one fails, and ok ends
    // false if any failed.
    bool ok = true;
    for (int set = 0; set < SET_COUNT; ++set)
    {
        // Instances are destroyed before the reference is released and made again after the new
        // file is set, so Init can run again on a grid that was already in use.
        for (CAnimatedSprite& sprite : m_sprites[set])
            sprite.Destroy();
        m_refs[set].Release();
        ok = m_refs[set].SetFile(SPRITE_FILES[set], true) && ok;
        for (CAnimatedSprite& sprite : m_sprites[set])
        {
            sprite.Init(m_refs[set], FRAME_PLANE);
            sprite.SetFlags(SPRITE_SNAP | SPRITE_VIRTUAL, true);
        }
    }
    m_slot = DEFAULT_SLOT;
    m_cursor = SCell();
    m_lastInput = 0;
    m_picked = m_secondButton = m_finished = m_placing = m_allowed = false;
    m_selectedKind = COMPONENT_NONE;
    m_selectedDefinition = 0;
    std::fill(std::begin(m_used), std::end(m_used), 0);
    // Built for DEFAULT_SLOT, since m_slot was just reset.
    RebuildCursorTable();
    return ok;
}

CShipComponentDatabase* CShipConstructGrid::GetDatabase() const
{
    // Re-checked on each call, so SetDatabase(nullptr) falls back to the level's database.
    return m_database ? m_database : GetLevelShipDatabase();
}

CShipConfig* CShipConstructGrid::GetDesign() const
{
    CShipComponentDatabase* database = GetDatabase();
    return database ? database->GetShipConfig(m_slot) : nullptr;
}

void CShipConstructGrid::Open(int slot, const CVector2D& origin)
{
    m_slot = slot;
    m_origin = origin;
    // Reset to (0, 0) first. The loop stops at the first hull slot on the grid, and if there is
    // none the cursor stays at (0, 0).
    m_cursor = SCell();
    const CShipConfig* design = GetDesign();
    const CShipComponentDatabase* database = GetDatabase();
    const CHullDef* hull = design && database ? database->GetHullDef(design->m_hull) : nullptr;
    if (hull)
    {
        for (const SHullPodSlot& hullSlot : hull->m_podSlots)
            if (GetGridCell(hullSlot.m_position, m_cursor.x, m_cursor.y))
                break;
    }
    // Rebuilt here so that the cursor moves within the new design's bounds before the next Update.
    RebuildCursorTable();
    m_lastInput = 0;
    m_picked = false;
    m_secondButton = false;
    m_allowed = false;
}

void CShipConstructGrid::SetSelection(int32_t kind, int32_t definition)
{
    m_selectedKind = kind;
    m_selectedDefinition = definition;
    m_placing = true;
    m_finished = false;
    // HandleInput waits INPUT_MS after this stamp, so input is ignored for that long after a
    // selection.
    m_lastInput = GetRealTimeClock().GetMs();
}

void CShipConstructGrid::ClearPlacement()
{
    m_placing = false;
    m_allowed = false;
    m_secondButton = false;
}

void CShipConstructGrid::GiveInput(uint32_t now)
{
    m_finished = false;
    m_lastInput = now;
}

void CShipConstructGrid::RebuildCursorTable()
{
    // The bounds start inverted, so the first on-grid slot sets them. maxX still being -1
    // afterwards means no slot was found.
    int minX = CELLS;
    int minY = CELLS;
    int maxX = -1;
    int maxY = -1;
    const CShipConfig* design = GetDesign();
    const CShipComponentDatabase* database = GetDatabase();
    const CHullDef* hull = design && database ? database->GetHullDef(design->m_hull) : nullptr;
    if (hull)
    {
        for (const SHullPodSlot& hullSlot : hull->m_podSlots)
        {
            int x = 0;
            int y = 0;
            if (!GetGridCell(hullSlot.m_position, x, y))
                continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    // Without a hull slot on the grid every cell is its own.
    if (maxX < 0)
    {
        minX = minY = 0;
        maxX = maxY = CELLS - 1;
    }
    // Each cell maps to the nearest cell inside the box, one axis at a time. With a box of x 3..6
    // and y 2..5, cell (0, 9) maps to (3, 5), and cells inside the box map to themselves.
    for (int y = 0; y < CELLS; ++y)
        for (int x = 0; x < CELLS; ++x)
            m_table[y][x] = SCell{std::clamp(x, minX, maxX), std::clamp(y, minY, maxY)};
}

CShipConstructGrid::SCell CShipConstructGrid::MapCell(int x, int y) const
{
    // Clamping to the grid first lets any int be passed: (-1, 12) reads the entry for (0, 9).
    return m_table[std::clamp(y, 0, CELLS - 1)][std::clamp(x, 0, CELLS - 1)];
}

void CShipConstructGrid::SetCursor(int x, int y)
{
    m_cursor = MapCell(x, y);
}

void CShipConstructGrid::StepCursor(int dx, int dy)
{
    SCell to = MapCell(m_cursor.x + dx, m_cursor.y + dy);
    // When the table gives back the cursor's own cell, the move is tried two cells away. At the
    // edge of the hull's box both tries clamp to the same cell, so the cursor stays.
    if (to.x == m_cursor.x && to.y == m_cursor.y)
        to = MapCell(m_cursor.x + 2 * dx, m_cursor.y + 2 * dy);
    m_cursor = to;
}

CVector2D CShipConstructGrid::GetCellPosition(int x, int y) const
{
    // Gives the cell's centre. Cell (2, 3) with origin (100, 50) gives (2*25+100+30.5,
    // 3*25+50+15.5) = (180.5, 140.5).
    return CVector2D(static_cast<float>(x) * CELL_PITCH + m_origin.x + CELL_OFFSET_X,
                     static_cast<float>(y) * CELL_PITCH + m_origin.y + CELL_OFFSET_Y);
}

SShipPod* CShipConstructGrid::FindPodAt(int x, int y) const
{
    CShipConfig* design = GetDesign();
    if (!design || !IsInGrid(x, y))
        return nullptr;
    const int32_t pod = design->FindPodAt(CVector2D(static_cast<float>(x), static_cast<float>(y)));
    // A negative index from the design means no pod starts at that cell.
    return pod >= 0 ? &design->m_pods[pod] : nullptr;
}

bool CShipConstructGrid::IsCellFree(int x, int y) const
{
    const CShipConfig* design = GetDesign();
    const CShipComponentDatabase* database = GetDatabase();
    // Without a design or database every cell counts as free.
    if (!design || !database)
        return true;
    for (int32_t i = 0; i < design->m_podCount && i < SHIP_CONFIG_POD_MAX; ++i)
    {
        const SShipPod& pod = design->m_pods[i];
        int podX = 0;
        int podY = 0;
        // Empty pods and pods whose top-left is off the grid block nothing.
        if (pod.m_kind == COMPONENT_NONE || !GetGridCell(pod.m_topLeft, podX, podY))
            continue;
        const CShipComponentDef* def = database->GetComponentDef(pod.m_kind, pod.m_defIndex);
        const int32_t shape = def ? def->m_podShape : POD_SHAPE_ONE;
        // The offset is taken from the pod's top-left: a two-by-two pod at (4, 4) covers (5, 5)
        // through offset (1, 1), so (5, 5) is not free.
        if (ShapeCovers(shape, x - podX, y - podY))
            return false;
    }
    return true;
}

const SHullPodSlot* CShipConstructGrid::FindHullSlot(int x, int y) const
{
    const CShipConfig* design = GetDesign();
    const CShipComponentDatabase* database = GetDatabase();
    if (!design || !database || !IsInGrid(x, y))
        return nullptr;
    const CHullDef* hull = database->GetHullDef(design->m_hull);
    return hull ? hull->FindSlot(CVector2D(static_cast<float>(x), static_cast<float>(y))) : nullptr;
}

bool CShipConstructGrid::CanPlaceAt(int32_t kind, int32_t definition, int dx, int dy) const
{
    const SHullPodSlot* slot = FindHullSlot(m_cursor.x + dx, m_cursor.y + dy);
    if (!slot)
        return false;
    // A slot refuses its excluded kind.
    if (kind == slot->m_excluded)
        return false;
    const bool gunLike = IsWeaponKind(kind) && kind != COMPONENT_BOMB && kind != COMPONENT_DRONE;
    // Gun-like weapons match a specific slot only when it names COMPONENT_ANY_WEAPON. Other kinds,
    // bombs and drones included, must match it exactly, so a bomb is refused by an any-weapon
    // slot.
    if (slot->m_specific != COMPONENT_NONE && slot->m_specific != (gunLike ? COMPONENT_ANY_WEAPON : kind))
        return false;
    // Only an engine's left-column cells (dx == 0) are barred from internal slots; its right-hand
    // cells may use them.
    if (kind == COMPONENT_ENGINE && dx == 0 && slot->m_internal)
        return false;
    if (gunLike && slot->m_internal)
    {
        const CShipComponentDatabase* database = GetDatabase();
        const CShipComponentDef* def = database ? database->GetComponentDef(kind, definition) : nullptr;
        const int32_t shape = def ? def->m_podShape : POD_SHAPE_ONE;
        // On an internal slot a gun-like weapon needs a multi-cell shape, and a horizontal pair
        // may not put its right cell there. Vertical and two-by-two shapes get no further check.
        if (shape == POD_SHAPE_ONE || shape == POD_SHAPE_NONE)
            return false;
        if (shape == POD_SHAPE_TWO_HORIZ && dx == 1)
            return false;
    }
    return true;
}

bool CShipConstructGrid::IsPlacementAllowed() const
{
    const CShipComponentDatabase* database = GetDatabase();
    const CShipComponentDef* def = database ? database->GetComponentDef(m_selectedKind, m_selectedDefinition) : nullptr;
    // With nothing selected or an unknown definition, placement is refused.
    if (!def)
        return false;
    for (int dy = 0; dy <= 1; ++dy)
        for (int dx = 0; dx <= 1; ++dx)
        {
            if (!ShapeCovers(def->m_podShape, dx, dy))
                continue;
            // Every covered offset must be both free and accepted by its hull slot; one refusal
            // refuses the whole placement.
            if (!IsCellFree(m_cursor.x + dx, m_cursor.y + dy) ||
                !CanPlaceAt(m_selectedKind, m_selectedDefinition, dx, dy))
                return false;
        }
    return true;
}

void CShipConstructGrid::Update()
{
    Update(ReadGridInput(), GetRealTimeClock().GetMs());
}

void CShipConstructGrid::Update(const SGridInput& input, uint32_t now)
{
    RebuildCursorTable();
    // Every instance is hidden before the redraw, so nothing from the last frame stays on screen.
    // While finished, the grid stops after drawing: there is no highlight or input, and m_allowed
    // keeps its last value.
    HideIcons();
    DrawDesign();
    if (m_finished)
        return;
    if (m_placing)
        m_allowed = IsPlacementAllowed();
    DrawHighlight(now);
    HandleInput(input, now);
}

void CShipConstructGrid::HandleInput(const SGridInput& input, uint32_t now)
{
    // Follows the input every frame, even during the wait.
    m_secondButton = input.second;
    // With the last input at 1000 and INPUT_MS 250, nothing happens until now reaches 1250.
    if (!TimeHasCome(now, m_lastInput + INPUT_MS))
        return;
    bool acted = false;
    bool fire = input.fire;
    // The pointer takes precedence over the keys. A press that lands near a pod also fires, and
    // one that lands nowhere fires only if fire is set.
    if (input.pointerDown)
    {
        acted = JumpToPointer(input.pointerX, input.pointerY);
        fire = fire || acted;
    }
    else
    {
        // Opposite keys cancel: left with right gives dx 0.
        const int dx = (input.right ? 1 : 0) - (input.left ? 1 : 0);
        const int dy = (input.down ? 1 : 0) - (input.up ? 1 : 0);
        if (dx != 0 || dy != 0)
        {
            // Horizontal goes before vertical, each step through the clamp table, so a diagonal
            // moves both ways in one input.
            if (dx != 0)
                StepCursor(dx, 0);
            if (dy != 0)
                StepCursor(0, dy);
            acted = true;
        }
    }
    if (fire)
    {
        Fire();
        acted = true;
    }
    // Stamped only when something happened, so a held key repeats every INPUT_MS and idle frames
    // do not restart the wait.
    if (acted)
        m_lastInput = now;
}

bool CShipConstructGrid::JumpToPointer(float x, float y)
{
    const CShipConfig* design = GetDesign();
    const CShipComponentDatabase* database = GetDatabase();
    const CHullDef* hull = design && database ? database->GetHullDef(design->m_hull) : nullptr;
    if (!hull)
        return false;
    // Targets are pods, empty ones included, whose top-left is a grid cell with a hull slot. The
    // first within POINTER_REACH wins, compared squared: a centre of (180.5, 140.5) and a pointer
    // at (190, 145) give 90.25 + 20.25 = 110.5, which is within 169, so the cursor jumps.
    for (int32_t i = 0; i < design->m_podCount && i < SHIP_CONFIG_POD_MAX; ++i)
    {
        int podX = 0;
        int podY = 0;
        if (!GetGridCell(design->m_pods[i].m_topLeft, podX, podY) || !hull->FindSlot(design->m_pods[i].m_topLeft))
            continue;
        const CVector2D centre = GetCellPosition(podX, podY);
        const float ddx = centre.x - x;
        const float ddy = centre.y - y;
        if (ddx * ddx + ddy * ddy <= POINTER_REACH * POINTER_REACH)
        {
            SetCursor(podX, podY);
            return true;
        }
    }
    return false;
}

void CShipConstructGrid::Fire()
{
    if (!m_placing)
    {
        // Outside placing mode, fire only flags a non-empty pod as picked for the screen to read.
        const SShipPod* pod = FindPodAt(m_cursor.x, m_cursor.y);
        if (pod && pod->m_kind != COMPONENT_NONE)
            m_picked = true;
        return;
    }
    // After a placement the grid leaves placing mode and finishes, so it takes no input until
    // SetSelection or GiveInput.
    if (m_allowed && Place())
    {
        m_picked = true;
        m_placing = false;
        m_finished = true;
    }
}

// Everything that could refuse is checked first, so a refused placement leaves the
// design and the store as they were: the store must hold the item, and a weapon's
// group must have room.
bool CShipConstructGrid::Place()
{
    CShipConfig* design = GetDesign();
    SShipPod* pod = FindPodAt(m_cursor.x, m_cursor.y);
    // The cursor cell must be the top-left of an existing pod record, which receives the
    // component, and the store must hold at least one of the item.
    if (!design || !pod || !m_store || m_store->CountStoredItem(m_selectedKind, m_selectedDefinition) <= 0)
        return false;
    const CVector2D position(static_cast<float>(m_cursor.x), static_cast<float>(m_cursor.y));
    const bool weapon = IsWeaponKind(m_selectedKind);
    // Missiles and bombs go to group 2, and every other weapon to group 1.
    const int group = m_selectedKind == COMPONENT_MISSILE || m_selectedKind == COMPONENT_BOMB ? 2 : 1;
    if (weapon)
    {
        const int32_t index = static_cast<int32_t>(pod - design->m_pods);
        const SWeaponGroup& to = design->GetWeaponGroup(group);
        // A pod already in the group needs no room; otherwise a group holding WEAPON_GROUP_MAX
        // pods refuses.
        if (!to.Contains(index) && to.m_count >= WEAPON_GROUP_MAX)
            return false;
    }
    // The item is taken only after every other check, so a failed take leaves the design
    // unchanged.
    if (!m_store->TakeStoredItem(m_selectedKind, m_selectedDefinition))
        return false;
    pod->m_kind = static_cast<EComponentKind>(m_selectedKind);
    pod->m_defIndex = m_selectedDefinition;
    if (weapon)
        design->AssignToWeaponGroup(group, position);
    NoteMet(GetComponentMetKey("construct.fit", m_selectedKind).c_str());
    return true;
}
