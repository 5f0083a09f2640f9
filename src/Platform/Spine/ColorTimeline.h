#pragma once
#include "Platform/Spine/Timeline.h"

namespace spine
{
// A slot's colour, r, g, b, a keyed absolutely.
class ColorTimeline : public Timeline
{
public:
    ColorTimeline(int slotIndex, size_t frameCount) : Timeline(frameCount, 4), mSlotIndex(slotIndex) {}

    void apply(Skeleton& skeleton, float time, float alpha, MixBlend blend) const override;
    void resetToSetup(Skeleton& skeleton, float alpha) const override;
    int getPropertyId() const override { return (5 << 24) | mSlotIndex; }

private:
    int mSlotIndex;
};
} // namespace spine
