/*
 * Owns the GUI's control table, window layers, focus, fonts, default sounds and event routing.
 * AddControl puts a control in the lowest free slot and bumps that slot's generation.
 * RemoveControl clears the slot and detaches the control from its parent or layer. It then deletes
 * the control, or, while a step is in progress (m_stepDepth above zero), parks it in m_closed.
 * Operations that call into controls (closing, focusing, destroying all, shutdown) open a
 * CGuiStep, so a callback can remove any control, even the caller, without freeing memory still in
 * use. Default sounds keep their file names so they can be loaded again after an audio restart.
 */
#include "presentation/gui/GuiManager.h"

#include "core/Clock.h"
#include "core/Console.h"
#include "core/RealTimeClock.h"
#include "core/DataTree.h"
#include "platform/AudioSystem.h"
#include "platform/Renderer.h"
#include "presentation/gui/GuiControl.h"
#include "presentation/gui/GuiStep.h"
#include "presentation/gui/GuiWindow.h"

#include <algorithm>
#include <new>

// Set by the constructor and cleared by the destructor only if it still points at that manager.
CGuiManager* g_gui = nullptr;

namespace
{
int ClampLayer(int layer)
{
    // For example, -1 becomes 0 and 7 becomes 3.
    return std::clamp(layer, 0, CGuiManager::LAYER_COUNT - 1);
}
} // namespace

void PlayGuiSound(int sample)
{
    // A sample of -1 is what GetDefaultSound gives for a missing or failed sound, so such calls
    // play nothing.
    if (sample < 0 || !g_audio)
        return;
    // Receives the channel chosen for playback; it is not used afterwards.
    int channel = -1;
    g_audio->PlaySample(sample, 1, 0, 0.7f, 0.0f, false, false, nullptr, nullptr, channel);
}

// The clock defaults to real time in milliseconds and SetClock can replace it. m_restartAudio is
// recorded only when registration succeeds, so the destructor unregisters only what was
// registered.
CGuiManager::CGuiManager(CRenderer& renderer) : m_renderer(renderer), m_clock([] { return GetRealTimeClock().GetMs(); })
{
    g_gui = this;
    // Sound switched on later, or the audio system restarted: the default sounds and
    // the buttons' own look their samples up again.
    if (g_audio && g_audio->RegisterRestartCallback(&ResolveSoundsAfterRestart, this))
        m_restartAudio = g_audio;
}

void CGuiManager::ResolveSoundsAfterRestart(void* gui)
{
    // The restart callback carries a plain pointer; it is the manager passed at registration.
    static_cast<CGuiManager*>(gui)->ResolveSounds();
}

CGuiManager::~CGuiManager()
{
    // Whatever is left goes without callbacks into code that may be gone already.
    for (CGuiControl*& control : m_controls)
    {
        delete control;
        control = nullptr;
    }
    // Controls parked by a step that never finished are deleted here too.
    for (CGuiControl* control : m_closed)
        delete control;
    m_closed.clear();
    for (int i = 0; i < SOUND_COUNT; ++i)
        SetDefaultSound(EDefaultSound(i), nullptr);
    // If g_audio now points at a different audio system, the recorded one is not called.
    if (m_restartAudio && m_restartAudio == g_audio)
        m_restartAudio->UnregisterRestartCallback(&ResolveSoundsAfterRestart, this);
    // A manager made later keeps g_gui.
    if (g_gui == this)
        g_gui = nullptr;
}

// ---- fonts and sounds ---------------------------------------------------------

CFont* CGuiManager::GetFont(int index)
{
    // A slot whose font failed to load answers the same as an index outside 0..3.
    if (index < 0 || index >= FONT_COUNT || !m_fonts[index].IsLoaded())
        return nullptr;
    return &m_fonts[index];
}

CFont& CGuiManager::GetFontOrSystem(int index)
{
    CFont* font = GetFont(index);
    return font ? *font : m_systemFont;
}

void CGuiManager::SetDefaultSound(EDefaultSound which, const char* fileName)
{
    if (which < 0 || which >= SOUND_COUNT)
        return;
    // The previous sample is released before the slot is reused, so loading over a sound does not
    // hold both.
    if (m_defaultSounds[which] >= 0 && g_audio)
        g_audio->ReleaseSample(m_defaultSounds[which]);
    m_defaultSounds[which] = -1;
    // The name is kept even when loading fails, so ResolveSounds tries it again after a restart.
    m_defaultSoundNames[which] = fileName ? fileName : "";
    int index = -1;
    if (fileName && *fileName && g_audio && g_audio->LoadSample(fileName, index))
        m_defaultSounds[which] = index;
}

int CGuiManager::GetDefaultSound(EDefaultSound which) const
{
    return (which < 0 || which >= SOUND_COUNT) ? -1 : m_defaultSounds[which];
}

void CGuiManager::ResolveSounds()
{
    // The restarted audio system has no samples: look the names up again.
    for (int i = 0; i < SOUND_COUNT; ++i)
    {
        m_defaultSounds[i] = -1;
        int index = -1;
        if (!m_defaultSoundNames[i].empty() && g_audio && g_audio->LoadSample(m_defaultSoundNames[i].c_str(), index))
            m_defaultSounds[i] = index;
    }
    // Windows are skipped; every other control reloads its own samples.
    for (CGuiControl* control : m_controls)
        if (control && control->GetType() != GUI_TYPE_WINDOW)
            control->ResolveSounds();
}

// ---- events -------------------------------------------------------------------

void CGuiManager::RaiseEvent(int32_t owner, int32_t controlId, int32_t event, int32_t value)
{
    // With no callback installed, events are dropped.
    if (m_eventCallback)
        m_eventCallback(owner, controlId, event, value);
}

void CGuiManager::SetGameKeyboardFlag(bool enabled)
{
    if (m_keyboardHook)
        m_keyboardHook(enabled);
}

void CGuiManager::StampFrameTime()
{
    // Stamped once per frame so all repeat timing within that frame uses one value.
    m_frameTime = m_clock();
}

void CGuiManager::RestartActionRepeat(int action)
{
    // Uses the stamped frame time, so it must come after StampFrameTime in the frame.
    m_actionRepeat.Restart(action, m_frameTime);
}

// ---- the control table --------------------------------------------------------

CGuiControl* CGuiManager::GetControl(int handle) const
{
    return (handle < 0 || handle >= MAX_CONTROLS) ? nullptr : m_controls[handle];
}

CGuiWindow* CGuiManager::GetWindow(int handle) const
{
    CGuiControl* control = GetControl(handle);
    // The type is checked before the downcast, so non-window handles give null.
    return control && control->GetType() == GUI_TYPE_WINDOW ? static_cast<CGuiWindow*>(control) : nullptr;
}

bool CGuiManager::FindControlById(int controlId, int& handle) const
{
    for (int i = 0; i < MAX_CONTROLS; ++i)
        if (m_controls[i] && m_controls[i]->GetControlId() == controlId)
        {
            handle = i;
            return true;
        }
    return false;
}

int CGuiManager::FindControlNear(const CGuiControl& near, int controlId) const
{
    if (controlId < 0)
        return -1;
    // Example: id 5 at handle 3 (another window) and handle 9 (same top level as near) gives 9.
    // With no match under the same top level, the lowest match, 3, is returned.
    const CGuiControl* top = near.GetTopLevel();
    int first = -1;
    for (int i = 0; i < MAX_CONTROLS; ++i)
    {
        const CGuiControl* control = m_controls[i];
        if (!control || control->GetControlId() != controlId)
            continue;
        if (control->GetTopLevel() == top)
            return i;
        if (first < 0)
            first = i;
    }
    return first;
}

int CGuiManager::FindFreeHandle() const
{
    for (int i = 0; i < MAX_CONTROLS; ++i)
        if (!m_controls[i])
            return i;
    return -1;
}

bool CGuiManager::AddControl(CGuiControl* control, int& handle)
{
    handle = -1;
    if (!control)
        return false;
    int free = FindFreeHandle();
    if (free < 0)
    {
        // The control is deleted here, so a caller must not use its pointer after a false result.
        delete control;
        return false;
    }
    control->m_manager = this;
    control->m_handle = free;
    m_controls[free] = control;
    // Bumped on every reuse so a stale handle can be told from the slot's new occupant.
    ++m_generations[free];
    handle = free;
    return true;
}

bool CGuiManager::CreateWindowControl(const SGuiWindowDesc& desc, int& handle)
{
    handle = -1;
    // With nothrow, a failed allocation gives false instead of throwing.
    CGuiWindow* window = new (std::nothrow) CGuiWindow(desc);
    return window && AddControl(window, handle);
}

void CGuiManager::DestroyControl(int handle)
{
    CloseControl(handle);
}

void CGuiManager::CloseControl(int handle)
{
    if (CGuiControl* control = GetControl(handle))
    {
        // The step keeps the control from being deleted while its own Close is still running.
        CGuiStep step(*this);
        control->Close();
    }
}

void CGuiManager::RemoveControl(CGuiControl* control)
{
    // A control already removed, or not at its recorded handle, is left alone, so repeated removal
    // is harmless.
    if (!control || control->m_handle < 0 || GetControl(control->m_handle) != control)
        return;
    const int handle = control->m_handle;
    // The close callback runs while the control is still in the table, so the callback can still
    // look it up.
    if (control->GetType() == GUI_TYPE_WINDOW)
        static_cast<CGuiWindow*>(control)->RunCloseCallback();
    if (GetControl(handle) != control)
        return; // the callback removed it already
    if (CGuiWindow* parent = control->GetParent())
        parent->RemoveChild(control);
    else if (control->GetType() == GUI_TYPE_WINDOW)
        RemoveWindowFromLayer(handle);
    if (m_focus == handle)
        m_focus = -1;
    m_controls[handle] = nullptr;
    control->m_handle = -1;
    // Inside a step, deletion waits because the control may still be on the call stack.
    if (m_stepDepth > 0)
        m_closed.push_back(control);
    else
        delete control;
}

void CGuiManager::DeleteClosedControls()
{
    std::vector<CGuiControl*> closed;
    // Swapping first means destructors that remove more controls add to a fresh m_closed, not to
    // the vector being walked.
    closed.swap(m_closed);
    for (CGuiControl* control : closed)
        delete control;
}

void CGuiManager::DestroyAllControls()
{
    CGuiStep step(*this);
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < MAX_CONTROLS; ++i)
        {
            CGuiControl* control = m_controls[i];
            // Pass 0 removes everything that is not a window, and pass 1 removes the windows.
            if (control && (control->GetType() == GUI_TYPE_WINDOW) == (pass == 1))
                RemoveControl(control);
        }
    m_focus = -1;
}

// ---- layers -------------------------------------------------------------------

bool CGuiManager::AddWindowToLayer(int handle, int layer)
{
    CGuiWindow* window = GetWindow(handle);
    if (!window)
        return false;
    layer = ClampLayer(layer);
    // A child window becomes top-level before it joins a layer.
    if (window->GetParent())
        window->GetParent()->RemoveChild(window);
    window->SetParent(nullptr);
    if (window->GetLayer() >= 0)
        RemoveWindowFromLayer(handle);
    // Inserted at the front, so a newly added window is frontmost in its layer.
    m_layers[layer].insert(m_layers[layer].begin(), handle);
    window->SetLayer(layer);
    return true;
}

bool CGuiManager::RemoveWindowFromLayer(int handle)
{
    CGuiWindow* window = GetWindow(handle);
    if (!window || window->GetParent())
        return false;
    int layer = window->GetLayer();
    if (layer >= 0 && layer < LAYER_COUNT)
    {
        std::vector<int>& list = m_layers[layer];
        auto found = std::find(list.begin(), list.end(), handle);
        if (found != list.end())
        {
            list.erase(found);
            window->SetLayer(-1);
            return true;
        }
    }
    // The window is marked as on no layer even when its handle was not found in the list.
    window->SetLayer(-1);
    return false;
}

void CGuiManager::BringWindowToFront(int handle)
{
    CGuiWindow* window = GetWindow(handle);
    // A window that is not on any layer cannot be brought forward.
    if (!window || window->GetLayer() < 0)
        return;
    std::vector<int>& list = m_layers[window->GetLayer()];
    auto found = std::find(list.begin(), list.end(), handle);
    if (found == list.end())
        return;
    list.erase(found);
    list.insert(list.begin(), handle);
}

const std::vector<int>& CGuiManager::GetLayer(int layer) const
{
    return m_layers[ClampLayer(layer)];
}

// ---- focus --------------------------------------------------------------------

bool CGuiManager::FocusFirstInLayer(int layer)
{
    CGuiStep step(*this);
    // A copy, because TakeFocus may close windows and change the layer list while it is walked.
    std::vector<int> windows = m_layers[ClampLayer(layer)];
    for (int handle : windows)
    {
        CGuiControl* window = GetControl(handle);
        if (window && window->TakeFocus())
        {
            m_focus = handle;
            return true;
        }
    }
    return false;
}

bool CGuiManager::SetFocus(int handle)
{
    CGuiStep step(*this);
    // Every focused flag is cleared first, so at most the new target ends up flagged.
    for (CGuiControl* control : m_controls)
        if (control)
            control->ClearFocusedFlag();
    if (handle == -1)
    {
        m_focus = -1;
        for (int layer : {2, 1, 0})
            if (FocusFirstInLayer(layer))
                return true;
        return false;
    }
    CGuiControl* next = GetControl(handle);
    if (!next)
        return false;
    if (CGuiControl* old = GetControl(m_focus))
    {
        // Leaving an edit box hands the keyboard back to the game.
        if (old->GetType() == GUI_TYPE_EDIT_BOX)
            SetGameKeyboardFlag(true);
        old->SwitchTooltip(next);
    }
    else if (next->GetTooltipControlId() >= 0)
    {
        if (CGuiControl* tooltip = GetControl(FindControlNear(*next, next->GetTooltipControlId())))
            tooltip->ShowAsTooltip(true);
    }
    // The tooltips' calls may have closed the control.
    next = GetControl(handle);
    if (!next || !next->TakeFocus())
        return false;
    // The handle is recorded before OnFocusGained, so the control already counts as the focus
    // during that call.
    m_focus = handle;
    next->OnFocusGained();
    return true;
}

int CGuiManager::FindNavigationTarget(const CGuiControl& from, int targetId, int action) const
{
    std::vector<int> visited;
    // Example: id 4 names a disabled control whose link for the action is 7, which is enabled, so
    // 7's handle is returned. The visited list stops a loop such as 4 to 7 to 4 made only of
    // disabled controls.
    int id = targetId;
    while (id >= 0)
    {
        int handle = FindControlNear(from, id);
        CGuiControl* control = GetControl(handle);
        if (!control)
            return -1;
        if (control->IsEnabled())
            return handle;
        if (std::find(visited.begin(), visited.end(), handle) != visited.end())
            return -1;
        visited.push_back(handle);
        id = control->GetLink(action);
    }
    return -1;
}

// ---- pointer and shutdown -----------------------------------------------------

void CGuiManager::GetMousePosition(int& x, int& y) const
{
    x = m_pointer.x;
    y = m_pointer.y;
}

int CGuiManager::ShowMouseCursor(bool show)
{
    // Hiding at 0 stays at 0, so a single show makes the cursor visible again.
    m_cursorShowCount = std::max(0, m_cursorShowCount + (show ? 1 : -1));
    return m_cursorShowCount;
}

void CGuiManager::Shutdown()
{
    CGuiStep step(*this);
    if (m_pointerConstrained)
    {
        // With the variable cleared, applying the setting releases the pointer from the window.
        m_constrainMouse = nullptr;
        ApplyConstrainMouse();
    }
    for (int layer = 0; layer < LAYER_COUNT; ++layer)
    {
        // A copy, because closing windows removes their handles from the layer lists.
        std::vector<int> windows = m_layers[layer];
        for (int handle : windows)
            CloseControl(handle);
    }
    if (m_skin.texture >= 0)
        m_renderer.ReleaseTexture(m_skin.texture);
    // -1 marks no skin texture, so a second Shutdown releases nothing.
    m_skin.texture = -1;
}
