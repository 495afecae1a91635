#include "tests/support/frontend/flow/FrontEndHarness.h"

#include "core/RealTimeClock.h"
#include "core/StringTable.h"
#include "frontend/flow/LoadingScreen.h"
#include "frontend/layouts/ScreenLayout.h"
#include "frontend/screens/FrontEndScreen.h"
#include "frontend/screens/StandardScreens.h"
#include "platform/InputRing.h"
#include "platform/Renderer.h"
#include "platform/input/DikCodes.h"
#include "presentation/gui/GuiControl.h"
#include "presentation/gui/GuiManager.h"
#include "ships/ShipObjectTypes.h"
#include "tests/support/TestPaths.h"
#include "utility/source/QelPackArchive.h"
#include "utility/source/QelPathResolve.h"

namespace
{
uint32_t HarnessClock()
{
    return GetRealTimeClock().GetMs();
}

// Lets the GUI's keyboard hook, a plain function without context, reach the game's controls. It is
// null while no harness lives.
CGame* s_keyboardGame = nullptr;

void SetGameKeyboard(bool enabled)
{
    if (s_keyboardGame)
        s_keyboardGame->GetControls().SetKeyboardEnabled(enabled);
}

// The key ring's code of the window's key event for a key, 0 for a key that has none.
uint32_t GetWindowKeyCode(int code)
{
    // Return, Escape and Backspace map to their character codes 13, 27 and 8. Delete and the
    // arrows use the key ring's own constants.
    switch (code)
    {
    case Dik::RETURN:
        return 13;
    case Dik::ESCAPE:
        return 27;
    case Dik::BACK:
        return 8;
    case Dik::DELETE:
        return KEY_RING_DELETE;
    case Dik::LEFT:
        return KEY_RING_LEFT;
    case Dik::RIGHT:
        return KEY_RING_RIGHT;
    case Dik::UP:
        return KEY_RING_UP;
    case Dik::DOWN:
        return KEY_RING_DOWN;
    default:
        return 0;
    }
}

void CreateUserFolders(const std::string& home)
{
    CreateFolderNoCase(home + "/tessavar");
    CreateFolderNoCase(home + "/tessavar/data");
}
} // namespace

// Declaration order matters: m_home is built first, so its path exists when m_homeVariable points
// TESSAVAR_HOME at it. m_folder then makes the program folder current.
CFrontEndHarness::CFrontEndHarness(bool makeScreens, CGameFlow::ScreenFactory factory,
                                   std::unique_ptr<CRenderer> renderer)
    : m_homeVariable("TESSAVAR_HOME", m_home.GetPath().c_str()), m_folder(TestBinDir())
{
    CreateUserFolders(m_home.GetPath());
    // The pictures ship in the patch pack, as a player's installation has them; the
    // texts (and the ship parts' names, without which a level does not load) in the
    // string table.
    InitPackArchive();
    // The previous table is kept for the destructor. If loading fails, the global is left
    // unchanged.
    m_oldStrings = g_stringTable;
    m_strings = std::make_unique<CStringTable>();
    if (m_strings->Load(STRING_TABLE_PATH))
    {
        m_strings->SelectLanguage(0);
        g_stringTable = m_strings.get();
    }
    m_world = std::make_unique<CWorldHarness>(1, &RegisterShipObjectTypes, std::move(renderer));
    m_gui = std::make_unique<CGuiManager>(m_world->GetDrawingRenderer());
    m_gui->SetClock(&HarnessClock);
    s_keyboardGame = &GetGame();
    m_gui->SetKeyboardFlagHook(&SetGameKeyboard);
    m_flow = std::make_unique<CGameFlow>(GetGame());
    m_flow->SetScreenFactory(factory ? factory : &MakeStandardScreen);
    m_flow->SetDirector(&m_directorFlow);
    m_flow->SetCampaign(&m_campaignFlow);
    GetGame().SetGameFlow(m_flow.get());
    if (makeScreens)
        m_flow->CreateScreens();
}

// Teardown runs in reverse. The flow is detached and destroyed before the GUI and world it uses,
// s_keyboardGame is cleared before the world that owns the game goes, and the old string table is
// restored before its replacement is freed.
CFrontEndHarness::~CFrontEndHarness()
{
    GetGame().SetGameFlow(nullptr);
    m_flow.reset();
    ReleaseLoadingScreen();
    m_gui.reset();
    s_keyboardGame = nullptr;
    m_world.reset();
    g_stringTable = m_oldStrings;
    m_strings.reset();
    FreePackArchive();
}

void CFrontEndHarness::RunFrame()
{
    m_world->RunFrame();
}

void CFrontEndHarness::RunFrames(uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        RunFrame();
}

void CFrontEndHarness::PressKey(int code)
{
    m_world->SetKey(code, true);
}

void CFrontEndHarness::ReleaseKey(int code)
{
    m_world->SetKey(code, false);
}

// The release takes effect from the next frame, so the key is seen down for exactly the one frame
// run here.
void CFrontEndHarness::TapKey(int code)
{
    PressKey(code);
    RunFrame();
    ReleaseKey(code);
}

void CFrontEndHarness::HoldKey(int code, uint32_t ms)
{
    if (const uint32_t windowCode = GetWindowKeyCode(code))
        m_world->GetDrawingRenderer().GetKeyRing().Push(windowCode);
    PressKey(code);
    // Frames round up: 100 ms gives (100 + 39) / 40 = 3 frames, and 0 to 40 ms gives one.
    RunFrames(ms > FRAME_MS ? (ms + FRAME_MS - 1) / FRAME_MS : 1);
    ReleaseKey(code);
}

void CFrontEndHarness::TypeText(const char* text)
{
    // Going through unsigned char makes bytes above 127 push as 128 to 255, not as negative
    // values.
    for (; *text; ++text)
        m_world->GetDrawingRenderer().GetKeyRing().Push(static_cast<unsigned char>(*text));
    RunFrame();
}

void CFrontEndHarness::Activate(int32_t owner, int32_t controlId)
{
    m_gui->RaiseEvent(owner, controlId, GUI_EVENT_ACTIVATED, 0);
}

bool CFrontEndHarness::Act(const CScreenLayout& layout, int32_t controlId, int action)
{
    const int handle = layout.FindHandle(controlId);
    CGuiControl* control = handle >= 0 ? m_gui->GetControl(handle) : nullptr;
    // The focus is tried only on a visible, enabled control, and the action is handed over only
    // once the focus is taken.
    if (!control || !control->IsVisible() || !control->IsEnabled() || !m_gui->SetFocus(handle))
        return false;
    control->Action(action);
    return true;
}

bool CFrontEndHarness::Act(int screen, int32_t controlId, int action)
{
    const CFrontEndScreen* shown = GetFrontEndScreen(*m_flow, screen);
    return shown && Act(shown->GetPage(), controlId, action);
}

void CFrontEndHarness::WaitForInputGate()
{
    // One frame past the gate in whole 40 ms frames; for example, a 500 ms gate gives 500 / 40 + 1
    // = 13 frames, which is 520 ms.
    RunFrames(CFrontEndScreen::INPUT_GATE_MS / 40 + 1);
}

bool CFrontEndHarness::StartFlight()
{
    // The first frame brings the front end; the request for flight acts in the next.
    RunFrame();
    if (!m_world->StartLevel())
        return false;
    m_flow->SetRunActive(true);
    m_flow->SetMode(GAME_MODE_FLIGHT);
    RunFrame();
    return m_flow->GetMode() == GAME_MODE_FLIGHT;
}

int CFrontEndHarness::GetFocusId() const
{
    CGuiControl* focus = m_gui->GetFocus();
    return focus ? focus->GetControlId() : -1;
}

int CFrontEndHarness::CountWindows(int controlId) const
{
    int count = 0;
    // Every handle up to MAX_CONTROLS is tried, and slots without a control answer null.
    for (int handle = 0; handle < CGuiManager::MAX_CONTROLS; ++handle)
    {
        CGuiControl* control = m_gui->GetControl(handle);
        if (control && control->GetType() == GUI_TYPE_WINDOW && control->GetControlId() == controlId)
            ++count;
    }
    return count;
}
