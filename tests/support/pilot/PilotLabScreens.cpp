// The pilot on the research screen, the station's screen and the grav drive screen:
// the job ChooseLabJob gives is started as a player starts it (the tab, the kind and
// the item stepped to with the arrows, the crew added, Start), and the grav drive
// screen is looked at once every arm's star is earned.

#include "tests/support/pilot/PilotGui.h"
#include "tests/support/pilot/PilotMenus.h"

#include <algorithm>

namespace
{
constexpr int RD_BACK = 10001, RD_RESEARCH_TAB = 10002, RD_MANUFACTURE_TAB = 10003, RD_KIND_LIST = 10004,
              RD_ITEM_LIST = 10005, RD_UNITS = 10006, RD_START = 10009, RD_CREW = 10010;
constexpr int STATION_BACK = 12001, STATION_GRAV_DRIVE = 12007;
constexpr int GRAV_DRIVE_BACK = 13001;
// Frames the research screen is given before the pilot leaves it: its boxes come.
constexpr uint32_t LAB_LOOK_FRAMES = 60;
// Keys a start may take on the research screen before the pilot gives it up.
constexpr int LAB_MOST_PRESSES = 60;

int IndexOf(const std::vector<int32_t>& list, int32_t value)
{
    const auto found = std::find(list.begin(), list.end(), value);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}
} // namespace

void CPilotMenus::StepList(const SPilotView& view, CPilotKeys& keys, int wanted)
{
    const int selected = GetListSelection(view.focus);
    if (wanted < 0 || selected < 0 || selected == wanted)
        Press(view, keys, PILOT_KEY_RETURN, 8);
    else
        Press(view, keys, selected < wanted ? PILOT_KEY_RIGHT : PILOT_KEY_LEFT, 6);
}

void CPilotMenus::Research(const SPilotView& view, CPilotKeys& keys)
{
    if (m_plan.labLookFrame < m_screenSince)
    {
        // A new look: what to start is chosen once, as the screen comes.
        m_labJob = ChooseLabJob(view, m_plan);
        m_labStarted = false;
        m_labPresses = 0;
        m_plan.labLookFrame = view.frame;
        m_plan.labArmsSeen = GetAlienArmsEnabled(view);
        if (m_labJob.kind >= 0)
            m_plan.Log(view.frame, "lab: %s kind %d definition %d", m_labJob.research ? "research" : "manufacture",
                       m_labJob.kind, m_labJob.definition);
    }
    const SPilotView::SLab& lab = view.lab;
    const bool done = m_labJob.kind < 0 || m_labStarted || ++m_labPresses > LAB_MOST_PRESSES;
    if (done)
    {
        if (view.frame < m_screenSince + LAB_LOOK_FRAMES)
            return;
        if (view.focus == RD_KIND_LIST || view.focus == RD_ITEM_LIST || view.focus == RD_UNITS ||
            view.focus == RD_CREW || view.focus == RD_START)
            Press(view, keys, PILOT_KEY_ESCAPE, 10); // out of an open panel
        else
            Choose(view, keys, RD_BACK);
        return;
    }
    const bool busy = m_labJob.research ? lab.researchBusy : lab.manufactureBusy;
    if (busy)
    {
        m_labStarted = true;
        if (!m_labJob.research)
            m_plan.manufactured |= 1u << m_labJob.kind;
        return;
    }
    switch (view.focus)
    {
    case RD_KIND_LIST:
        StepList(view, keys, IndexOf(m_labJob.research ? lab.projects : lab.buildKinds, m_labJob.kind));
        return;
    case RD_ITEM_LIST:
    {
        std::vector<int32_t> definitions;
        for (const SPilotView::SBuildable& item : lab.buildable)
            if (item.kind == m_labJob.kind)
                definitions.push_back(item.definition);
        StepList(view, keys, m_labJob.research ? -1 : IndexOf(definitions, m_labJob.definition));
        return;
    }
    case RD_UNITS:
        Press(view, keys, PILOT_KEY_RETURN, 8);
        return;
    case RD_CREW:
    {
        // Research takes half the crew, the manufacture the rest.
        const int32_t rate = m_labJob.research ? lab.researchRate : lab.manufactureRate;
        const int32_t wanted = m_labJob.research ? std::max(1, lab.crew / 2) : std::max(1, lab.crew - lab.researchRate);
        Press(view, keys, rate < wanted && lab.freeCrew > 0 ? PILOT_KEY_RIGHT : PILOT_KEY_RETURN, 6);
        return;
    }
    case RD_START:
        Press(view, keys, PILOT_KEY_RETURN, 12);
        return;
    default:
        Choose(view, keys, m_labJob.research ? RD_RESEARCH_TAB : RD_MANUFACTURE_TAB);
        return;
    }
}

void CPilotMenus::Station(const SPilotView& view, CPilotKeys& keys)
{
    Choose(view, keys, !m_plan.gravDriveSeen && AreAlienArmsAllEnabled(view) ? STATION_GRAV_DRIVE : STATION_BACK);
}

void CPilotMenus::GravDrive(const SPilotView& view, CPilotKeys& keys)
{
    if (view.frame < m_screenSince + LAB_LOOK_FRAMES)
        return;
    if (!m_plan.gravDriveSeen)
        m_plan.Log(view.frame, "the grav drive screen: every arm's star");
    m_plan.gravDriveSeen = true;
    Choose(view, keys, GRAV_DRIVE_BACK);
}
