/*
 * Runs the HUD's station icons. It reads their block and builds one sprite per frame of the icon
 * sprite file, up to ICON_COUNT. Each icon keeps shown and flashing flags apart from its sprite's
 * visibility. Update anchors every icon to the screen's bottom-right corner each frame. A flashing
 * icon toggles its sprite on its own 500 ms stamp, while a steady icon has its sprite reset to its
 * shown flag only on the shared phase tick in m_toggleStamp.
 */
#include "frontend/hud/HudStationIcons.h"

#include "core/DataTree.h"
#include "core/DefinitionProblems.h"
#include "presentation/hud/HudContext.h"
#include "presentation/sprites/AnimationClock.h"
#include "presentation/sprites/SpriteTypes.h"

#include <cmath>
#include <cstdio>

void ReadHudStationIconsDesc(const CDataTree& node, SHudStationIconsDesc& desc, CDefinitionProblems& problems)
{
    desc = SHudStationIconsDesc();
    desc.block = &node;
    // The plane is clamped so that drawPlane + PLANE_OFFSET is a valid plane: −3 becomes 0, and an
    // overly large value becomes SPRITE_PLANE_COUNT − 1 − PLANE_OFFSET.
    if (node.GetInt("drawPlane", desc.drawPlane) &&
        (desc.drawPlane < 0 || desc.drawPlane + CHudStationIcons::PLANE_OFFSET >= SPRITE_PLANE_COUNT))
    {
        problems.AddWarning(&node, "\"drawPlane\" %d puts the icons beside the planes; they go on the nearest",
                            static_cast<int>(desc.drawPlane));
        desc.drawPlane = desc.drawPlane < 0 ? 0 : SPRITE_PLANE_COUNT - 1 - CHudStationIcons::PLANE_OFFSET;
    }
    if (node.GetInt("startFrame", desc.startFrame) && desc.startFrame < 0)
    {
        problems.AddWarning(&node, "\"startFrame\" %d is below 0", static_cast<int>(desc.startFrame));
        desc.startFrame = 0;
    }
    for (int i = 0; i < CHudStationIcons::ICON_COUNT; ++i)
    {
        char key[16];
        std::snprintf(key, sizeof(key), "iconPos%d", i);
        CVector2D position;
        // A missing key leaves that icon's position at zero and its hasIconPos flag false.
        if (!node.GetVec2(key, position))
            continue;
        // A non-finite pair is rejected, so the icon keeps the zero position.
        if (!std::isfinite(position.x) || !std::isfinite(position.y))
        {
            problems.AddWarning(&node, "\"%s\" is not a pair of numbers", key);
            continue;
        }
        desc.iconPos[i] = position;
        desc.hasIconPos[i] = true;
    }
}

void CHudStationIcons::Load(const SHudStationIconsDesc& desc)
{
    // All six slots are reset, including those beyond the new count, so nothing stale survives a
    // reload with fewer frames.
    for (SIcon& icon : m_icons)
    {
        icon.sprite.Destroy();
        icon.position = CVector2D();
        icon.flashStamp = 0;
        icon.flashing = icon.shown = false;
    }
    m_ref.Release();
    if (desc.block)
        m_ref.Load(*desc.block, true);
    // A file of fewer frames has fewer icons; the rest stay away.
    m_count = m_ref.GetFrameCount() < ICON_COUNT ? m_ref.GetFrameCount() : ICON_COUNT;
    for (int i = 0; i < m_count; ++i)
    {
        SIcon& icon = m_icons[i];
        icon.sprite.Init(m_ref, desc.drawPlane + PLANE_OFFSET);
        // The sum is formed in 64 bits so a large startFrame plus i cannot wrap, and it is then
        // capped at UINT16_MAX.
        const int64_t frame = static_cast<int64_t>(desc.startFrame) + i;
        icon.sprite.SetFrame(static_cast<uint32_t>(frame > UINT16_MAX ? UINT16_MAX : frame));
        icon.sprite.Hide();
        icon.position = desc.iconPos[i];
    }
    // The shared blink phase starts counting from load.
    m_toggleStamp = GetAnimationTime();
}

void CHudStationIcons::Show(int index)
{
    // While the HUD is hidden, Show leaves both the flags and the sprites untouched.
    if (!GetHudContext().IsHudVisible())
        return;
    for (int i = 0; i < m_count; ++i)
        if (index == -1 || index == i)
        {
            m_icons[i].shown = true;
            m_icons[i].sprite.Show();
        }
}

void CHudStationIcons::Hide(int index)
{
    for (int i = 0; i < m_count; ++i)
        if (index == -1 || index == i)
        {
            // Hide does not clear the flashing flag; Update blinks only icons that are shown, so a
            // hidden flashing icon stays still.
            m_icons[i].shown = false;
            m_icons[i].sprite.Hide();
        }
}

void CHudStationIcons::SetFlashing(bool on, int index)
{
    if (!IsIcon(index))
        return;
    SIcon& icon = m_icons[index];
    if (!on)
    {
        // Turning flashing off leaves the sprite in whichever blink state it was in, until the
        // next phase tick sets it from the shown flag.
        icon.flashing = false;
        return;
    }
    // An icon that is already flashing keeps its stamp, so repeated calls do not restart the
    // blink.
    if (!icon.flashing)
    {
        icon.flashing = true;
        icon.flashStamp = GetAnimationTime();
    }
    // This marks the icon shown without the HUD-visibility check that Show makes, and it does not
    // show the sprite directly.
    icon.shown = true;
}

void CHudStationIcons::Update()
{
    const CHudContext& context = GetHudContext();
    float width = 0.0f, height = 0.0f;
    GetHudScreenSize(width, height);
    const CVector2D anchor(static_cast<float>(context.GetCameraX()) + width,
                           static_cast<float>(context.GetCameraY()) + height);
    const uint32_t now = GetAnimationTime();
    // Unsigned subtraction keeps the elapsed time right across a wrap of the animation clock.
    const bool phase = now - m_toggleStamp >= BLINK_MS;
    if (phase)
        m_toggleStamp = now;
    for (int i = 0; i < m_count; ++i)
    {
        SIcon& icon = m_icons[i];
        // Steady icons are re-synced to their shown flag only on a phase tick, which is what
        // restores an icon left half-blinked when flashing stopped.
        if (phase && !icon.flashing)
        {
            if (icon.shown)
                icon.sprite.Show();
            else
                icon.sprite.Hide();
        }
        icon.sprite.SetPosition(anchor + icon.position);
        // The comparison is strictly greater: with a stamp of 1000, the sprite toggles at now =
        // 1501, and 1501 becomes the new stamp.
        if (icon.shown && icon.flashing && now - icon.flashStamp > BLINK_MS)
        {
            if (icon.sprite.IsVisible())
                icon.sprite.Hide();
            else
                icon.sprite.Show();
            icon.flashStamp = now;
        }
    }
}

bool CHudStationIcons::IsShown(int index) const
{
    return IsIcon(index) && m_icons[index].shown;
}

bool CHudStationIcons::IsFlashing(int index) const
{
    return IsIcon(index) && m_icons[index].flashing;
}

const CAnimatedSprite* CHudStationIcons::GetIcon(int index) const
{
    return IsIcon(index) ? &m_icons[index].sprite : nullptr;
}
