#include "frontend/flow/ScreenTable.h"

#include "frontend/campaign/StoreRules.h"
#include "frontend/flow/FlowScreen.h"
#include "ships/ShipConstructGrid.h"

namespace
{
// The front-end screens in the order they are made.
constexpr int FRONT_END_SCREENS[] = {SCREEN_DEAD,        SCREEN_MAIN_MENU,      SCREEN_ZONE_MAP,    SCREEN_HUB,
                                     SCREEN_SHIP_SELECT, SCREEN_SHIP_CONSTRUCT, SCREEN_SAVE,        SCREEN_LOAD,
                                     SCREEN_RESEARCH,    SCREEN_STORES,         SCREEN_STATION,     SCREEN_GRAV_DRIVE,
                                     SCREEN_OPTIONS,     SCREEN_CONTROLS,       SCREEN_HALL_OF_FAME};
} // namespace

CScreenTable::CScreenTable(CGameFlow& flow) : m_flow(flow)
{
}

CScreenTable::~CScreenTable() = default;

CFlowScreen* CScreenTable::Get(int id) const
{
    return id > 0 && id < SCREEN_TABLE_SIZE ? m_screens[id].get() : nullptr;
}

void CScreenTable::Make(int id)
{
    Delete(id);
    if (!m_factory)
        return;
    m_screens[id] = m_factory(m_flow, id);
    if (m_screens[id])
        m_screens[id]->Load();
}

void CScreenTable::Delete(int id)
{
    if (!m_screens[id])
        return;
    if (m_currentId == id)
        m_currentId = SCREEN_NONE;
    m_screens[id].reset();
}

void CScreenTable::DeleteAll()
{
    for (int id = SCREEN_TABLE_SIZE - 1; id >= 0; --id)
        Delete(id);
    m_grid.reset();
}

void CScreenTable::CreateAll()
{
    Make(SCREEN_IN_GAME);
    LoadFrontEnd();
    // The grid (the screen table's slot 18) lives as long as the flow: its pictures
    // that do not load are left undrawn.
    m_gridStore = std::make_unique<CCampaignStoreLink>();
    m_grid = std::make_unique<CShipConstructGrid>();
    m_grid->SetStore(m_gridStore.get());
    m_grid->Init();
}

void CScreenTable::LoadFrontEnd()
{
    for (int id : FRONT_END_SCREENS)
        Make(id);
}

// The GUI's windows of other owners (the console's among them) stay: only the screens'
// own pages and popups go with them.
void CScreenTable::LoadFlight()
{
    for (int id : FRONT_END_SCREENS)
        Delete(id);
    Make(SCREEN_IN_GAME);
}

bool CScreenTable::Show(int id)
{
    CFlowScreen* screen = Get(id);
    if (!screen)
        return false;
    if (CFlowScreen* current = GetCurrent())
        current->Hide();
    m_currentId = id;
    screen->Show();
    return true;
}

void CScreenTable::Hide(int id)
{
    if (CFlowScreen* screen = Get(id))
        screen->Hide();
    if (m_currentId == id)
        m_currentId = SCREEN_NONE;
}
