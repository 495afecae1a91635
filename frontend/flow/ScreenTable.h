#pragma once
// The game flow's table of screens (ScreenIds.h): each made through the factory the
// flow is given and loaded once, which one is current, and the ship-construction grid
// that lives as long as the flow. Showing and hiding in turn is the table's; what a
// change of screen does beside that (sequences stopped, keys dropped) is the flow's.

#include "frontend/flow/ScreenIds.h"

#include <memory>

class CComponentStoreLink;
class CFlowScreen;
class CGameFlow;
class CShipConstructGrid;

class CScreenTable
{
public:
    // Makes the screen object of an id (null for ids without one).
    using ScreenFactory = std::unique_ptr<CFlowScreen> (*)(CGameFlow& flow, int id);

    explicit CScreenTable(CGameFlow& flow);
    ~CScreenTable();
    CScreenTable(const CScreenTable&) = delete;
    CScreenTable& operator=(const CScreenTable&) = delete;

    void SetFactory(ScreenFactory factory) { m_factory = factory; }
    // Screen 1, the front-end screens, then the ship-construction grid.
    void CreateAll();
    // Screens 3, 2 and 4 to 16 made afresh, each loading its layout.
    void LoadFrontEnd();
    // During flight only the in-game menu exists: every other screen goes.
    void LoadFlight();
    // Every screen goes, the last first.
    void DeleteAll();

    CFlowScreen* Get(int id) const;
    int GetCurrentId() const { return m_currentId; }
    CFlowScreen* GetCurrent() const { return Get(m_currentId); }
    // The current screen hidden, the id's made current and shown; false (and nothing
    // changes) for an id without a screen object.
    bool Show(int id);
    // The screen hidden, and no longer current if it was.
    void Hide(int id);
    CShipConstructGrid* GetConstructGrid() const { return m_grid.get(); }

private:
    void Make(int id);
    void Delete(int id);

    CGameFlow& m_flow;
    ScreenFactory m_factory = nullptr;
    std::unique_ptr<CFlowScreen> m_screens[SCREEN_TABLE_SIZE];
    std::unique_ptr<CComponentStoreLink> m_gridStore;
    std::unique_ptr<CShipConstructGrid> m_grid;
    int m_currentId = SCREEN_NONE;
};
