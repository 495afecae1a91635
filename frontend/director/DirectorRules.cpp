// The story's rules as the world and the ships read them (EDirectorRule): each is
// answered here from the director's progress stage, tutorial step and chat on show,
// so that nothing below the front end knows those numbers.

#include "frontend/director/SequenceDirector.h"
#include "world/links/DirectorLink.h"

bool CSequenceDirector::IsRuleInForce(int rule) const
{
    const bool chatOnShow = m_chatPage != -1;
    switch (rule)
    {
    // Flight school keeps the ship, the station and the node as they are.
    case RULE_SHIP_CANNOT_DIE:
    case RULE_NO_ZONE_ATTACKS:
    case RULE_MINING_SHIPS_STAY:
    case RULE_STATION_SHUNS_BOSS_NODE:
    case RULE_STATION_PROTECTED:
        return m_stage == STAGE_TUTORIAL;
    case RULE_MAP_HINTS:
        return m_stage == STAGE_CAMPAIGN;
    case RULE_NO_DANGEROUS_JUMPS:
        return m_step == STEP_FIRST_MAP;
    // Until the first warp's lesson gets going, a docked ship mines on.
    case RULE_BACK_TO_MINING:
        return m_step == STEP_FIRST_WARP && m_sub == 0;
    case RULE_STATION_ALWAYS_DOCKS:
        return m_step == STEP_DOCKING || m_step == STEP_GEMS;
    case RULE_NO_MENU_ON_ARRIVAL:
        return m_step == STEP_DEFENCE;
    // The tutorial's station lessons, any chat and the campaign's end launch no ship.
    case RULE_STATION_KEEPS_SHIP:
        return (m_step >= STEP_DOCKING && m_step <= STEP_DEFENCE) || chatOnShow || m_stage == STAGE_CAMPAIGN_OVER;
    case RULE_CHAT_ON_SHOW:
        return chatOnShow;
    case RULE_QUEEN_MAY_DIE:
        return m_chatPage == QUEEN_STRIKE_CHAT;
    default:
        return false;
    }
}

bool CSequenceDirector::IsBossChatOnShow(int boss) const
{
    return m_chatPage == BOSS_CHAT_FIRST + boss;
}
