/*
 * Reorders the skeleton's draw list from keyed slot indices. The orders sit in a vector beside the
 * base class's key times, which carry no values of their own, and alpha plays no part.
 */
#include "Platform/Spine/DrawOrderTimeline.h"

#include "Platform/Spine/Skeleton.h"
#include "Platform/Spine/Slot.h"

namespace spine
{
DrawOrderTimeline::DrawOrderTimeline(size_t frameCount) : Timeline(frameCount, 0), mOrders(frameCount)
{
}

void DrawOrderTimeline::setFrame(size_t frame, float time, const std::vector<int>& drawOrder)
{
    Timeline::setFrame(frame, time, nullptr);
    mOrders[frame] = drawOrder;
}

void DrawOrderTimeline::apply(Skeleton& skeleton, float time, float, MixBlend blend) const
{
    if (getFrameCount() == 0 || time < getFrameTime(0))
    {
        if (blend == MixBlend::Setup)
            resetToSetup(skeleton, 1.0f);
        return;
    }
    const std::vector<int>& order = mOrders[findFrame(time)];
    auto& drawOrder = skeleton.getDrawOrder();
    const auto& slots = skeleton.getSlots();
    // An empty key lands here too, which is how the setup order is keyed.
    if (order.size() != slots.size())
    {
        resetToSetup(skeleton, 1.0f);
        return;
    }
    // An index outside the slots falls back to the slot at position i instead of reading past the
    // list.
    for (size_t i = 0; i < order.size(); ++i)
        drawOrder[i] = slots[static_cast<size_t>(order[i]) < slots.size() ? order[i] : i].get();
}

void DrawOrderTimeline::resetToSetup(Skeleton& skeleton, float) const
{
    auto& drawOrder = skeleton.getDrawOrder();
    const auto& slots = skeleton.getSlots();
    for (size_t i = 0; i < slots.size(); ++i)
        drawOrder[i] = slots[i].get();
}
} // namespace spine
