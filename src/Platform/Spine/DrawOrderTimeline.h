#pragma once
#include <vector>

#include "Platform/Spine/Timeline.h"

namespace spine
{
// The skeleton's draw order; each key holds until the next. A key is the slot index to draw at each
// position, or empty for the setup order.
class DrawOrderTimeline : public Timeline
{
public:
    explicit DrawOrderTimeline(size_t frameCount);

    void setFrame(size_t frame, float time, const std::vector<int>& drawOrder);
    void apply(Skeleton& skeleton, float time, float alpha, MixBlend blend) const override;
    void resetToSetup(Skeleton& skeleton, float alpha) const override;
    int getPropertyId() const override { return 6 << 24; }

private:
    std::vector<std::vector<int>> mOrders;
};
} // namespace spine
