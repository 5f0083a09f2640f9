#pragma once
#include "Core/IBase.h"

namespace spine
{
class Atlas;
class SkeletonData;
class AnimationStateData;
} // namespace spine

// The payload of a Spine animation resource: one ".anim" file's atlas, skeleton data and
// crossfade table, all owned.
class SpineData : public IBase
{
    VORLUNE_TYPE(SpineData, "IBase")

public:
    static constexpr float kInitialScale = 0.001f;

    SpineData() = default;
    ~SpineData() override;
    SpineData(const SpineData&) = delete;
    SpineData& operator=(const SpineData&) = delete;

    // Deletes the skeleton data, the atlas and the crossfade table, in this order, and forgets them.
    void Clear();
    spine::Atlas* GetAtlas() const { return mAtlas; }

    spine::Atlas* mAtlas = nullptr;
    spine::SkeletonData* mSkeletonData = nullptr;
    spine::AnimationStateData* mAnimationStateData = nullptr;
    float mScale = kInitialScale; // what the skeleton JSON was read at
};
