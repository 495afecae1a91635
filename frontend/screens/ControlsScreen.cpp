/*
 * Runs the controls screen, where each action row shows its keyboard key and joystick binding and
 * can be rebound by capture. Activating a row starts a capture: the rows are disabled and the
 * options switch to capturing. Update then polls for a key, or failing that a joystick button or
 * pushed axis, and swaps the first one found into the row. EndCapture then applies the key map and
 * restores the rows. Joystick choice, dead zone and rescans all edit the same key map held by the
 * options, which Hide saves.
 */
#include "frontend/screens/ControlsScreen.h"

#include "core/DataTree.h"
#include "core/WString.h"
#include "core/WideFormat.h"
#include "frontend/flow/GameFlow.h"
#include "frontend/options/KeyMap.h"
#include "frontend/options/Options.h"
#include "platform/CoreInput.h"
#include "platform/input/DikCodes.h"
#include "presentation/gui/GuiListButton.h"
#include "presentation/gui/GuiManager.h"
#include "world/session/Controls.h"

#include <cstdlib>

namespace
{
constexpr int MAX_BUTTONS = 16;
constexpr int MAX_AXIS_PAIRS = 4;
// The dead zone steps in 5% of an axis's half range.
constexpr int DEAD_ZONE_PERCENT = 5;
// The prompt line's texts: the row's name and its key; the refused key and, for the
// select key, the row that holds it.
constexpr const char16_t* TEXT_WAITING = u"Controls_Waiting";
constexpr const char16_t* TEXT_WAITING_JOYSTICK = u"Controls_WaitingJoystick";
constexpr const char16_t* TEXT_CONFIRM_KEPT = u"Controls_ConfirmKept";
constexpr const char16_t* TEXT_SELECT_KEPT = u"Controls_SelectKept";

// Whether an axis lies beyond the dead zone around the centre of its range; which way.
bool IsAxisPushed(int32_t position, int32_t min, int32_t max, int32_t step, bool& positive)
{
    // The int64 math keeps min+max and half*step from overflowing int32. The zone is step × 5% of
    // the half range. For example, a range of 0 to 65535 gives centre 32767 and half 32767, so
    // step 2 gives a zone of 3276, and a position of 36100 (offset 3333) counts as pushed
    // positive. At step 0, any position off the centre counts.
    const int64_t centre = (static_cast<int64_t>(min) + max) / 2;
    const int64_t half = (static_cast<int64_t>(max) - min) / 2;
    const int64_t zone = half * step * DEAD_ZONE_PERCENT / 100;
    const int64_t offset = position - centre;
    if (std::llabs(offset) <= zone)
        return false;
    positive = offset > 0;
    return true;
}
} // namespace

CControlsScreen::CControlsScreen(CGameFlow& flow) : CFrontEndScreen(flow, SCREEN_CONTROLS, LAYOUT)
{
}

COptions& CControlsScreen::GetOptions() const
{
    return m_flow.GetOptions();
}

int CControlsScreen::GetRowOfButton(int32_t controlId)
{
    // Each row takes three consecutive ids from FIRST_ROW: the button, its key text and its
    // binding text. Ids between buttons or past the last row give -1.
    const int offset = controlId - FIRST_ROW;
    if (offset < 0 || offset % 3 != 0 || offset / 3 >= ROWS)
        return -1;
    return offset / 3;
}

std::u16string CControlsScreen::DescribeKey(int32_t code)
{
    // A key's own name comes first; codes 1 to 255 without one fall back to their DIK name, and
    // anything else shows "?".
    const char* name = GetKeyName(code);
    if (!name && code > 0 && code < 256)
        name = GetDikName(static_cast<uint8_t>(code));
    return name ? WidenToU16(name) : u"?";
}

std::u16string CControlsScreen::DescribeBinding(const SJoystickBinding& binding)
{
    CWString text;
    if (binding.isButton)
    {
        FormatWide(text, u"B%i", static_cast<int>(binding.number));
        return text.GetText();
    }
    // Picks one of four direction texts from which axis of the pair and which way it is pushed.
    const uint32_t direction = binding.firstAxis ? (binding.positive ? TEXT_FIRST_POSITIVE : TEXT_FIRST_NEGATIVE)
                                                 : (binding.positive ? TEXT_SECOND_POSITIVE : TEXT_SECOND_NEGATIVE);
    const std::u16string directionText = LookUpText(direction);
    FormatWide(text, LookUpText(TEXT_AXIS).c_str(), static_cast<int>(binding.number), directionText.c_str());
    return text.GetText();
}

void CControlsScreen::Show()
{
    ShowPage();
    // Clears any capture or held Escape state left from the last visit.
    m_captureRow = -1;
    m_escapeHeld = false;
    GetOptions().SetCapturing(false);
    GetOptions().ReadSettings();
    FillJoystickList();
    if (CGuiListButton* list = m_page.FindList(DEAD_ZONE_LIST))
    {
        list->ClearOptions();
        // Adds one entry per dead-zone step, labelled 0%, 5%, 10% and so on up to
        // MAX_DEAD_ZONE_STEP × 5, so a list index equals the stored step.
        for (int step = 0; step <= SKeyMap::MAX_DEAD_ZONE_STEP; ++step)
        {
            CWString text;
            FormatWide(text, u"%i%%", step * DEAD_ZONE_PERCENT);
            list->AddOptionWide(text.GetText());
        }
        list->SetSelection(GetOptions().GetKeyMap().deadZoneStep);
    }
    m_page.SetEnabled(RESCAN, true);
    m_rescanPaused = false;
    RefreshRows();
    m_page.Focus(FIRST_ROW);
    ArmInputGate();
}

// Leaving the screen, however it is left, keeps the key map on disk.
void CControlsScreen::Hide()
{
    // Ends an open capture so the key map is applied and the rows are enabled again before the map
    // is saved.
    if (m_captureRow >= 0)
        EndCapture();
    m_escapeHeld = false;
    GetOptions().SetCapturing(false);
    CFrontEndScreen::Hide();
    GetOptions().SaveKeyMap();
}

void CControlsScreen::FillJoystickList()
{
    CGuiListButton* list = m_page.FindList(JOYSTICK_LIST);
    if (!list)
        return;
    list->ClearOptions();
    // Entry 0 means no joystick, so joystick n is list entry n + 1.
    list->AddOptionById(TEXT_NO_JOYSTICK);
    const int count = g_input ? g_input->GetJoystickCount() : 0;
    for (int n = 0; n < count; ++n)
    {
        CWString name;
        // If any name cannot be read, the whole list becomes a single none-found entry.
        if (!g_input->GetJoystickName(n, &name))
        {
            list->ClearOptions();
            list->AddOptionById(TEXT_NONE_FOUND);
            return;
        }
        list->AddOptionWide(name.GetText());
    }
    const int32_t joystick = GetOptions().GetKeyMap().joystick;
    // A stored joystick outside the current count selects entry 0.
    list->SetSelection(joystick >= 0 && joystick < count ? joystick + 1 : 0);
}

void CControlsScreen::RefreshRows()
{
    const SKeyMap& map = GetOptions().GetKeyMap();
    const bool hasJoystick = map.joystick != SKeyMap::NO_JOYSTICK;
    for (int row = 0; row < ROWS; ++row)
    {
        const int button = FIRST_ROW + 3 * row;
        m_page.SetText(button + 1, DescribeKey(map.keys[row]));
        // Without a joystick, every binding column shows "?".
        m_page.SetText(button + 2, hasJoystick ? DescribeBinding(map.bindings[row]) : u"?");
    }
}

void CControlsScreen::SetRowsEnabled(bool enabled)
{
    for (int row = 0; row < ROWS; ++row)
        m_page.SetEnabled(FIRST_ROW + 3 * row, enabled);
}

void CControlsScreen::StartCapture(int row)
{
    m_captureRow = row;
    m_captureWait = CAPTURE_WAIT_FRAMES;
    // Starting at -1 makes the first poll record any refused key silently. After that, only a
    // change to a new refused key shows the refusal line.
    m_lastRefused = -1;
    GetOptions().SetCapturing(true);
    if (g_gui)
        g_gui->SetFocus(-1);
    SetRowsEnabled(false);
    ShowPrompt(row);
}

void CControlsScreen::ShowPrompt(int row)
{
    const bool joystick = GetOptions().GetKeyMap().joystick != SKeyMap::NO_JOYSTICK;
    const std::u16string format = LookUpKeyedText(joystick ? TEXT_WAITING_JOYSTICK : TEXT_WAITING);
    const std::u16string name = m_page.GetText(FIRST_ROW + 3 * row);
    const std::u16string key = DescribeKey(GetOptions().GetKeyMap().keys[row]);
    CWString text;
    FormatWide(text, format.c_str(), name.c_str(), key.c_str());
    m_page.SetText(PROMPT, text.GetText());
}

void CControlsScreen::ShowRefusal(int key)
{
    const SKeyMap& map = GetOptions().GetKeyMap();
    // A refused key is either the SELECT_2 key or the SELECT key. The message names the SELECT row
    // as its holder in both cases.
    const bool confirm = key == map.keys[GUI_ACTION_SELECT_2];
    const std::u16string format = LookUpKeyedText(confirm ? TEXT_CONFIRM_KEPT : TEXT_SELECT_KEPT);
    const std::u16string name = DescribeKey(key);
    const std::u16string holder = m_page.GetText(FIRST_ROW + 3 * GUI_ACTION_SELECT);
    CWString text;
    FormatWide(text, format.c_str(), name.c_str(), holder.c_str());
    m_page.SetText(PROMPT, text.GetText());
}

void CControlsScreen::EndCapture()
{
    const int row = m_captureRow;
    // Cleared first, so Update stops polling and HandleEvent accepts events again.
    m_captureRow = -1;
    m_page.SetText(PROMPT, u"");
    GetOptions().ApplyKeyMap();
    SetRowsEnabled(true);
    RefreshRows();
    if (row >= 0)
        m_page.Focus(FIRST_ROW + 3 * row);
    ArmInputGate();
}

int CControlsScreen::FindPressedKey(int row, int& refused) const
{
    refused = 0;
    if (!g_input)
        return 0;
    const SKeyMap& map = GetOptions().GetKeyMap();
    // Scans codes 1 to 255 and returns the lowest pressed key that may be taken. The SELECT_2 key
    // is always refused, while the SELECT key is refused except on row 0 or when it is Escape, so
    // Escape can still cancel. The first refused code goes back through `refused`.
    for (int code = 1; code < 256; ++code)
    {
        if (!g_input->IsKeyDown(code))
            continue;
        if (code == map.keys[GUI_ACTION_SELECT_2] ||
            (code != Dik::ESCAPE && row != 0 && code == map.keys[GUI_ACTION_SELECT]))
        {
            if (!refused)
                refused = code;
            continue;
        }
        return code;
    }
    return 0;
}

// The row takes the key; the action that held it takes the row's old key.
bool CControlsScreen::TakeKey(int row, int32_t key)
{
    SKeyMap& map = GetOptions().GetKeyMap();
    // A swap, not a copy: if row 2 holds A and row 5 holds B, giving row 2 key B puts A on row 5,
    // so no two actions share a key.
    const int32_t old = map.keys[row];
    for (int action = 0; action < CControls::ACTION_COUNT; ++action)
        if (action != row && map.keys[action] == key)
            map.keys[action] = old;
    map.keys[row] = key;
    return true;
}

bool CControlsScreen::FindJoystickBinding(SJoystickBinding& binding) const
{
    const SKeyMap& map = GetOptions().GetKeyMap();
    SJoystickState state = {};
    // Needs the chosen joystick to be active and its state read; otherwise nothing is bound.
    if (!g_input || map.joystick == SKeyMap::NO_JOYSTICK || !g_input->IsJoystickActive(map.joystick) ||
        !g_input->GetJoystickState(map.joystick, &state))
        return false;
    const int buttons = state.numButtons < MAX_BUTTONS ? state.numButtons : MAX_BUTTONS;
    // Buttons win over axes: the first button pressed (high bit set), among at most MAX_BUTTONS,
    // is taken.
    for (int n = 0; n < buttons; ++n)
        if (state.buttons[n] & 0x80)
        {
            binding = SJoystickBinding{n, true, false, false};
            return true;
        }
    const int pairs = state.numAxisPairs < MAX_AXIS_PAIRS ? state.numAxisPairs : MAX_AXIS_PAIRS;
    for (int pair = 0; pair < pairs; ++pair)
    {
        int32_t min[2] = {};
        int32_t max[2] = {};
        if (!g_input->GetJoystickAxisRange(map.joystick, pair, &min[0], &max[0], &min[1], &max[1]))
            continue;
        for (int axis = 0; axis < 2; ++axis)
        {
            bool positive = false;
            if (IsAxisPushed(state.axes[pair][axis], min[axis], max[axis], map.deadZoneStep, positive))
            {
                // Axis bindings store the pair index, the direction, and whether the first axis of
                // the pair moved.
                binding = SJoystickBinding{pair, false, positive, axis == 0};
                return true;
            }
        }
    }
    return false;
}

void CControlsScreen::TakeBinding(int row, const SJoystickBinding& binding)
{
    SKeyMap& map = GetOptions().GetKeyMap();
    const SJoystickBinding old = map.bindings[row];
    // The same swap as TakeKey, but only across the first JOYSTICK_ACTIONS rows.
    for (int action = 0; action < CControls::JOYSTICK_ACTIONS; ++action)
        if (action != row && AreBindingsEqual(map.bindings[action], binding))
            map.bindings[action] = old;
    map.bindings[row] = binding;
}

void CControlsScreen::Update()
{
    // After an Escape cancel, capturing stays on until Escape is seen up.
    if (m_escapeHeld && !(g_input && g_input->IsKeyDown(Dik::ESCAPE)))
    {
        m_escapeHeld = false;
        GetOptions().SetCapturing(false);
    }
    // Enables Rescan again once the pause set by Rescan has run out.
    if (m_rescanPaused && HasTimeCome(GetScreenTime(), m_rescanUntil))
    {
        m_rescanPaused = false;
        m_page.SetEnabled(RESCAN, true);
    }
    if (m_captureRow < 0)
        return;
    // Update skips CAPTURE_WAIT_FRAMES calls after StartCapture before it polls.
    if (m_captureWait > 0)
    {
        --m_captureWait;
        return;
    }
    const int row = m_captureRow;
    int refused = 0;
    const int key = FindPressedKey(row, refused);
    // Shows the refusal only when the refused key changes after the first poll, so holding it does
    // not redraw the line each frame.
    if (refused && refused != m_lastRefused && m_lastRefused >= 0)
        ShowRefusal(refused);
    m_lastRefused = refused;
    if (key == Dik::ESCAPE)
    {
        // The old binding stays; the flow leaves Escape alone until it is let go.
        m_escapeHeld = true;
        EndCapture();
        return;
    }
    SJoystickBinding binding;
    // A keyboard key beats a joystick input in the same update; with neither found, the capture
    // stays open for the next update.
    if (key != 0)
        TakeKey(row, key);
    else if (FindJoystickBinding(binding))
        TakeBinding(row, binding);
    else
        return;
    EndCapture();
    // Only a real binding turns capturing off here; the Escape path leaves it on until release.
    GetOptions().SetCapturing(false);
}

void CControlsScreen::SelectJoystick(int choice)
{
    COptions& options = GetOptions();
    SKeyMap& map = options.GetKeyMap();
    // List entry 0 means no joystick, hence choice - 1.
    const int32_t joystick = choice - 1;
    // An inactive joystick triggers a re-enumeration before the count check, and an index past the
    // count becomes NO_JOYSTICK. Any new choice resets the bindings to the defaults.
    if (joystick >= 0 && g_input && !g_input->IsJoystickActive(joystick))
        g_input->ReenumerateJoysticks();
    map.joystick = joystick >= 0 && g_input && joystick < g_input->GetJoystickCount() ? joystick : SKeyMap::NO_JOYSTICK;
    map.SetDefaultBindings();
    options.ApplyKeyMap();
    RefreshRows();
}

void CControlsScreen::Rescan()
{
    COptions& options = GetOptions();
    SKeyMap& map = options.GetKeyMap();
    if (g_input)
        g_input->ReenumerateJoysticks();
    // After re-enumeration, bindings that no longer fit the joystick reset to the defaults. The
    // joystick itself is dropped only when its index is past the new count.
    if (map.joystick != SKeyMap::NO_JOYSTICK &&
        !DoBindingsFit(map.bindings, CControls::JOYSTICK_ACTIONS, g_input, map.joystick))
    {
        if (!g_input || map.joystick >= g_input->GetJoystickCount())
            map.joystick = SKeyMap::NO_JOYSTICK;
        map.SetDefaultBindings();
    }
    options.ApplyKeyMap();
    // Rescan stays disabled for RESCAN_PAUSE_MS, and Update enables it again.
    m_page.SetEnabled(RESCAN, false);
    m_rescanPaused = true;
    m_rescanUntil = GetScreenTime() + RESCAN_PAUSE_MS;
    FillJoystickList();
    RefreshRows();
}

void CControlsScreen::HandleEvent(int32_t controlId, int32_t event, int32_t value)
{
    // During a capture, every GUI event is ignored; Update alone ends it.
    if (m_captureRow >= 0)
        return;
    if (event == GUI_EVENT_ACTION)
    {
        // Only left and right actions change a list. The joystick list acts only when its
        // selection differs from the current joystick.
        if (FocusBackOnBackAction(event, value, BACK) || (value != GUI_ACTION_LEFT && value != GUI_ACTION_RIGHT))
            return;
        const CGuiListButton* list = m_page.FindList(controlId);
        const int32_t joystick = GetOptions().GetKeyMap().joystick;
        if (controlId == JOYSTICK_LIST && list && list->GetSelection() != joystick + 1)
            SelectJoystick(list->GetSelection());
        else if (controlId == DEAD_ZONE_LIST && list)
        {
            GetOptions().GetKeyMap().deadZoneStep = list->GetSelection();
            GetOptions().ApplyKeyMap();
        }
        return;
    }
    if (event != GUI_EVENT_ACTIVATED)
        return;
    const int row = GetRowOfButton(controlId);
    if (row >= 0)
        StartCapture(row);
    else if (controlId == RESCAN)
        Rescan();
    else if (controlId == BACK)
    {
        HidePage();
        m_flow.SetScreen(SCREEN_OPTIONS);
    }
}
