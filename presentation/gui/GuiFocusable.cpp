/*
 * Grants the focus only while the control is visible and enabled. Hover acceptance also needs a
 * manager, and it plays the navigate sound only when the control lacks the focus, without setting
 * the focus itself.
 */
#include "presentation/gui/GuiFocusable.h"

#include "presentation/gui/GuiManager.h"

bool CGuiFocusable::TakeFocus()
{
    if (!m_visible || !m_enabled)
        return false;
    m_focused = true;
    return true;
}

bool CGuiFocusable::AcceptHoverFocus()
{
    if (!m_visible || !m_enabled || !m_manager)
        return false;
    if (!m_focused)
        PlayGuiSound(m_manager->GetDefaultSound(CGuiManager::SOUND_NAVIGATE));
    return true;
}
