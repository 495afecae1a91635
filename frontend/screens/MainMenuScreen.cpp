/*
 * Runs the main menu and the popups it opens: a new campaign (name, difficulty, with or without
 * the tutorial), quick action, survival and exit, along with plain switches to the hub, load,
 * save, options and the hall of fame. Show sets which buttons are live from whether a run is
 * active, its stage and the saves on disk. While a popup is open, activations go to
 * HandlePopupEvent by m_popupKind, the kind recorded when it opened. A new campaign then moves
 * through m_newGameStep over Update calls: take the name, play the intro, wait for it to end,
 * start the game.
 */
#include "frontend/screens/MainMenuScreen.h"

#include "core/Console.h"
#include "core/WString.h"
#include "core/WideFormat.h"
#include "frontend/flow/GameFlow.h"
#include "frontend/flow/LoadingScreen.h"
#include "frontend/flow/PlayerShipAccess.h"
#include "frontend/flow/SaveGames.h"
#include "frontend/screens/WebPages.h"
#include "presentation/gui/GuiManager.h"
#include "world/game/Game.h"
#include "world/links/TextPageLink.h"
#include "world/links/ZoneLink.h"

namespace
{
constexpr uint32_t TEXT_HARD = 0xc2000003;
constexpr uint32_t TEXT_NORMAL = 0x26000000;
constexpr uint32_t TEXT_EASY = 0xf000004;
constexpr uint32_t TEXT_ENTER_NAME = 0xff000003;
constexpr uint32_t TEXT_BEST_TIME = 0x1b000003;
constexpr uint32_t TEXT_MINUTES = 0xb1000002;
constexpr uint32_t TEXT_SECONDS = 0x48000002;
constexpr uint32_t TEXT_SURVIVAL = 0x44000007;
constexpr uint32_t TEXT_BEST_TIMED = 0x97000005;
constexpr uint32_t TEXT_BEST_OPEN = 0xd0000003;
// Stock per gem kind for a new run: kind 0 gets 25, kind 1 gets 12, kind 2 gets 6.
constexpr int32_t NEW_GAME_GEMS[GEM_KIND_COUNT] = {25, 12, 6};
// 360000 ms is six minutes, put on the zone clock when a run starts without the tutorial.
constexpr uint32_t SKIPPED_TUTORIAL_ZONE_MS = 360000;

std::u16string Widen(const std::string& text)
{
    // Each char becomes one char16_t unit by its value, with no decoding of multi-byte text.
    return std::u16string(text.begin(), text.end());
}

// The best score of a variant and its code (16 upper-case hexadecimal digits) in the
// survival popup's text.
std::u16string FormatBestScore(uint32_t format, int32_t score, const std::string& code)
{
    CWString text;
    // The score and the widened code go to the looked-up format in that order.
    FormatWide(text, LookUpText(format).c_str(), static_cast<int>(score), Widen(code).c_str());
    return std::u16string(text.GetText());
}

void SetNewGameGems(CCampaignFlowLink& campaign)
{
    for (int kind = 0; kind < GEM_KIND_COUNT; ++kind)
        campaign.SetGemStock(kind, NEW_GAME_GEMS[kind]);
}
} // namespace

CMainMenuScreen::CMainMenuScreen(CGameFlow& flow) : CFrontEndScreen(flow, SCREEN_MAIN_MENU, LAYOUT)
{
}

void CMainMenuScreen::Show()
{
    CGame& game = m_flow.GetGame();
    ShowPage();
    // Direct start is disabled and hidden on every show, so focus never lands on it.
    m_page.SetEnabled(DIRECT_START, false);
    m_page.SetVisible(DIRECT_START, false);
    m_page.Focus(NEW_GAME);
    // Quick-action and survival flags from an earlier visit are cleared; choosing those buttons
    // sets them again.
    game.GetRun().quickShip = false;
    game.GetRun().survival = false;
    m_flow.GetDirector().PlaySequence(SEQUENCE_MAIN_START, false, 0);
    const bool inGame = m_flow.IsRunActive();
    // A save keeps no tutorial step: one made in flight school would load as a game
    // with neither its lessons nor the campaign's chats.
    const bool flightSchool = m_flow.GetDirector().GetProgressStage() == STAGE_TUTORIAL;
    // Save needs an active run outside flight school and the zones' leave to save; load needs any
    // save on disk.
    m_page.SetEnabled(SAVE, inGame && !flightSchool && game.GetZones().IsSavingAllowed());
    m_page.SetEnabled(LOAD, m_flow.GetSaves().AnySaveExists());
    // Continue is live only with a run active, quick action only without one.
    m_page.SetEnabled(CONTINUE, inGame);
    m_page.SetEnabled(QUICK_ACTION, !inGame);
    m_page.SetVisible(HIDDEN_A, false);
    m_page.SetVisible(HIDDEN_B, false);
    game.GetQuoteSpriteA().Hide();
    game.GetQuoteSpriteB().Hide();
    // Kept so that closing the name popup can put back the difficulty that cycling changed.
    m_difficultyAtShow = m_flow.GetCampaign().GetDifficulty();
    // Showing again, also after a failed start, sets the new-game step back to idle.
    m_newGameStep = NEW_GAME_IDLE;
    ArmInputGate();
}

void CMainMenuScreen::Hide()
{
    CGame& game = m_flow.GetGame();
    game.GetQuoteSpriteA().Hide();
    game.GetQuoteSpriteB().Hide();
    ClosePopup(-1);
    HidePage();
    game.GetRun().quickShip = false;
    game.GetRun().survival = false;
    m_flow.GetDirector().StopSequence();
}

void CMainMenuScreen::SetDifficultyIndicator(int difficulty)
{
    // 2 shows hard, 1 normal, and 0 or any other value easy.
    const uint32_t text = difficulty == 2 ? TEXT_HARD : difficulty == 1 ? TEXT_NORMAL : TEXT_EASY;
    m_popup.SetTextById(DIFFICULTY_TEXT, text);
}

std::string CMainMenuScreen::MakePilotName(const std::string& typed)
{
    // The cut comes before trimming, so leading spaces count against the length; then trailing and
    // leading spaces go: "  Ace  " becomes "Ace", and an empty or all-space name becomes
    // DEFAULT_PILOT_NAME. Only the space character is trimmed.
    std::string name = typed.substr(0, PILOT_NAME_LENGTH);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    size_t first = name.find_first_not_of(' ');
    name = first == std::string::npos ? std::string() : name.substr(first);
    return name.empty() ? std::string(DEFAULT_PILOT_NAME) : name;
}

void CMainMenuScreen::HandleEvent(int32_t controlId, int32_t event, int32_t value)
{
    // From the start choice until StartNewGameAfterIntro or Show resets the step, no input is
    // handled.
    if (m_newGameStep != NEW_GAME_IDLE)
        return;
    if (IsPopupOpen())
    {
        // While a popup is open only activations reach it; action events are dropped.
        if (event == GUI_EVENT_ACTIVATED)
            HandlePopupEvent(controlId);
        return;
    }
    HandlePageEvent(controlId, event, value);
}

void CMainMenuScreen::HandlePageEvent(int32_t controlId, int32_t event, int32_t value)
{
    if (event == GUI_EVENT_ACTION)
    {
        // Action events go to FocusBackOnBackAction with EXIT as target only for NEW_GAME through
        // OPTIONS.
        if (controlId >= NEW_GAME && controlId <= OPTIONS)
            FocusBackOnBackAction(event, value, EXIT);
        return;
    }
    if (event != GUI_EVENT_ACTIVATED)
        return;
    CGame& game = m_flow.GetGame();
    switch (controlId)
    {
    case NEW_GAME:
        OpenNamePopup();
        break;
    case CONTINUE:
        ShowPageScreen(SCREEN_HUB);
        break;
    case LOAD:
        ShowPageScreen(SCREEN_LOAD);
        break;
    case SAVE:
        ShowPageScreen(SCREEN_SAVE);
        break;
    case OPTIONS:
        ShowPageScreen(SCREEN_OPTIONS);
        break;
    case HALL_OF_FAME:
        ShowPageScreen(SCREEN_HALL_OF_FAME);
        break;
    case EXIT:
        m_popupKind = POPUP_EXIT;
        OpenPopup(EXIT_POPUP, EXIT_CONFIRM);
        break;
    case QUICK_ACTION:
        // Choosing quick action marks the run as not active at once, before its popup is confirmed
        // or closed.
        game.GetRun().quickShip = true;
        m_flow.SetRunActive(false);
        OpenQuickActionPopup();
        break;
    case SURVIVAL:
        // Level state is reset as soon as survival is chosen, before its popup offers the two
        // variants.
        game.ResetLevelState();
        game.GetRun().survival = true;
        OpenSurvivalPopup();
        break;
    case HINTS:
        // When the page does not open, a notice with the keyed text shows instead.
        if (!OpenWebPage(HINTS_PAGE))
            m_flow.ShowNotice(LookUpKeyedText(u"Web_NoBrowser"));
        break;
    case DIRECT_START:
        StartLevelDirectly();
        break;
    default:
        break;
    }
}

void CMainMenuScreen::ShowPageScreen(int screen)
{
    HidePage();
    m_flow.SetScreen(screen);
}

void CMainMenuScreen::CloseMenuPopup(int focusId)
{
    ClosePopup(focusId);
    // Clearing the kind keeps later activations from reaching the closed popup's case.
    m_popupKind = POPUP_NONE;
}

void CMainMenuScreen::HandlePopupEvent(int32_t controlId)
{
    CCampaignFlowLink& campaign = m_flow.GetCampaign();
    SRunState& run = m_flow.GetGame().GetRun();
    switch (m_popupKind)
    {
    case POPUP_NAME:
        if (controlId == DIFFICULTY_CYCLE)
        {
            // Cycles 0, 1, 2 and back: from 2, (2 + 1) % 3 gives 0.
            campaign.SetDifficulty((campaign.GetDifficulty() + 1) % 3);
            SetDifficultyIndicator(campaign.GetDifficulty());
        }
        else if (controlId == START_WITH_TUTORIAL || controlId == START_WITHOUT_TUTORIAL)
        {
            // Only the choice and the step are set here; the name is read in the next Update, and
            // input is ignored from now on.
            m_skipTutorial = controlId == START_WITHOUT_TUTORIAL;
            m_newGameStep = NEW_GAME_TAKE_NAME;
        }
        else if (controlId == POPUP_CLOSE)
        {
            CloseMenuPopup(NEW_GAME);
            // Cycling changed the campaign's difficulty directly, so closing restores the value
            // held when the menu showed.
            campaign.SetDifficulty(m_difficultyAtShow);
        }
        break;
    case POPUP_EXIT:
        if (controlId == EXIT_CONFIRM)
            m_flow.RequestQuit();
        else if (controlId == POPUP_CLOSE)
            CloseMenuPopup(NEW_GAME);
        break;
    case POPUP_QUICK_ACTION:
        if (controlId == QUICK_START)
            StartGameFromMainMenu(false, false);
        else if (controlId == POPUP_CLOSE)
        {
            CloseMenuPopup(QUICK_ACTION);
            // Closing undoes the flag set when the popup's button was chosen on the page; survival
            // below does the same.
            run.quickShip = false;
        }
        break;
    case POPUP_SURVIVAL:
        if (controlId == SURVIVAL_TIMED || controlId == SURVIVAL_OPEN)
            StartGameFromMainMenu(true, controlId == SURVIVAL_TIMED);
        else if (controlId == POPUP_CLOSE)
        {
            CloseMenuPopup(SURVIVAL);
            run.survival = false;
        }
        break;
    default:
        break;
    }
}

// Escape backs out of a popup as its close button does, before a new game has taken
// the name.
bool CMainMenuScreen::CloseOnEscape()
{
    // Returns false, leaving escape unconsumed, when no popup is open or the name step has begun.
    if (!IsPopupOpen() || m_newGameStep != NEW_GAME_IDLE)
        return false;
    HandlePopupEvent(POPUP_CLOSE);
    return true;
}

void CMainMenuScreen::OpenNamePopup()
{
    m_popupKind = POPUP_NAME;
    if (!OpenPopup(NAME_POPUP, NAME_EDIT, TEXT_ENTER_NAME))
        return;
    // The fields are filled only when the popup opened.
    m_popup.SetText(NAME_EDIT, Widen(DEFAULT_PILOT_NAME));
    // Starting without the tutorial is offered only once the campaign is past its first play.
    m_popup.SetEnabled(START_WITHOUT_TUTORIAL, !m_flow.GetCampaign().IsFirstPlay());
    // Every opening starts at difficulty 1, whatever the campaign held.
    m_flow.GetCampaign().SetDifficulty(1);
    SetDifficultyIndicator(1);
}

// The best time as "Best time: 2 min 5 sec" (the minutes only when there are any).
void CMainMenuScreen::OpenQuickActionPopup()
{
    m_popupKind = POPUP_QUICK_ACTION;
    if (!OpenPopup(QUICK_ACTION_POPUP, QUICK_START))
        return;
    // Example: 125000 ms gives 125 seconds, so "2 " and the minutes word, then "5 " and the
    // seconds word; below 60 seconds the minutes part is left out.
    const uint32_t seconds = m_flow.GetCampaign().GetBestQuickActionTime() / 1000;
    std::u16string text = LookUpText(TEXT_BEST_TIME) + u" ";
    CWString part;
    if (seconds >= 60)
    {
        FormatWide(part, u"%i ", static_cast<int>(seconds / 60));
        text += part.GetText() + LookUpText(TEXT_MINUTES) + u" ";
    }
    FormatWide(part, u"%i ", static_cast<int>(seconds % 60));
    text += part.GetText() + LookUpText(TEXT_SECONDS);
    m_popup.SetText(QUICK_BEST_TIME, text);
}

void CMainMenuScreen::OpenSurvivalPopup()
{
    m_popupKind = POPUP_SURVIVAL;
    if (!OpenPopup(SURVIVAL_POPUP, SURVIVAL_TIMED))
        return;
    CCampaignFlowLink& campaign = m_flow.GetCampaign();
    m_popup.SetTextById(SURVIVAL_TIMED, TEXT_SURVIVAL);
    // Index 1 of the best score and code fills the timed line, index 0 the open line.
    m_popup.SetText(SURVIVAL_BEST_TIMED, FormatBestScore(TEXT_BEST_TIMED, campaign.GetBestSurvivalScore(1),
                                                         campaign.GetSurvivalScoreCode(1)));
    m_popup.SetText(SURVIVAL_BEST_OPEN, FormatBestScore(TEXT_BEST_OPEN, campaign.GetBestSurvivalScore(0),
                                                        campaign.GetSurvivalScoreCode(0)));
}

void CMainMenuScreen::Update()
{
    CDirectorFlowLink& director = m_flow.GetDirector();
    switch (m_newGameStep)
    {
    case NEW_GAME_TAKE_NAME:
    {
        // Focus is cleared before the edit field's text is read; the GUI may be null.
        if (g_gui)
            g_gui->SetFocus(-1);
        // MakePilotName cuts the read text to PILOT_NAME_LENGTH and trims it.
        const std::string name = MakePilotName(m_popup.GetEditText(NAME_EDIT, PILOT_NAME_LENGTH + 1));
        m_flow.GetGame().GetZones().SetPilotName(name.c_str());
        // The popup's controls are disabled so none can be used during the intro.
        for (int id : {NAME_EDIT, START_WITH_TUTORIAL, START_WITHOUT_TUTORIAL, POPUP_CLOSE})
            m_popup.SetEnabled(id, false);
        m_newGameStep = NEW_GAME_PLAY_INTRO;
        break;
    }
    case NEW_GAME_PLAY_INTRO:
        // Each step takes one Update call; this one hides the page and popup window and starts the
        // intro between the loading screen's show and hide.
        HidePage();
        m_popup.SetVisible(POPUP_WINDOW, false);
        ShowLoadingScreen();
        // The menu's backdrop gives way to the intro.
        director.StopSequence();
        director.PlaySequence(SEQUENCE_INTRO, false, -1);
        HideLoadingScreen();
        m_newGameStep = NEW_GAME_WAIT_INTRO;
        break;
    case NEW_GAME_WAIT_INTRO:
        // Polled each frame: the game starts on the first Update that finds the intro sequence
        // stopped.
        if (!director.IsSequencePlaying())
            StartNewGameAfterIntro();
        break;
    default:
        break;
    }
}

void CMainMenuScreen::StartNewGameAfterIntro()
{
    // The step goes idle first, so the menu takes input again even when the start fails and Show
    // runs.
    m_newGameStep = NEW_GAME_IDLE;
    CGame& game = m_flow.GetGame();
    CDirectorFlowLink& director = m_flow.GetDirector();
    CCampaignFlowLink& campaign = m_flow.GetCampaign();
    ShowLoadingScreen();
    const bool started = m_flow.StartNewGame();
    HideLoadingScreen();
    CloseMenuPopup(-1);
    HidePage();
    // On a failed start the console notes it and the menu shows again, its popup already closed.
    if (!started)
    {
        if (g_console)
            g_console->Printf("The new game's level could not start");
        Show();
        return;
    }
    game.GetRun().clockCopy = game.GetTime();
    const std::string name = game.GetZones().GetPilotName();
    // The name is read back from the zones and handed to the text pages and, when present, the
    // GUI.
    game.GetTextPages().SetPilotName(Widen(name));
    if (g_gui)
        g_gui->SetPilotName(Widen(name));
    // Tutorial state is cleared before either branch picks the stage.
    director.ClearTutorialState();
    if (m_skipTutorial)
    {
        // Without the tutorial: the skipped rewards, the new-run gem stock and six minutes on the
        // zone clock, then the campaign stage and the hub.
        campaign.AddSkippedTutorialRewards();
        SetNewGameGems(campaign);
        game.GetZones().AdvanceZoneClock(SKIPPED_TUTORIAL_ZONE_MS);
        director.SetProgressStage(STAGE_CAMPAIGN);
        m_flow.SetScreen(SCREEN_HUB);
        // The hub's input gate is armed as well, when the flow holds a hub screen.
        if (CFrontEndScreen* hub = GetFrontEndScreen(m_flow, SCREEN_HUB))
            hub->ArmInputGate();
        return;
    }
    // With the tutorial: controls are flushed at the current frame count, then the tutorial stage,
    // flight school step and flight mode follow.
    game.GetControls().Flush(game.GetFrameCount());
    director.SetProgressStage(STAGE_TUTORIAL);
    director.SetTutorialStep(STEP_FLIGHT_SCHOOL);
    m_flow.SetMode(GAME_MODE_FLIGHT);
}

void CMainMenuScreen::StartGameFromMainMenu(bool survival, bool timedVariant)
{
    CGame& game = m_flow.GetGame();
    CCampaignFlowLink& campaign = m_flow.GetCampaign();
    CloseMenuPopup(-1);
    SRunState& run = game.GetRun();
    // The two flags are set as opposites and timedRun only for timed survival: (true, true) gives
    // a timed survival run, (false, false) a quick-action run.
    run.survival = survival;
    run.quickShip = !survival;
    run.timedRun = survival && timedVariant;
    ShowLoadingScreen();
    const bool started = m_flow.StartNewGame();
    HideLoadingScreen();
    HidePage();
    if (!started)
    {
        if (g_console)
            g_console->Printf("The run's level could not start");
        Show();
        return;
    }
    // The run gets the same gem stock and zone-clock advance as a campaign without the tutorial.
    SetNewGameGems(campaign);
    game.GetZones().AdvanceZoneClock(SKIPPED_TUTORIAL_ZONE_MS);
    const int32_t hull = GetDesignHullHealth(0);
    campaign.SetStoredHull(0, hull);
    campaign.SetStoredHull(1, hull);
    game.GetZones().SetZoneValue(7, 12);
    m_flow.ClearTimedMessage();
    m_flow.GetDirector().SetProgressStage(STAGE_CAMPAIGN);
    m_flow.SetMode(GAME_MODE_FLIGHT);
    // Both run clocks take the game time after the switch to flight mode.
    run.clockCopy = game.GetTime();
    run.waveStartTime = game.GetTime();
}

void CMainMenuScreen::StartLevelDirectly()
{
    CGame& game = m_flow.GetGame();
    CZoneLink& zones = game.GetZones();
    CCampaignFlowLink& campaign = m_flow.GetCampaign();
    HidePage();
    // The ship config file name is emptied and zone 0 made current before the level starts.
    game.SetShipConfigFileName(std::string());
    zones.SetCurrentZone(0);
    if (!game.StartLevel())
    {
        if (g_console)
            g_console->Printf("The level could not start");
        // On failure the console notes it and the menu shows again.
        Show();
        return;
    }
    // Only after the level starts are the spawn and node state reset, new-game research set and
    // the run marked active.
    zones.ResetSpawnState();
    zones.InitNodeState();
    campaign.SetNewGameResearch();
    m_flow.SetRunActive(true);
    campaign.SetStoredHull(0, GetDesignHullHealth(0));
    campaign.SetStoredHull(1, GetDesignHullHealth(1));
    m_flow.SetMode(GAME_MODE_FLIGHT);
    m_flow.SetTutorialPosition(true);
    // Ship 1 becomes current after the switch to flight and the tutorial position.
    zones.SetCurrentShip(1);
    m_flow.GetDirector().SetBossGoFlags();
}
