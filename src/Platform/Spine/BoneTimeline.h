#pragma once
#include "Platform/Spine/Timeline.h"

namespace spine
{
// Keys relative to the bone's setup pose: rotate adds degrees (one value, shortest way round),
// translate and shear add x, y, scale multiplies the setup scale x, y.
enum class BoneTimelineKind { Rotate = 0, Translate = 1, Scale = 2, Shear = 3 };

class BoneTimeline : public Timeline
{
public:
    BoneTimeline(BoneTimelineKind kind, int boneIndex, size_t frameCount);

    void apply(Skeleton& skeleton, float time, float alpha, MixBlend blend) const override;
    void resetToSetup(Skeleton& skeleton, float alpha) const override;
    int getPropertyId() const override { return (static_cast<int>(mKind) << 24) | mBoneIndex; }
    BoneTimelineKind getKind() const { return mKind; }
    int getBoneIndex() const { return mBoneIndex; }

private:
    BoneTimelineKind mKind;
    int mBoneIndex;
};
} // namespace spine
