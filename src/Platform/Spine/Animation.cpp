/*
 * Applies a set of timelines to a skeleton as one animation. The constructor takes over the
 * timelines and records their property ids in sorted order, so hasProperty can answer by binary
 * search when AnimationState mixes entries.
 */
#include "Platform/Spine/Animation.h"

#include <algorithm>
#include <cmath>

namespace spine
{
Animation::Animation(const std::string& name, std::vector<std::unique_ptr<Timeline>> timelines, float duration)
    : mName(name), mTimelines(std::move(timelines)), mDuration(duration)
{
    for (const auto& timeline : mTimelines)
        mPropertyIds.push_back(timeline->getPropertyId());
    std::sort(mPropertyIds.begin(), mPropertyIds.end());
}

Animation::~Animation() = default;

void Animation::apply(Skeleton& skeleton, float time, bool loop, float alpha, MixBlend blend) const
{
    // fmod maps 2.5 s in a 1 s animation to 0.5; the duration test avoids a NaN time from fmod by
    // zero.
    if (loop && mDuration > 0)
        time = std::fmod(time, mDuration);
    for (const auto& timeline : mTimelines)
        timeline->apply(skeleton, time, alpha, blend);
}

bool Animation::hasProperty(int propertyId) const
{
    return std::binary_search(mPropertyIds.begin(), mPropertyIds.end(), propertyId);
}
} // namespace spine
