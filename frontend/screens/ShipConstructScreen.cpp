/*
 * Edits one design slot of the level's ship database on the flow's construction grid: its hull can
 * be chosen while the design is new and empty, stored components are placed on pods, and fitted
 * pods are removed, sold or grouped through a popup. m_addMode and m_editMode record the mode;
 * with neither set the main buttons are in use. In add mode the category and item lists are filled
 * and the chosen item is handed to the grid to place. In edit mode the grid takes the input and
 * the pod under its cursor is described. Update polls the grid each frame, acting on picks and
 * back presses, and a new design is committed once, when Finish or Hide leaves the screen.
 */
#include "frontend/screens/ShipConstructScreen.h"

#include "core/DataTree.h"
#include "frontend/campaign/Campaign.h"
#include "frontend/campaign/GameCampaign.h"
#include "frontend/campaign/ShipDesignRules.h"
#include "frontend/flow/GameFlow.h"
#include "frontend/screens/ComponentInfoPanel.h"
#include "presentation/gui/GuiListButton.h"
#include "presentation/gui/GuiManager.h"
#include "presentation/sprites/SpriteTypes.h"
#include "ships/ShipComponentDatabase.h"
#include "ships/ShipConstructGrid.h"
#include "ships/ShipLevelData.h"
#include "world/game/Game.h"
#include "world/links/DirectorLink.h"

#include <algorithm>

namespace
{
// The grid's top-left; it is passed each time the grid is reopened, in Show and ChooseHull.
const CVector2D GRID_ORIGIN(22.0f, 37.0f);
// The hull picture: (100, 115) from the point (50, 50).
const CVector2D HULL_POSITION(150.0f, 165.0f);

// Figure texts come either as string-table ids or as literal text.
void SetInfoText(const CScreenLayout& page, int id, const SInfoText& text)
{
    if (text.isId)
        page.SetTextById(id, text.id);
    else
        page.SetText(id, text.literal);
}

// A zero id stands for a missing name and shows as "..."; the selection always restarts at option
// 0.
void SetListTexts(CGuiListButton* list, const std::vector<uint32_t>& ids)
{
    if (!list)
        return;
    list->ClearOptions();
    for (uint32_t id : ids)
    {
        if (id)
            list->AddOptionById(id);
        else
            list->AddOption("...");
    }
    list->SetSelection(0);
}

int GetSelection(const CScreenLayout& page, int id)
{
    // A missing list reads as selection 0, and callers bound-check it against their vectors.
    const CGuiListButton* list = page.FindList(id);
    return list ? list->GetSelection() : 0;
}
} // namespace

CShipConstructScreen::CShipConstructScreen(CGameFlow& flow) : CFrontEndScreen(flow, SCREEN_SHIP_CONSTRUCT, LAYOUT)
{
}

// The grid outlives the screen: its pictures go with the page.
CShipConstructScreen::~CShipConstructScreen()
{
    if (CShipConstructGrid* grid = GetGrid())
        grid->HideIcons();
    CloseChat();
    m_hullPicture.Destroy();
    m_hullRef.Release();
}

// Must be called before Show: the helpers read m_slot, and m_newDesign offers the hull chooser and
// a commit when the screen is left.
void CShipConstructScreen::SetDesign(int slot, bool newDesign)
{
    m_slot = slot;
    m_newDesign = newDesign;
}

CShipConfig* CShipConstructScreen::GetDesign() const
{
    // Null when the level has no ship database or the slot has no config; every caller checks for
    // it.
    CShipComponentDatabase* database = GetLevelShipDatabase();
    return database ? database->GetShipConfig(m_slot) : nullptr;
}

CShipConstructGrid* CShipConstructScreen::GetGrid() const
{
    return m_flow.GetConstructGrid();
}

void CShipConstructScreen::Load()
{
    CFrontEndScreen::Load();
    // The old picture and reference are released first so that repeated loads do not stack them;
    // if the sprite file fails, the picture is never initialised.
    m_hullPicture.Destroy();
    m_hullRef.Release();
    if (m_hullRef.SetFile(HULL_SPRITE, true))
    {
        m_hullPicture.Init(m_hullRef, HULL_PLANE);
        m_hullPicture.SetFlags(SPRITE_VIRTUAL, true);
        m_hullPicture.Hide();
    }
}

bool CShipConstructScreen::CanAddComponent() const
{
    // Adding is offered only when ListFittableKinds finds some stored kind that fits the design.
    CCampaign* campaign = GetGameCampaign();
    const CShipConfig* design = GetDesign();
    return campaign && design && !ListFittableKinds(*campaign, *design).empty();
}

// ---- showing and hiding ---------------------------------------------------------------

void CShipConstructScreen::Show()
{
    ShowPage();
    m_addMode = false;
    m_editMode = false;
    m_modifyChoice = 0;
    // The chooser runs before the grid opens, because a new empty design is given its first stored
    // hull there.
    ShowHullChooser();
    if (const CShipConfig* design = GetDesign())
        m_page.SetText(IDENT, WidenToU16(design->m_ident.c_str()));
    ClearLists();
    if (CShipConstructGrid* grid = GetGrid())
    {
        grid->Open(m_slot, GRID_ORIGIN);
        grid->SetFinished(true);
    }
    m_page.SetEnabled(DONE, true);
    ShowHullPicture();
    RefreshFigures();
    // The chooser takes the focus only when there is more than one hull to choose between;
    // otherwise the focus goes to the first enabled button.
    const bool chooserFocused = m_page.IsEnabled(HULL_CHOOSER) && m_hulls.size() > 1;
    m_page.SetEnabled(ADD_COMPONENT, CanAddComponent());
    const CShipConfig* design = GetDesign();
    m_page.SetEnabled(EDIT_PODS, design && HasFittedComponent(*design));
    if (chooserFocused)
        m_page.Focus(HULL_CHOOSER);
    else if (m_page.IsEnabled(ADD_COMPONENT))
        m_page.Focus(ADD_COMPONENT);
    else if (m_page.IsEnabled(EDIT_PODS))
        m_page.Focus(EDIT_PODS);
    else
        m_page.Focus(DONE);
    m_flow.GetDirector().PlaySequence(SEQUENCE_BACKDROP, false, -1);
    ArmInputGate();
}

void CShipConstructScreen::Hide()
{
    // Hide commits a new design as well, so leaving by any route keeps it.
    CloseChat();
    CommitIfNew();
    m_addMode = false;
    m_editMode = false;
    m_modifyChoice = 0;
    if (CShipConstructGrid* grid = GetGrid())
    {
        grid->ClearPlacement();
        grid->SetFinished(true);
        grid->HideIcons();
    }
    CFrontEndScreen::Hide();
    m_hullPicture.Hide();
    m_flow.GetDirector().StopSequence();
}

void CShipConstructScreen::ShowHullChooser()
{
    CCampaign* campaign = GetGameCampaign();
    CShipComponentDatabase* database = GetLevelShipDatabase();
    CShipConfig* design = GetDesign();
    CGuiListButton* chooser = m_page.FindList(HULL_CHOOSER);
    m_hulls.clear();
    m_hullPosition = 0;
    // Only a new design with no fitted component offers the stored hulls; otherwise the list shows
    // just the current hull's name and is disabled.
    if (m_newDesign && campaign && database && design && !HasFittedComponent(*design))
        m_hulls = ListStoredHulls(*campaign);
    std::vector<uint32_t> names;
    if (!m_hulls.empty())
    {
        // The design starts on the first stored hull.
        SetDesignHull(*campaign, *database, m_slot, m_hulls[0]);
        for (int32_t hull : m_hulls)
        {
            const CHullDef* def = database->GetHullDef(hull);
            names.push_back(def ? def->m_displayStringId : 0);
        }
    }
    else
    {
        const CHullDef* def = database && design ? database->GetHullDef(design->m_hull) : nullptr;
        names.push_back(def ? def->m_displayStringId : 0);
    }
    SetListTexts(chooser, names);
    m_page.SetEnabled(HULL_CHOOSER, !m_hulls.empty());
}

void CShipConstructScreen::ChooseHull()
{
    CCampaign* campaign = GetGameCampaign();
    CShipComponentDatabase* database = GetLevelShipDatabase();
    CShipConfig* design = GetDesign();
    CGuiListButton* chooser = m_page.FindList(HULL_CHOOSER);
    if (!campaign || !database || !design || !chooser || m_hulls.empty())
        return;
    // Once a pod holds a component the hull stays.
    if (HasFittedComponent(*design))
    {
        chooser->SetSelection(m_hullPosition);
        return;
    }
    // The raw list selection is clamped: with 3 hulls, a selection of 5 becomes 2.
    m_hullPosition = std::clamp(chooser->GetSelection(), 0, static_cast<int>(m_hulls.size()) - 1);
    SetDesignHull(*campaign, *database, m_slot, m_hulls[m_hullPosition]);
    // The grid is reopened because a new hull changes the pods it lays out.
    if (CShipConstructGrid* grid = GetGrid())
    {
        grid->Open(m_slot, GRID_ORIGIN);
        grid->SetFinished(true);
    }
    ShowHullPicture();
    RefreshFigures();
}

void CShipConstructScreen::ShowHullPicture()
{
    const CShipConfig* design = GetDesign();
    if (!design)
    {
        m_hullPicture.Hide();
        return;
    }
    // Frame = hull index - 1; the escape pod's hull (0) has no picture of its own.
    m_hullPicture.SetFrame(static_cast<uint32_t>(std::max(design->m_hull - 1, 0)));
    m_hullPicture.SetPosition(HULL_POSITION);
    m_hullPicture.Show();
}

// ---- buttons, lists and figures ---------------------------------------------------------

void CShipConstructScreen::RefreshButtons()
{
    const CShipConfig* design = GetDesign();
    const bool add = CanAddComponent();
    const bool edit = design && HasFittedComponent(*design);
    m_page.SetEnabled(ADD_COMPONENT, add);
    m_page.SetEnabled(EDIT_PODS, edit);
    // A new design's hull can be chosen again while no pod holds a component.
    m_page.SetEnabled(HULL_CHOOSER, !m_hulls.empty() && !edit);
    // The focus goes to the first enabled of add, edit and done, and a mode whose button is now
    // disabled is ended so the flags match the buttons.
    if (add)
        m_page.Focus(ADD_COMPONENT);
    else if (edit)
        m_page.Focus(EDIT_PODS);
    else
        m_page.Focus(DONE);
    if (!add)
        m_addMode = false;
    if (!edit)
        m_editMode = false;
}

void CShipConstructScreen::RefreshFigures()
{
    const CShipConfig* design = GetDesign();
    const CShipComponentDatabase* database = GetLevelShipDatabase();
    if (!design || !database)
        return;
    const SDesignFigures figures = ComputeDesignFigures(*design, *database);
    for (int i = 0; i < DESIGN_FIGURE_COUNT; ++i)
        SetInfoText(m_page, FIRST_FIGURE + i, figures.texts[i]);
}

void CShipConstructScreen::ClearLists()
{
    m_kinds.clear();
    m_records.clear();
    // Each list is reset to one "..." option and disabled, and its backing vector is cleared, so a
    // stale position never indexes it.
    SetListTexts(m_page.FindList(CATEGORY_LIST), {0});
    SetListTexts(m_page.FindList(ITEM_LIST), {0});
    m_page.SetEnabled(CATEGORY_LIST, false);
    m_page.SetEnabled(ITEM_LIST, false);
    m_page.SetText(DESCRIPTION, u"...");
}

void CShipConstructScreen::FillCategoryList()
{
    CCampaign* campaign = GetGameCampaign();
    const CShipComponentDatabase* database = GetLevelShipDatabase();
    const CShipConfig* design = GetDesign();
    // Option i of the category list is kind m_kinds[i].
    m_kinds = campaign && design ? ListFittableKinds(*campaign, *design) : std::vector<int32_t>();
    std::vector<uint32_t> names;
    for (int32_t kind : m_kinds)
    {
        const SComponentCategory* category = database ? database->GetCategory(kind) : nullptr;
        names.push_back(category ? category->m_displayStringId : 0);
    }
    // An empty list still gets "..."; its position 0 lies outside m_kinds, so FillItemList lists
    // nothing.
    if (names.empty())
        names.push_back(0);
    SetListTexts(m_page.FindList(CATEGORY_LIST), names);
    // The item list depends on the category, so it is rebuilt each time.
    FillItemList();
}

void CShipConstructScreen::FillItemList()
{
    CCampaign* campaign = GetGameCampaign();
    const CShipComponentDatabase* database = GetLevelShipDatabase();
    const int position = GetSelection(m_page, CATEGORY_LIST);
    m_records.clear();
    // m_records holds indexes into the campaign's store, in item-list order.
    if (campaign && position >= 0 && position < static_cast<int>(m_kinds.size()))
        m_records = ListKindRecords(*campaign, m_kinds[position]);
    std::vector<uint32_t> names;
    for (int record : m_records)
    {
        // campaign is non-null here, because m_records is only filled when it is.
        const SStoreRecord& item = campaign->GetState().store[record];
        const CShipComponentDef* def = database ? database->GetComponentDef(item.kind, item.definition) : nullptr;
        names.push_back(def ? def->m_displayStringId : 0);
    }
    if (names.empty())
        names.push_back(0);
    SetListTexts(m_page.FindList(ITEM_LIST), names);
    ShowItemDescription();
}

void CShipConstructScreen::ShowItemDescription()
{
    const CCampaign* campaign = GetGameCampaign();
    const CShipComponentDatabase* database = GetLevelShipDatabase();
    const int position = GetSelection(m_page, ITEM_LIST);
    if (!campaign || position < 0 || position >= static_cast<int>(m_records.size()))
    {
        m_page.SetText(DESCRIPTION, u"...");
        return;
    }
    const SStoreRecord& item = campaign->GetState().store[m_records[position]];
    const CShipComponentDef* def = database ? database->GetComponentDef(item.kind, item.definition) : nullptr;
    if (def)
        m_page.SetTextById(DESCRIPTION, def->m_descriptionStringId);
    else
        m_page.SetText(DESCRIPTION, u"...");
}

// ---- adding and editing ----------------------------------------------------------------

void CShipConstructScreen::StartAdding()
{
    // The main buttons stay disabled while the lists are in use, until BackOut or a finished
    // placement enables them again.
    for (int id : {ADD_COMPONENT, EDIT_PODS, HULL_CHOOSER, DONE})
        m_page.SetEnabled(id, false);
    FillCategoryList();
    m_page.SetEnabled(CATEGORY_LIST, true);
    m_page.SetEnabled(ITEM_LIST, true);
    m_page.Focus(CATEGORY_LIST);
    m_addMode = true;
}

void CShipConstructScreen::PlaceItem()
{
    const CCampaign* campaign = GetGameCampaign();
    CShipConstructGrid* grid = GetGrid();
    const int position = GetSelection(m_page, ITEM_LIST);
    if (!campaign || !grid || position < 0 || position >= static_cast<int>(m_records.size()))
        return;
    const SStoreRecord& item = campaign->GetState().store[m_records[position]];
    // With the lists and buttons disabled and the GUI focus dropped, the grid takes over the input
    // and places the chosen kind and definition.
    for (int id : {CATEGORY_LIST, ITEM_LIST, ADD_COMPONENT, EDIT_PODS})
        m_page.SetEnabled(id, false);
    if (g_gui)
        g_gui->SetFocus(-1);
    grid->SetSelection(item.kind, item.definition);
}

void CShipConstructScreen::StartEditing()
{
    CShipConstructGrid* grid = GetGrid();
    if (!grid)
        return;
    m_page.SetEnabled(ADD_COMPONENT, false);
    m_page.SetEnabled(EDIT_PODS, false);
    m_page.SetEnabled(DONE, false);
    if (g_gui)
        g_gui->SetFocus(-1);
    m_editMode = true;
    // The grid takes the input from the current screen time; the GUI focus has already been
    // dropped.
    grid->GiveInput(GetScreenTime());
}

void CShipConstructScreen::BackOut()
{
    CShipConstructGrid* grid = GetGrid();
    m_page.SetEnabled(DONE, true);
    // The modes are read before they are cleared, so the focus can return to the button that
    // started them over the default RefreshButtons chose.
    const bool edit = m_editMode;
    const bool add = m_addMode;
    m_editMode = false;
    m_addMode = false;
    RefreshButtons();
    ClearLists();
    if (edit && m_page.IsEnabled(EDIT_PODS))
        m_page.Focus(EDIT_PODS);
    else if (add && m_page.IsEnabled(ADD_COMPONENT))
        m_page.Focus(ADD_COMPONENT);
    if (grid)
    {
        grid->SetFinished(true);
        grid->ClearPlacement();
    }
}

// The grid picked: a placement is done (add mode), or a fitted pod is chosen (edit mode).
void CShipConstructScreen::OnGridPick()
{
    CShipConstructGrid* grid = GetGrid();
    // Cleared first so the same pick is not handled again on the next frame.
    grid->ClearPicked();
    if (m_addMode)
    {
        // In add mode the pick means the grid has finished the placement: the lists are closed,
        // and the buttons and figures are refreshed.
        m_addMode = false;
        m_page.SetEnabled(DONE, true);
        ClearLists();
        RefreshButtons();
        RefreshFigures();
        return;
    }
    if (!m_editMode)
        return;
    const CShipConstructGrid::SCell cursor = grid->GetCursor();
    const SShipPod* pod = grid->FindPodAt(cursor.x, cursor.y);
    // An empty cell or an empty pod is ignored, and edit mode goes on.
    if (!pod || pod->m_kind == COMPONENT_NONE)
        return;
    grid->SetFinished(true);
    OpenModifyPopup();
}

void CShipConstructScreen::ShowPodUnderCursor()
{
    const CShipConstructGrid* grid = GetGrid();
    const CShipComponentDatabase* database = GetLevelShipDatabase();
    const CShipConfig* design = GetDesign();
    if (!grid || !database || !design)
        return;
    const CShipConstructGrid::SCell cursor = grid->GetCursor();
    const SShipPod* pod = grid->FindPodAt(cursor.x, cursor.y);
    const CShipComponentDef* def = pod ? database->GetComponentDef(pod->m_kind, pod->m_defIndex) : nullptr;
    const SComponentCategory* category = def ? database->GetCategory(pod->m_kind) : nullptr;
    CGuiListButton* categories = m_page.FindList(CATEGORY_LIST);
    CGuiListButton* items = m_page.FindList(ITEM_LIST);
    if (!def || !category)
    {
        SetListTexts(categories, {0});
        SetListTexts(items, {0});
        m_page.SetText(DESCRIPTION, u"...");
        return;
    }
    SetListTexts(categories, {category->m_displayStringId});
    SetListTexts(items, {def->m_displayStringId});
    std::u16string text = LookUpText(def->m_descriptionStringId);
    // The pod's index is its offset in the design's pod array; a weapon in both groups gets both
    // suffixes.
    const int32_t index = static_cast<int32_t>(pod - design->m_pods);
    for (int group = 1; group <= 2; ++group)
        if (IsWeaponKind(pod->m_kind) && design->IsInWeaponGroup(group, index))
            text += group == 1 ? u" (group 1)" : u" (group 2)";
    m_page.SetText(DESCRIPTION, text);
}

// ---- the modify-pod popup ----------------------------------------------------------------

void CShipConstructScreen::OpenModifyPopup()
{
    m_modifyChoice = 0;
    if (!OpenPopup(MODIFY_POPUP, MODIFY_REMOVE))
    {
        // Without its popup the pod cannot be changed: edit mode goes on.
        if (CShipConstructGrid* grid = GetGrid())
            grid->GiveInput(GetScreenTime());
        return;
    }
    ShowModifyChoices();
    ArmInputGate();
}

void CShipConstructScreen::ShowModifyChoices()
{
    const CShipConstructGrid* grid = GetGrid();
    const SShipPod* pod = grid ? grid->FindPodAt(grid->GetCursor().x, grid->GetCursor().y) : nullptr;
    const bool weapon = pod && IsWeaponKind(pod->m_kind);
    m_modifyChoice = 0;
    // First stage: the action choices are enabled, the group choices only for a weapon pod, and
    // apply and back stay off until a choice is recorded.
    for (int id : {MODIFY_REMOVE, MODIFY_SELL, MODIFY_KEEP})
        m_popup.SetEnabled(id, true);
    m_popup.SetEnabled(MODIFY_GROUP_1, weapon);
    m_popup.SetEnabled(MODIFY_GROUP_2, weapon);
    m_popup.SetEnabled(MODIFY_APPLY, false);
    m_popup.SetEnabled(MODIFY_BACK, false);
    m_popup.Focus(MODIFY_REMOVE);
}

void CShipConstructScreen::RecordModifyChoice(int choice)
{
    m_modifyChoice = choice;
    // Second stage: every id from MODIFY_REMOVE to MODIFY_KEEP is disabled, leaving apply and
    // back, and the chosen id waits for ApplyModifyChoice.
    for (int id = MODIFY_REMOVE; id <= MODIFY_KEEP; ++id)
        m_popup.SetEnabled(id, false);
    m_popup.SetEnabled(MODIFY_APPLY, true);
    m_popup.SetEnabled(MODIFY_BACK, true);
    m_popup.Focus(MODIFY_APPLY);
}

// A refused choice (no room in the stores, stocks full, a full group) leaves the pod
// as it was; the popup closes all the same.
void CShipConstructScreen::ApplyModifyChoice()
{
    CCampaign* campaign = GetGameCampaign();
    const CShipComponentDatabase* database = GetLevelShipDatabase();
    CShipConfig* design = GetDesign();
    CShipConstructGrid* grid = GetGrid();
    if (campaign && database && design && grid)
    {
        const CShipConstructGrid::SCell cursor = grid->GetCursor();
        const SShipPod* pod = grid->FindPodAt(cursor.x, cursor.y);
        // A cursor off any pod gives index -1, which is still passed on to ReturnPodToStore or
        // SellPod.
        const int32_t index = pod ? static_cast<int32_t>(pod - design->m_pods) : -1;
        // Grouping addresses the pod by its cursor cell, not by its index.
        const CVector2D position(static_cast<float>(cursor.x), static_cast<float>(cursor.y));
        switch (m_modifyChoice)
        {
        case MODIFY_REMOVE:
            ReturnPodToStore(*campaign, *design, index);
            break;
        case MODIFY_SELL:
            SellPod(*campaign, *database, *design, index);
            break;
        case MODIFY_GROUP_1:
        case MODIFY_GROUP_2:
            if (pod && IsWeaponKind(pod->m_kind))
                design->AssignToWeaponGroup(m_modifyChoice == MODIFY_GROUP_1 ? 1 : 2, position);
            break;
        // Keep, or no choice at all, changes nothing.
        default:
            break;
        }
    }
    ClosePopup(-1);
    m_modifyChoice = 0;
    m_editMode = false;
    if (grid)
        grid->SetFinished(true);
    m_page.SetEnabled(DONE, true);
    ClearLists();
    RefreshButtons();
    RefreshFigures();
}

// ---- done ----------------------------------------------------------------------------------

void CShipConstructScreen::CommitIfNew()
{
    // The flag is cleared before committing, so Hide after Finish does not commit a second time.
    if (!m_newDesign)
        return;
    m_newDesign = false;
    CCampaign* campaign = GetGameCampaign();
    const CShipComponentDatabase* database = GetLevelShipDatabase();
    if (campaign && database)
        CommitNewDesign(*campaign, *database, m_slot);
}

void CShipConstructScreen::Finish()
{
    // In the tutorial's construct step, done opens the chat instead of leaving the screen.
    if (m_flow.GetDirector().GetTutorialStep() == STEP_CONSTRUCT)
    {
        OpenChat(CHAT_DONE);
        return;
    }
    CommitIfNew();
    if (CShipConstructGrid* grid = GetGrid())
        grid->HideIcons();
    m_flow.GetDirector().StopSequence();
    m_flow.SetScreen(SCREEN_SHIP_SELECT);
}

void CShipConstructScreen::OpenChat(const char* file)
{
    // A chat that fails to load leaves the flow's chat state unchanged.
    if (!m_chat.Load(file, m_id))
        return;
    m_chat.SetVisible(CHAT_BOX, true);
    m_chat.Focus(CHAT_CLOSE);
    m_flow.SetChatClosed(false);
}

void CShipConstructScreen::CloseChat()
{
    if (!m_chat.IsLoaded())
        return;
    m_chat.SetVisible(CHAT_BOX, false);
    m_chat.Destroy();
    m_flow.SetChatClosed(true);
    m_page.Focus(DONE);
}

// ---- the frame and events --------------------------------------------------------------------

void CShipConstructScreen::Update()
{
    CShipConstructGrid* grid = GetGrid();
    if (!grid)
        return;
    grid->Update();
    if (grid->IsPicked())
        OnGridPick();
    // A back from the grid's second button or a held right mouse button counts only when no popup
    // or chat is up and the keyboard gate is open.
    const bool quiet = !IsPopupOpen() && !IsChatOpen() && m_flow.IsChatClosed() &&
                       m_flow.GetGame().GetDirector().IsGateOpen(GATE_GUI_KEYBOARD);
    const bool back = grid->IsSecondButton() || (g_gui && g_gui->IsRightButtonHeld());
    if (quiet && back && (m_addMode || m_editMode))
        BackOut();
    // Skipped while the popup is open, so the lists do not change under it.
    if (m_editMode && !IsPopupOpen())
        ShowPodUnderCursor();
    RefreshFigures();
}

void CShipConstructScreen::HandleEvent(int32_t controlId, int32_t event, int32_t value)
{
    if (IsChatOpen())
    {
        if (controlId == CHAT_CLOSE && event == GUI_EVENT_ACTIVATED)
            CloseChat();
        return;
    }
    if (IsPopupOpen())
    {
        // Back inside the popup returns to the first stage once a choice is recorded; before a
        // choice it does nothing.
        if (event == GUI_EVENT_ACTION && value == GUI_ACTION_BACK && m_modifyChoice != 0)
            ShowModifyChoices();
        if (event != GUI_EVENT_ACTIVATED)
            return;
        if (controlId >= MODIFY_REMOVE && controlId <= MODIFY_KEEP)
            RecordModifyChoice(controlId);
        else if (controlId == MODIFY_APPLY)
            ApplyModifyChoice();
        else if (controlId == MODIFY_BACK)
        {
            ShowModifyChoices();
            m_page.SetEnabled(DONE, true);
        }
        return;
    }
    if (event == GUI_EVENT_ACTION)
    {
        if (value == GUI_ACTION_BACK)
        {
            // Back is ignored while a chat is up or the keyboard gate is shut; otherwise it leaves
            // add or edit mode, or moves the focus to DONE.
            if (m_flow.IsChatClosed() && m_flow.GetGame().GetDirector().IsGateOpen(GATE_GUI_KEYBOARD))
            {
                if (m_addMode || m_editMode)
                    BackOut();
                else if (controlId != DONE)
                    m_page.Focus(DONE);
            }
            return;
        }
        // Left and right change a list's option, and each list refreshes what depends on it.
        if (value != GUI_ACTION_LEFT && value != GUI_ACTION_RIGHT)
            return;
        if (controlId == HULL_CHOOSER)
            ChooseHull();
        else if (controlId == CATEGORY_LIST)
            FillItemList();
        else if (controlId == ITEM_LIST)
            ShowItemDescription();
        return;
    }
    if (event != GUI_EVENT_ACTIVATED)
        return;
    switch (controlId)
    {
    case DONE:
        Finish();
        break;
    case EDIT_PODS:
        StartEditing();
        break;
    case ADD_COMPONENT:
        // Checked again, since the stores or the design may have changed since the button was
        // enabled.
        if (CanAddComponent())
            StartAdding();
        break;
    case CATEGORY_LIST:
        // Activating the category list moves on to the item list; activating an item places it.
        m_page.Focus(ITEM_LIST);
        break;
    case ITEM_LIST:
        PlaceItem();
        break;
    default:
        break;
    }
}
