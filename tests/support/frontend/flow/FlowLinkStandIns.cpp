#include "tests/support/frontend/flow/FlowLinkStandIns.h"

void CHarnessDirectorFlow::WriteState(std::vector<uint8_t>& out) const
{
    // Only the stage goes into the block.
    SDirectorBlock block;
    block.stage = m_stage;
    WriteDirectorBlock(block, out);
}

bool CHarnessDirectorFlow::ReadState(const uint8_t* data, size_t size)
{
    SDirectorBlock block;
    if (!ReadDirectorBlock(data, size, block))
        return false;
    m_stage = block.stage == STAGE_NONE ? STAGE_CAMPAIGN : block.stage;
    m_step = -1;
    return true;
}

void CHarnessCampaignFlow::SetGemStock(int kind, int32_t count)
{
    // Out-of-range kinds and slots are dropped without a trace, and the getters answer 0 for them.
    if (IsGemKind(kind))
        m_gems.count[kind] = count;
}

void CHarnessCampaignFlow::SetStoredHull(int slot, int32_t hull)
{
    if (IsSlot(slot))
        m_hull[slot] = hull;
}

void CHarnessCampaignFlow::SetStoredEnergy(int slot, float energy)
{
    if (IsSlot(slot))
        m_energy[slot] = energy;
}
