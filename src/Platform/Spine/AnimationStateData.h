#pragma once
#include <map>
#include <string>
#include <utility>

namespace spine
{
class Animation;
class SkeletonData;

// Crossfade durations (seconds) between pairs of animations, shared by every AnimationState made on it.
class AnimationStateData
{
public:
    explicit AnimationStateData(SkeletonData* skeletonData) : mSkeletonData(skeletonData) {}

    // By animation name; false (nothing stored) when either name is not in the skeleton data.
    bool setMix(const std::string& fromName, const std::string& toName, float duration);
    void setMix(const Animation* from, const Animation* to, float duration);
    // The pair's duration, else the default mix.
    float getMix(const Animation* from, const Animation* to) const;
    void setDefaultMix(float duration) { mDefaultMix = duration; }
    float getDefaultMix() const { return mDefaultMix; }
    SkeletonData* getSkeletonData() const { return mSkeletonData; }

private:
    SkeletonData* mSkeletonData;
    float mDefaultMix = 0;
    std::map<std::pair<const Animation*, const Animation*>, float> mMixes;
};
} // namespace spine
