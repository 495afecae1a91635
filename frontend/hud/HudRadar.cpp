/*
 * Runs the HUD radar. It reads the radar block's three sub-blocks and keeps a fixed heap pool of
 * BLIP_COUNT blip sprites with their offsets. Load rebuilds the frame and every blip from a desc.
 * AddBlip hands out a free slot, UpdateBlip scales an object's world position into an offset from
 * the frame's centre, and Update pins the frame to the screen corner and moves each used blip to
 * centre plus offset. The shared m_visible flag, set by SetVisible, makes UpdateBlip and Update do
 * nothing while the radar is hidden.
 */
#include "frontend/hud/HudRadar.h"

#include "core/DataTree.h"
#include "core/DefinitionProblems.h"
#include "presentation/hud/HudContext.h"
#include "presentation/sprites/SpriteTypes.h"
#include "world/objects/GameObject.h"
#include "world/objects/ObjectTypes.h"

void ReadHudRadarDesc(const CDataTree& node, SHudRadarDesc& desc, CDefinitionProblems& problems)
{
    // These are pointers into the node tree, so the desc is only usable while the nodes live.
    desc.frame = node.FindBlock("frame");
    desc.icon = node.FindBlock("icon");
    desc.iconInst = node.FindBlock("iconInst");
    if (!desc.frame)
        problems.AddWarning(&node, "the radar has no \"frame\" block: no frame shows and the blips crowd its centre");
    if (!desc.icon)
        problems.AddWarning(&node, "the radar has no \"icon\" block: no blip shows");
    if (!desc.iconInst)
        problems.AddWarning(&node, "the radar has no \"iconInst\" block: the blips take the sprite defaults");
}

void GetRadarBlipStyle(int32_t type, int32_t asteroidKind, uint32_t& colour, float& scale)
{
    // The scale is 1 unless a case below doubles it: the player ship, the station, and asteroid
    // kinds 12 and 13.
    scale = 1.0f;
    switch (type)
    {
    case OBJECT_PLAYER_SHIP:
        colour = 0xFF00FF00;
        scale = 2.0f;
        return;
    case OBJECT_STATION:
        colour = 0xFF00FFFF;
        scale = 2.0f;
        return;
    case OBJECT_ENEMY_DRONE:
        colour = 0xFF540000;
        return;
    case OBJECT_ENEMY_FIGHTER:
        colour = 0xFFA80000;
        return;
    case OBJECT_ASTEROID:
        switch (asteroidKind)
        {
        case 0:
            colour = 0xFF404040;
            return;
        case 1:
            colour = 0xFF808080;
            return;
        case 2:
        case 9:
            colour = 0xFFC0C0C0;
            return;
        case 12:
        case 13:
            colour = 0xFFFA9F00;
            scale = 2.0f;
            return;
        // Asteroid kinds not listed here share this one colour.
        default:
            colour = 0xFFFFFF00;
            return;
        }
    // Object types not listed here share this fallback colour.
    default:
        colour = 0xFFFF0000;
        return;
    }
}

CHudRadar::CHudRadar() : m_blips(new SBlip[BLIP_COUNT])
{
}

// Members go in reverse order: every sprite before the reference it shows.
CHudRadar::~CHudRadar() = default;

void CHudRadar::Load(const SHudRadarDesc& desc)
{
    // Sprites are destroyed before the references they show are released, the same order the
    // destructor keeps, so reloading never leaves a sprite on a released reference.
    for (int32_t i = 0; i < BLIP_COUNT; ++i)
        m_blips[i].sprite.Destroy();
    m_frame.Destroy();
    m_frameRef.Release();
    m_blipRef.Release();
    if (desc.frame)
        m_frameRef.Load(*desc.frame, true);
    // The frame is set up even without a "frame" block, and it stays hidden until SetVisible shows
    // it.
    m_frame.Init(m_frameRef, FRAME_PLANE);
    m_frame.Hide();
    if (desc.icon)
        m_blipRef.Load(*desc.icon, true);
    for (int32_t i = 0; i < BLIP_COUNT; ++i)
    {
        SBlip& blip = m_blips[i];
        if (desc.iconInst)
            blip.sprite.Load(*desc.iconInst, m_blipRef, BLIP_PLANE_OFFSET);
        else
            blip.sprite.Init(m_blipRef, BLIP_PLANE_OFFSET);
        blip.sprite.Hide();
        blip.sprite.SetFlags(SPRITE_SNAP, true);
        // Loading frees every blip, so indexes handed out earlier no longer count as in use.
        blip.used = false;
        blip.offset = CVector2D();
    }
}

int32_t CHudRadar::AddBlip()
{
    // This is a linear scan from slot 0; a full pool returns 0 without marking anything.
    for (int32_t i = 0; i < BLIP_COUNT; ++i)
    {
        SBlip& blip = m_blips[i];
        if (blip.used)
            continue;
        blip.used = true;
        blip.offset = CVector2D();
        // A new blip stays hidden until UpdateBlip places it.
        blip.sprite.Hide();
        return i;
    }
    return 0;
}

void CHudRadar::UpdateBlip(int32_t index, const CGameObject& object, float worldWidth)
{
    // While the radar is hidden, blips are not updated, so their offsets stay as they were until
    // an update arrives while visible.
    if (!IsIndex(index) || !m_visible || !m_blips[index].used)
        return;
    SBlip& blip = m_blips[index];
    const float half = worldWidth / 2.0f;
    // The negated test also catches a half-width that is zero, negative or NaN.
    if (!(half > 0.0f))
    {
        blip.sprite.Hide();
        return;
    }
    // The reach is half the frame less the margin. With a 128-unit frame, reachX = 64 - 8 = 56.
    const float reachX = static_cast<float>(m_frameRef.GetFrameWidth()) / 2.0f - FRAME_MARGIN;
    const float reachY = static_cast<float>(m_frameRef.GetFrameHeight()) / 2.0f - FRAME_MARGIN;
    const CVector2D& position = object.GetPosition();
    // The world is taken as square, so y also divides by the half-width. With worldWidth 1000
    // (half 500) and reach 56, x = 750 gives an offset of 56 × 250 / 500 = 28, x = 0 gives −56 and
    // x = 1000 gives +56.
    blip.offset = CVector2D(reachX * (position.x - half) / half, reachY * (position.y - half) / half);
    blip.sprite.Show();
    uint32_t colour = 0;
    float scale = 1.0f;
    // The style is applied again on each update, so an object whose type or kind changes is
    // recoloured.
    GetRadarBlipStyle(object.GetType(), object.GetAsteroidKind(), colour, scale);
    blip.sprite.SetColour(colour);
    blip.sprite.SetScale(scale, scale);
}

void CHudRadar::RemoveBlip(int32_t index)
{
    if (!IsIndex(index))
        return;
    m_blips[index].sprite.Hide();
    // The offset is left as it is; AddBlip clears it when the slot is reused.
    m_blips[index].used = false;
}

void CHudRadar::SetVisible(bool visible)
{
    m_visible = visible;
    if (visible)
        m_frame.Show();
    else
        m_frame.Hide();
    for (int32_t i = 0; i < BLIP_COUNT; ++i)
    {
        // A used blip is shown even if it was never updated; its offset is then zero and it sits
        // at the centre.
        if (visible && m_blips[i].used)
            m_blips[i].sprite.Show();
        else
            m_blips[i].sprite.Hide();
    }
}

void CHudRadar::Update()
{
    if (!m_visible)
        return;
    const CHudContext& context = GetHudContext();
    float width = 0.0f, height = 0.0f;
    GetHudScreenSize(width, height);
    // The centre lies two units in from the bottom-right corner of the view. With the camera at
    // (100, 50), a 640×480 screen and a 128×128 frame, it is (100 + 640 − 64 − 2, 50 + 480 − 64 −
    // 2) = (674, 464).
    m_centre = CVector2D(static_cast<float>(context.GetCameraX()) + width -
                             static_cast<float>(m_frameRef.GetFrameWidth()) / 2.0f - 2.0f,
                         static_cast<float>(context.GetCameraY()) + height -
                             static_cast<float>(m_frameRef.GetFrameHeight()) / 2.0f - 2.0f);
    m_frame.SetPosition(m_centre);
    // Positions are recomputed every frame because they follow the camera.
    for (int32_t i = 0; i < BLIP_COUNT; ++i)
        if (m_blips[i].used)
            m_blips[i].sprite.SetPosition(m_centre + m_blips[i].offset);
}

bool CHudRadar::IsBlipUsed(int32_t blip) const
{
    return IsIndex(blip) && m_blips[blip].used;
}

const CAnimatedSprite* CHudRadar::GetBlip(int32_t blip) const
{
    return IsIndex(blip) ? &m_blips[blip].sprite : nullptr;
}

const CVector2D& CHudRadar::GetBlipOffset(int32_t blip) const
{
    // A static zero vector is returned for a bad index, so the reference stays valid.
    static const CVector2D none;
    return IsIndex(blip) ? m_blips[blip].offset : none;
}
