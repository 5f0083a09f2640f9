/*
 * Stores crossfade durations under ordered pairs of animation pointers, so a mix from A to B says
 * nothing about B to A. The name overload resolves both names first, and getMix falls back to the
 * default.
 */
#include "Platform/Spine/AnimationStateData.h"

#include "Platform/Spine/SkeletonData.h"

namespace spine
{
bool AnimationStateData::setMix(const std::string& fromName, const std::string& toName, float duration)
{
    const Animation* from = mSkeletonData ? mSkeletonData->findAnimation(fromName) : nullptr;
    const Animation* to = mSkeletonData ? mSkeletonData->findAnimation(toName) : nullptr;
    if (!from || !to)
        return false;
    setMix(from, to, duration);
    return true;
}

void AnimationStateData::setMix(const Animation* from, const Animation* to, float duration)
{
    // Setting the same pair again overwrites its duration.
    mMixes[{from, to}] = duration;
}

float AnimationStateData::getMix(const Animation* from, const Animation* to) const
{
    auto it = mMixes.find({from, to});
    return it == mMixes.end() ? mDefaultMix : it->second;
}
} // namespace spine
