/*
 * Most operations here are defaults that take nothing, draw nothing and refuse the focus. The
 * shared parts are the focus release on hiding or disabling, tooltip switching, link navigation,
 * events through the manager, and the step from a child's relative rectangle to GUI coordinates.
 * Navigate ties them together: it resolves a link through the manager, switches tooltips, hands
 * the focus over and plays the navigate sound.
 */
#include "presentation/gui/GuiControl.h"

#include "presentation/gui/GuiManager.h"
#include "presentation/gui/GuiWindow.h"

bool CGuiControl::Initialise()
{
    return true;
}

void CGuiControl::Close()
{
    // Without a manager the control was never taken, so there is no table to leave.
    if (m_manager)
        m_manager->RemoveControl(this);
}

bool CGuiControl::PointerPress(const SGuiPoint&)
{
    return false;
}

bool CGuiControl::PointerClick(const SGuiPoint&)
{
    return false;
}

void CGuiControl::PointerMove(const SGuiPoint&)
{
}

bool CGuiControl::Draw(float)
{
    return true;
}

void CGuiControl::MoveTo(const SGuiPoint& position)
{
    m_rect.x = position.x;
    m_rect.y = position.y;
}

bool CGuiControl::IsBusy() const
{
    return false;
}

bool CGuiControl::RepeatsAction(int) const
{
    return false;
}

void CGuiControl::CharInput(uint32_t)
{
}

void CGuiControl::Action(int)
{
}

bool CGuiControl::TakeFocus()
{
    // Refusing keeps a plain control out of focus moves.
    return false;
}

bool CGuiControl::AcceptHoverFocus()
{
    return false;
}

void CGuiControl::LoseFocus()
{
    m_focused = false;
}

bool CGuiControl::HitTest(const SGuiPoint& point) const
{
    return m_visible && GetScreenRect().Contains(point);
}

void CGuiControl::RefreshStrings()
{
}

void CGuiControl::OnFocusGained()
{
}

void CGuiControl::RemoveChild(CGuiControl*)
{
}

void CGuiControl::SetVisible(bool visible)
{
    m_visible = visible;
    // The handle check stops a control the manager never took (handle -1) from matching a focus of
    // -1.
    if (!visible && m_manager && m_manager->GetFocusHandle() == m_handle && m_handle >= 0)
        m_manager->SetFocus(-1);
}

void CGuiControl::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled && m_manager && m_manager->GetFocusHandle() == m_handle && m_handle >= 0)
        m_manager->SetFocus(-1);
}

bool CGuiControl::FocusChildAt(const SGuiPoint&)
{
    return false;
}

void CGuiControl::ShowAsTooltip(bool show)
{
    SetVisible(show);
}

void CGuiControl::ResolveSounds()
{
}

void CGuiControl::SwitchTooltip(CGuiControl* newControl)
{
    if (!m_manager)
        return;
    // Each tooltip is found by its control id through the manager, searching from the control that
    // names it.
    int mine = m_tooltipControlId >= 0 ? m_manager->FindControlNear(*this, m_tooltipControlId) : -1;
    int theirs = -1;
    if (newControl && newControl->m_tooltipControlId >= 0)
        theirs = m_manager->FindControlNear(*newControl, newControl->m_tooltipControlId);
    // When both controls name the same tooltip it is not hidden, only shown again.
    if (mine >= 0 && mine != theirs)
        if (CGuiControl* tooltip = m_manager->GetControl(mine))
            tooltip->ShowAsTooltip(false);
    if (theirs >= 0)
        if (CGuiControl* tooltip = m_manager->GetControl(theirs))
            tooltip->ShowAsTooltip(true);
}

int CGuiControl::GetLink(int action) const
{
    switch (action)
    {
    case GUI_ACTION_UP:
        return m_upId;
    case GUI_ACTION_DOWN:
        return m_downId;
    case GUI_ACTION_LEFT:
        return m_leftId;
    case GUI_ACTION_RIGHT:
        return m_rightId;
    default:
        return -1;
    }
}

void CGuiControl::SetLinks(int up, int down, int left, int right)
{
    m_upId = up;
    m_downId = down;
    m_leftId = left;
    m_rightId = right;
}

void CGuiControl::SetFromDesc(const SGuiControlDesc& desc)
{
    m_rect = SGuiRect{desc.x, desc.y, desc.w, desc.h};
    m_controlId = desc.controlId;
    m_tooltipControlId = desc.tooltipControlId;
    SetLinks(desc.upId, desc.downId, desc.leftId, desc.rightId);
    m_owner = desc.owner;
}

bool CGuiControl::Navigate(int action)
{
    if (!m_manager)
        return false;
    // The manager gives a handle; GetControl gives null when none results, and then the focus
    // stays where it is.
    int target = m_manager->FindNavigationTarget(*this, GetLink(action), action);
    CGuiControl* control = m_manager->GetControl(target);
    if (!control)
        return false;
    CGuiManager* manager = m_manager; // this control may be gone after the calls below
    SwitchTooltip(control);
    manager->SetFocus(target);
    PlayGuiSound(manager->GetDefaultSound(CGuiManager::SOUND_NAVIGATE));
    return true;
}

void CGuiControl::RaiseEvent(int event, int value) const
{
    if (m_manager)
        m_manager->RaiseEvent(m_owner, m_controlId, event, value);
}

SGuiRect CGuiControl::GetScreenRect() const
{
    // A child at (10, 20) in a window whose inner rectangle starts at (100, 50) lands at (110,
    // 70); only the direct parent's inner rectangle is added.
    SGuiRect rect = m_rect;
    if (m_parent)
    {
        SGuiRect inner = m_parent->GetInnerRect();
        rect.x += inner.x;
        rect.y += inner.y;
    }
    return rect;
}

const CGuiControl* CGuiControl::GetTopLevel() const
{
    const CGuiControl* control = this;
    // Walks up the parent pointers until one has none.
    while (control->m_parent)
        control = control->m_parent;
    return control;
}
