/*
 * Builds and runs a framed window control. The constructor copies a description, and the children
 * are kept in an ordered list that the drawing, pointer and focus walks go through. Closing tears
 * the whole tree down through the manager. The pointer, close and draw walks loop over a copy of
 * the child list, because callbacks and removals run during them. GetInnerRect and DrawFrame read
 * border and caption sizes from the manager's skin; GetInnerRect falls back to the plain screen
 * rectangle while no manager is set.
 */
#include "presentation/gui/GuiWindow.h"

#include "platform/Renderer.h"
#include "presentation/gui/GuiManager.h"

CGuiWindow::CGuiWindow(const SGuiWindowDesc& desc)
{
    m_rect = SGuiRect{desc.x, desc.y, desc.w, desc.h};
    m_bordered = desc.bordered;
    m_captioned = desc.captioned;
    m_clearArea = desc.clearArea;
    m_closeBox = desc.closeBox;
    m_alphaTest = desc.alphaTest;
    m_alphaBlend = desc.alphaBlend;
    m_dummy = desc.dummy;
    // Frame sets outside 0-3 fall back to set 0, as in GetWindowFramePieces, so piece indices
    // computed as m_frameIndex * GUI_FRAME_PIECES stay within the four window frame sets.
    m_frameIndex = (desc.frameIndex < 0 || desc.frameIndex > 3) ? 0 : desc.frameIndex;
    if (desc.caption)
        m_caption = desc.caption;
    m_owner = desc.owner;
    m_closeCallback = desc.closeCallback;
    m_drawCallback = desc.drawCallback;
    m_callbackUser = desc.callbackUser;
}

CGuiWindow::~CGuiWindow() = default;

void CGuiWindow::AddChild(CGuiControl* child)
{
    // A null child or the window itself is ignored, so a window never becomes its own child.
    if (!child || child == this)
        return;
    child->SetParent(this);
    m_children.push_back(child);
}

void CGuiWindow::RemoveChild(CGuiControl* child)
{
    // Only the first match is removed, so a control added twice keeps its second entry.
    for (auto it = m_children.begin(); it != m_children.end(); ++it)
        if (*it == child)
        {
            m_children.erase(it);
            return;
        }
}

void CGuiWindow::SetCharCallback(GuiWindowCharCallback callback, void* user)
{
    m_charCallback = callback;
    m_charUser = user;
}

SGuiRect CGuiWindow::GetInnerRect() const
{
    // Example: screen rect (10,20,100,80), border 4x4 and caption 12. Bordered gives
    // (14,24,92,72); captioned then gives (14,36,92,60); an attached header lowers it to
    // (14,52,92,44). Sizes go negative when the window is smaller than its decorations.
    SGuiRect inner = GetScreenRect();
    if (!m_manager)
        return inner;
    const SGuiSkin& skin = m_manager->GetSkin();
    if (m_bordered)
    {
        inner.x += skin.windowBorderWidth;
        inner.y += skin.windowBorderHeight;
        inner.w -= 2 * skin.windowBorderWidth;
        inner.h -= 2 * skin.windowBorderHeight;
    }
    if (m_captioned)
    {
        inner.y += skin.windowCaptionHeight;
        inner.h -= skin.windowCaptionHeight;
    }
    // The header counts only while its handle still resolves to a control in the manager.
    if (m_headerHandle >= 0 && m_manager->GetControl(m_headerHandle))
    {
        inner.y += HEADER_HEIGHT;
        inner.h -= HEADER_HEIGHT;
    }
    return inner;
}

void CGuiWindow::RunCloseCallback()
{
    // The flag makes the callback run at most once, whether it is reached through Close or called
    // directly.
    if (m_closeCallbackRun)
        return;
    m_closeCallbackRun = true;
    if (m_closeCallback)
        m_closeCallback(*this, m_callbackUser);
}

void CGuiWindow::Close()
{
    // Re-entry guard: a close callback or child that closes this window again returns here at
    // once.
    if (m_closing)
        return;
    m_closing = true;
    RunCloseCallback();
    // Children that are not windows leave the table at once; child windows close
    // their own children first.
    std::vector<CGuiControl*> children = m_children;
    // Walks a copy, since closing or removing a child can change m_children while the loop runs.
    for (CGuiControl* child : children)
    {
        if (child->GetType() == GUI_TYPE_WINDOW)
            child->Close();
        else if (m_manager)
            m_manager->RemoveControl(child);
    }
    m_children.clear();
    m_caption.clear();
    // The window leaves the manager last, after all its children are gone.
    if (m_manager)
        m_manager->RemoveControl(this);
}

bool CGuiWindow::PointerPress(const SGuiPoint& point)
{
    // A press inside the window is consumed even if no child takes it. Children are offered it in
    // list order until one returns true.
    if (!HitTest(point))
        return false;
    std::vector<CGuiControl*> children = m_children;
    for (CGuiControl* child : children)
        if (child->PointerPress(point))
            break;
    return true;
}

bool CGuiWindow::PointerClick(const SGuiPoint& point)
{
    if (!m_visible)
        return false;
    std::vector<CGuiControl*> children = m_children;
    // Children get the click first; the walk stops only at a hit child that handles it.
    for (CGuiControl* child : children)
        if (child->HitTest(point) && child->PointerClick(point))
            return true;
    if (m_closeBox && m_manager)
    {
        const SGuiSkin& skin = m_manager->GetSkin();
        SGuiRect screen = GetScreenRect();
        // The close box sits against the right border. With x 10, w 100, border 4 and box width
        // 10, it starts at 10+100-4-10-1 = 95 and covers x 95 to 104.
        SGuiRect box{screen.x + screen.w - skin.windowBorderWidth - skin.closeBoxWidth - 1, screen.y + 3,
                     skin.closeBoxWidth, skin.closeBoxHeight};
        if (box.Contains(point))
        {
            Close();
            return true;
        }
    }
    return false;
}

void CGuiWindow::PointerMove(const SGuiPoint& point)
{
    std::vector<CGuiControl*> children = m_children;
    for (CGuiControl* child : children)
        child->PointerMove(point);
}

bool CGuiWindow::FocusChildAt(const SGuiPoint& point)
{
    if (!HitTest(point) || !m_manager)
        return false;
    std::vector<CGuiControl*> children = m_children;
    for (CGuiControl* child : children)
        if (child->HitTest(point) && child->AcceptHoverFocus())
        {
            m_manager->SetFocus(child->GetHandle());
            return true;
        }
    return false;
}

void CGuiWindow::CharInput(uint32_t code)
{
    if (!m_visible)
        return;
    // Manager and handle are copied before the callback, so the check afterwards reads nothing
    // from the window's members. The event is raised only if the handle still maps to this window.
    CGuiManager* manager = m_manager;
    int handle = m_handle;
    if (m_charCallback)
        m_charCallback(*this, m_charUser, code);
    // The callback may have closed the window.
    if (manager && manager->GetControl(handle) == this)
        RaiseEvent(GUI_EVENT_ACTION, int(code));
}

bool CGuiWindow::TakeFocus()
{
    // A hidden window refuses focus and reports false.
    if (!m_visible)
        return false;
    m_focused = true;
    return true;
}

void CGuiWindow::SetVisible(bool visible)
{
    // Hiding takes the focus from any child holding it, whether by its own flag or by the
    // manager's focus handle, and sets the manager's focus to -1. Each child's tooltip control,
    // looked up by its id from the child, is hidden as well.
    if (!visible && m_manager)
    {
        for (CGuiControl* child : m_children)
        {
            if (child->IsFocused() || m_manager->GetFocusHandle() == child->GetHandle())
            {
                child->LoseFocus();
                m_manager->SetFocus(-1);
            }
            if (child->GetTooltipControlId() >= 0)
                if (CGuiControl* tooltip =
                        m_manager->GetControl(m_manager->FindControlNear(*child, child->GetTooltipControlId())))
                    tooltip->ShowAsTooltip(false);
        }
    }
    CGuiControl::SetVisible(visible);
}

void CGuiWindow::RefreshStrings()
{
    for (CGuiControl* child : m_children)
        child->RefreshStrings();
}

void CGuiWindow::ResolveSounds()
{
    for (CGuiControl* child : m_children)
        child->ResolveSounds();
}

void CGuiWindow::DrawFrame(const SGuiRect& rect, float z)
{
    // Needs m_manager; Draw returns before calling this when there is none.
    const SGuiSkin& skin = m_manager->GetSkin();
    const SGuiFramePieces pieces = GetWindowFramePieces(m_frameIndex);
    const uint32_t white = 0xFFFFFFFF;
    const int bw = skin.windowBorderWidth, bh = skin.windowBorderHeight;
    // The background fills the whole rect, or only the area inside the border when the window is
    // bordered.
    if (m_clearArea)
    {
        SGuiRect area = rect;
        if (m_bordered)
            area = SGuiRect{rect.x + bw, rect.y + bh, rect.w - 2 * bw, rect.h - 2 * bh};
        m_manager->DrawSkinPiece(area, pieces.background, white, z, m_alphaBlend, m_alphaTest);
    }
    if (!m_bordered)
        return;
    m_manager->DrawFrame(rect, pieces, bw, bh, white, z, false, m_alphaBlend, m_alphaTest);
    if (m_captioned)
    {
        // The caption bar sits just inside the top border at full inner width. Its text starts one
        // pixel in from the bar's corner.
        SGuiRect bar{rect.x + bw, rect.y + bh, rect.w - 2 * bw, skin.windowCaptionHeight};
        m_manager->DrawSkinPiece(bar, m_frameIndex * GUI_FRAME_PIECES + GUI_FRAME_CAPTION, white, z, m_alphaBlend,
                                 m_alphaTest);
        m_manager->GetSystemFont().DrawDataText(float(rect.x + bw + 1), float(rect.y + bh + 1), z, m_caption.c_str(),
                                                white);
    }
    if (m_closeBox)
    {
        SGuiRect box{rect.x + rect.w - bw - skin.closeBoxWidth - 1, rect.y + 4, skin.closeBoxWidth,
                     skin.closeBoxHeight};
        m_manager->DrawSkinPiece(box, m_frameIndex * GUI_FRAME_PIECES + GUI_FRAME_CLOSEBOX, white, z, m_alphaBlend,
                                 m_alphaTest);
    }
}

bool CGuiWindow::Draw(float z)
{
    if (!m_visible || !m_manager)
        return true;
    // A top-level window placed beyond the back buffer comes back to its left or top edge.
    if (!m_parent)
    {
        const SDisplaySettings& display = m_manager->GetRenderer().GetSettings();
        // Only positions past the edge are reset: with a display width of 800, x 900 becomes 0
        // while x 800 stays.
        if (m_rect.x > display.width)
            m_rect.x = 0;
        if (m_rect.y > display.height)
            m_rect.y = 0;
    }
    // Draw order is frame, draw callback, header, then children in list order.
    DrawFrame(GetScreenRect(), z);
    if (m_drawCallback)
        m_drawCallback(*this, z, m_callbackUser);
    if (CGuiControl* header = m_manager->GetControl(m_headerHandle))
        header->Draw(z);
    std::vector<CGuiControl*> children = m_children;
    for (CGuiControl* child : children)
        child->Draw(z);
    return true;
}
