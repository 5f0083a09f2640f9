#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Platform/Spine/Timeline.h"

namespace spine
{
class Skeleton;

// Named timelines; duration in seconds is the time of the last key.
class Animation
{
public:
    Animation(const std::string& name, std::vector<std::unique_ptr<Timeline>> timelines, float duration);
    ~Animation();
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // Poses the skeleton at time (seconds); a looping animation wraps time into its duration.
    void apply(Skeleton& skeleton, float time, bool loop, float alpha, MixBlend blend) const;
    bool hasProperty(int propertyId) const;

    const std::string& getName() const { return mName; }
    float getDuration() const { return mDuration; }
    const std::vector<std::unique_ptr<Timeline>>& getTimelines() const { return mTimelines; }

private:
    std::string mName;
    std::vector<std::unique_ptr<Timeline>> mTimelines;
    std::vector<int> mPropertyIds; // sorted
    float mDuration;
};
} // namespace spine
