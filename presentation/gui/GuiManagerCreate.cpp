// The create operations of the GUI manager: one per control class, each taking the
// lowest free handle for a control made from its description.

#include "presentation/gui/GuiManager.h"

#include "presentation/gui/GuiAlertBox.h"
#include "presentation/gui/GuiButton.h"
#include "presentation/gui/GuiEditBox.h"
#include "presentation/gui/GuiImage.h"
#include "presentation/gui/GuiListButton.h"
#include "presentation/gui/GuiStep.h"
#include "presentation/gui/GuiTextBox.h"
#include "presentation/gui/GuiTooltip.h"
#include "presentation/gui/GuiWindow3D.h"

#include <new>

namespace
{
// Uses nothrow new, so a failed allocation yields a null pointer instead of throwing; that pointer
// goes straight on to AddInitialisedControl.
template <typename TControl, typename TDesc>
CGuiControl* Make(const TDesc& desc)
{
    return new (std::nothrow) TControl(desc);
}
} // namespace

// Sets handle to -1 first, so every failure path leaves it at -1. The control is added first and
// then initialised. The handle is written only once both steps succeed.
bool CGuiManager::AddInitialisedControl(CGuiControl* control, int& handle)
{
    handle = -1;
    int made = -1;
    if (!AddControl(control, made))
        return false;
    if (!control->Initialise())
    {
        // The control is removed inside a CGuiStep scope, the same guard that DrawLayer, Update
        // and LoadLayout hold around their work.
        CGuiStep step(*this);
        RemoveControl(control);
        return false;
    }
    handle = made;
    return true;
}

// Each Create method pairs one description type with one control class, for example
// SGuiImageButtonDesc with CGuiImageButton. Their results and handle rules are those of
// AddInitialisedControl.
bool CGuiManager::CreateWindow3DControl(const SGuiWindowDesc& desc, int& handle)
{
    return AddInitialisedControl(Make<CGuiWindow3D>(desc), handle);
}

bool CGuiManager::CreateButton(const SGuiButtonDesc& desc, int& handle)
{
    return AddInitialisedControl(Make<CGuiButton>(desc), handle);
}

bool CGuiManager::CreateImageButton(const SGuiImageButtonDesc& desc, int& handle)
{
    return AddInitialisedControl(Make<CGuiImageButton>(desc), handle);
}

bool CGuiManager::CreateStaticImage(const SGuiStaticImageDesc& desc, int& handle)
{
    return AddInitialisedControl(Make<CGuiStaticImage>(desc), handle);
}

bool CGuiManager::CreateTextBox(const SGuiTextBoxDesc& desc, int& handle)
{
    return AddInitialisedControl(Make<CGuiTextBox>(desc), handle);
}

bool CGuiManager::CreateEditBox(const SGuiEditBoxDesc& desc, int& handle)
{
    return AddInitialisedControl(Make<CGuiEditBox>(desc), handle);
}

bool CGuiManager::CreateListButton(const SGuiListButtonDesc& desc, int& handle)
{
    return AddInitialisedControl(Make<CGuiListButton>(desc), handle);
}

bool CGuiManager::CreateStaticText(const SGuiStaticTextDesc& desc, int& handle)
{
    return AddInitialisedControl(Make<CGuiStaticText>(desc), handle);
}

bool CGuiManager::CreateTooltip(const SGuiTooltipDesc& desc, int& handle)
{
    return AddInitialisedControl(Make<CGuiTooltip>(desc), handle);
}

bool CGuiManager::CreateAlertBox(const SGuiAlertBoxDesc& desc, int& handle)
{
    return AddInitialisedControl(Make<CGuiAlertBox>(desc), handle);
}
