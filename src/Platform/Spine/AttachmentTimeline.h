#pragma once
#include <string>
#include <vector>

#include "Platform/Spine/Timeline.h"

namespace spine
{
// Which attachment a slot shows; each key holds until the next (an empty name shows nothing).
class AttachmentTimeline : public Timeline
{
public:
    AttachmentTimeline(int slotIndex, size_t frameCount);

    void setFrame(size_t frame, float time, const std::string& attachmentName);
    void apply(Skeleton& skeleton, float time, float alpha, MixBlend blend) const override;
    void resetToSetup(Skeleton& skeleton, float alpha) const override;
    int getPropertyId() const override { return (4 << 24) | mSlotIndex; }

private:
    void show(Skeleton& skeleton, const std::string& name) const;

    int mSlotIndex;
    std::vector<std::string> mNames;
};
} // namespace spine
