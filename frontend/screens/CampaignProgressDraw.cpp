// The research screen's progress graphs: each slot's history drawn as a line from its
// start to the time the whole cost is expected to be paid at the slot's rate.

#include "frontend/campaign/Campaign.h"

#include "platform/Renderer.h"

#include <cmath>

namespace
{
constexpr float GRAPH_LINE_WIDTH = 2.0f;
// The research graph is drawn shifted up and to the left of the manufacture graph.
constexpr float RESEARCH_SHIFT_X = -5.0f;
constexpr float RESEARCH_SHIFT_Y = -4.0f;
const float RESEARCH_COLOUR[3] = {1.0f, 0.0f, 0.0f};
const float MANUFACTURE_COLOUR[3] = {0.0f, 1.0f, 0.0f};
} // namespace

// Until this is called, ComputeProgressPoints returns no points and nothing is drawn.
void CCampaign::SetProgressRect(float x, float y, float width, float height)
{
    m_progressRect = SProgressRect{x, y, width, height};
    m_drawProgress = true;
}

// Returns x,y pairs in virtual screen units. x is the time since the slot's start divided by the
// expected span across the rect's width. y rises from the rect's y as the paid share of the cost
// grows.
std::vector<float> CCampaign::ComputeProgressPoints(bool research) const
{
    std::vector<float> points;
    const SWorkSlot& slot = research ? m_state.researchSlot : m_state.manufactureSlot;
    SCostVector cost;
    if (!m_drawProgress || !slot.IsActive() || slot.historyCount < 2 || !GetSlotCost(research, cost))
        return points;
    const SHistoryEntry& last = slot.history[slot.historyCount - 1];
    const float costSum = cost.Sum();
    // A slot without crew or a cost of nothing has no expected end: no graph.
    if (slot.rate <= 0 || costSum <= 0.0f)
        return points;
    // The span is the time elapsed so far plus the weighted cost still owed times 10000 over the
    // rate. For example, 50 elapsed, 20 owed and a rate of 4000 give 50 + 20*10000/4000 = 100, so
    // the last point sits halfway across.
    const float owed = std::trunc(cost.Weigh()) - last.paid.Weigh();
    const float span = static_cast<float>(last.time - slot.startTime) + owed * 10000.0f / static_cast<float>(slot.rate);
    // The negated comparison also rejects NaN; every point's x is divided by the span.
    if (!(span > 0.0f) || !std::isfinite(span))
        return points;
    const float shiftX = research ? RESEARCH_SHIFT_X : 0.0f;
    const float shiftY = research ? RESEARCH_SHIFT_Y : 0.0f;
    for (int i = 0; i < slot.historyCount; ++i)
    {
        const SHistoryEntry& entry = slot.history[i];
        const float along = static_cast<float>(entry.time - slot.startTime) / span;
        points.push_back(m_progressRect.x + along * m_progressRect.width + shiftX);
        points.push_back(m_progressRect.y - entry.paid.Sum() / costSum * m_progressRect.height + shiftY);
    }
    return points;
}

void CCampaign::DrawResearchProgress(bool research) const
{
    if (!g_renderer || m_overlayTexture < 0)
        return;
    std::vector<float> points = ComputeProgressPoints(research);
    // At least two points are needed for one segment; the ribbon gets one segment fewer than it
    // has points.
    if (points.size() < 4)
        return;
    const float scaleX = g_renderer->GetVirtualScaleX();
    const float scaleY = g_renderer->GetVirtualScaleY();
    // Scales each x and y pair from virtual units by the renderer's scales.
    for (size_t i = 0; i + 1 < points.size(); i += 2)
    {
        points[i] *= scaleX;
        points[i + 1] *= scaleY;
    }
    const float* colour = research ? RESEARCH_COLOUR : MANUFACTURE_COLOUR;
    g_renderer->DrawRibbon(m_overlayTexture, GRAPH_LINE_WIDTH, points.data(), static_cast<int>(points.size() / 2) - 1,
                           0.0f, 0.0f, colour, colour, 1.0f, 1.0f, true, false, false, false);
}

bool CCampaign::LoadOverlayTexture()
{
    // The texture loads once; FreeOverlayTexture resets the index to -1, and DrawResearchProgress
    // draws nothing while it is -1.
    if (m_overlayTexture >= 0)
        return true;
    int index = -1;
    int width = 0;
    int height = 0;
    if (!g_renderer || !g_renderer->LoadTexture(OVERLAY_TEXTURE, true, 0, 0, 1, true, &index, &width, &height))
        return false;
    m_overlayTexture = index;
    return true;
}

void CCampaign::FreeOverlayTexture()
{
    if (m_overlayTexture >= 0 && g_renderer)
        g_renderer->ReleaseTexture(m_overlayTexture);
    m_overlayTexture = -1;
}
