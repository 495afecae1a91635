// Building the windows and controls of a layout file.

#include "presentation/gui/GuiManager.h"

#include "core/Console.h"
#include "core/DefinitionProblems.h"
#include "core/StringTable.h"
#include "presentation/gui/GuiLayoutFile.h"
#include "presentation/gui/GuiStep.h"
#include "presentation/gui/GuiWindow.h"

namespace
{
// These overloads map each description type to its Create method, so the std::visit in
// BuildLayoutWindow dispatches by overload resolution.
bool Create(CGuiManager& gui, const SGuiButtonDesc& desc, int& handle)
{
    return gui.CreateButton(desc, handle);
}
bool Create(CGuiManager& gui, const SGuiImageButtonDesc& desc, int& handle)
{
    return gui.CreateImageButton(desc, handle);
}
bool Create(CGuiManager& gui, const SGuiStaticImageDesc& desc, int& handle)
{
    return gui.CreateStaticImage(desc, handle);
}
bool Create(CGuiManager& gui, const SGuiTextBoxDesc& desc, int& handle)
{
    return gui.CreateTextBox(desc, handle);
}
bool Create(CGuiManager& gui, const SGuiEditBoxDesc& desc, int& handle)
{
    return gui.CreateEditBox(desc, handle);
}
bool Create(CGuiManager& gui, const SGuiListButtonDesc& desc, int& handle)
{
    return gui.CreateListButton(desc, handle);
}
bool Create(CGuiManager& gui, const SGuiStaticTextDesc& desc, int& handle)
{
    return gui.CreateStaticText(desc, handle);
}
bool Create(CGuiManager& gui, const SGuiTooltipDesc& desc, int& handle)
{
    return gui.CreateTooltip(desc, handle);
}
bool Create(CGuiManager& gui, const SGuiAlertBoxDesc& desc, int& handle)
{
    return gui.CreateAlertBox(desc, handle);
}

// A control of a layout, carrying the layout's owner in its events.
template <typename TDesc>
bool CreateOwned(CGuiManager& gui, TDesc desc, int32_t owner, int& handle)
{
    // The description is taken by value, so setting owner leaves the layout's own description
    // unchanged.
    desc.owner = owner;
    return Create(gui, desc, handle);
}

// Windows inside windows are built on their own.
bool CreateOwned(CGuiManager&, const SGuiLayoutWindow&, int32_t, int&)
{
    // This overload only lets the visit lambda compile for every alternative. BuildLayoutWindow
    // catches window entries with get_if first, so it is never chosen there.
    return false;
}
} // namespace

// Copies the layout's fields into a window description and creates a 3D or plain window. A
// top-level window goes into its layer; a nested one becomes a child of parent, which must be
// non-null in that case. It returns false only when the window itself cannot be made. Failed
// children are skipped. handles receives each window before its children, in depth-first order.
bool CGuiManager::BuildLayoutWindow(const SGuiLayoutWindow& layout, bool topLevel, int32_t owner, CGuiWindow* parent,
                                    std::vector<int>* handles)
{
    SGuiWindowDesc desc;
    desc.x = layout.x;
    desc.y = layout.y;
    desc.w = layout.w;
    desc.h = layout.h;
    desc.bordered = layout.bordered;
    desc.captioned = layout.captioned;
    desc.clearArea = layout.clearArea;
    desc.closeBox = layout.closeBox;
    desc.alphaTest = layout.alphaTest;
    desc.alphaBlend = layout.alphaBlend;
    desc.dummy = layout.dummy;
    // caption points into layout.caption, so it stays valid only while layout lives; that covers
    // the create call.
    desc.caption = layout.caption.c_str();
    desc.frameIndex = layout.frameIndex;
    desc.owner = owner;
    int handle = -1;
    if (!(layout.window3d ? CreateWindow3DControl(desc, handle) : CreateWindowControl(desc, handle)))
        return false;
    CGuiWindow* window = GetWindow(handle);
    window->SetControlId(layout.controlId);
    if (handles)
        handles->push_back(handle);
    if (topLevel)
    {
        // Top-level windows wait hidden for the screen that loaded them.
        window->SetVisible(false);
        AddWindowToLayer(handle, layout.layer);
    }
    else
        parent->AddChild(window);

    for (const SGuiLayoutControl& control : layout.children)
    {
        if (const SGuiLayoutWindow* inner = std::get_if<SGuiLayoutWindow>(&control.desc))
        {
            // A failed nested window is skipped along with all its children, and this window still
            // counts as built.
            BuildLayoutWindow(*inner, false, owner, window, handles);
            continue;
        }
        int made = -1;
        const bool created = std::visit(
            [&](const auto& controlDesc) { return CreateOwned(*this, controlDesc, owner, made); }, control.desc);
        if (!created)
            continue;
        CGuiControl* child = GetControl(made);
        window->AddChild(child);
        // Tooltips and alert boxes wait hidden until they are shown.
        const int type = child->GetType();
        // Visibility is set after AddChild, so it is the last state the child receives while
        // loading.
        child->SetVisible(type != GUI_TYPE_TOOLTIP && type != GUI_TYPE_ALERT_BOX);
        if (handles)
            handles->push_back(made);
    }
    return true;
}

// On a failure, only a general message is logged and the problems gathered are not printed. Once
// the file is read, it returns true even if some top-level windows fail to build. A null file name
// is printed as empty.
bool CGuiManager::LoadLayout(const char* file, int32_t owner, std::vector<int>* handles)
{
    SGuiLayout layout;
    CDefinitionProblems problems;
    if (!LoadGuiLayoutFile(file, g_stringTable, layout, problems))
    {
        if (g_console)
            g_console->Printf("Failed to load layout %s", file ? file : "");
        return false;
    }
    CGuiStep step(*this);
    for (const SGuiLayoutWindow& window : layout.windows)
        BuildLayoutWindow(window, true, owner, nullptr, handles);
    return true;
}

// A linear scan in handles order, which returns the first match when ids repeat. Handles whose
// control no longer exists are skipped. Returns -1 when nothing matches.
int CGuiManager::FindControlInLayout(const std::vector<int>& handles, int controlId) const
{
    for (int handle : handles)
        if (const CGuiControl* control = GetControl(handle))
            if (control->GetControlId() == controlId)
                return handle;
    return -1;
}
