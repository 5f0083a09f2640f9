#pragma once
#include <memory>

namespace spine
{
class Animation;

// One animation playing on a track. Times in seconds. The animation runs from animationStart to
// animationEnd (its duration unless changed); trackTime counts from the moment it was set.
class TrackEntry
{
public:
    TrackEntry(Animation* animation, bool loop, float animationEnd);
    ~TrackEntry();

    Animation* getAnimation() const { return mAnimation; }
    bool getLoop() const { return mLoop; }
    void setLoop(bool loop) { mLoop = loop; }
    float getTrackTime() const { return mTrackTime; }
    void setTrackTime(float time) { mTrackTime = time; }
    float getAnimationStart() const { return mAnimationStart; }
    void setAnimationStart(float time) { mAnimationStart = time; }
    float getAnimationEnd() const { return mAnimationEnd; }
    void setAnimationEnd(float time) { mAnimationEnd = time; }
    float getTimeScale() const { return mTimeScale; }
    void setTimeScale(float scale) { mTimeScale = scale; }
    // Where in the animation the entry is: wrapped when looping, held at the end otherwise.
    float getAnimationTime() const;
    // A non-looping entry has played to its end, a looping one at least once.
    bool isComplete() const;

    float getMixDuration() const { return mMixDuration; }
    void setMixDuration(float duration) { mMixDuration = duration; }
    float getMixTime() const { return mMixTime; }
    // The entry this one fades in over, or null when the crossfade is done.
    TrackEntry* getMixingFrom() const { return mMixingFrom.get(); }

private:
    friend class AnimationState;
    Animation* mAnimation;
    bool mLoop;
    float mTrackTime = 0;
    float mAnimationStart = 0;
    float mAnimationEnd;
    float mTimeScale = 1;
    float mMixDuration = 0;
    float mMixTime = 0;
    bool mApplied = false;    // posed at least once
    bool mMixApplied = false; // posed with its crossfade complete
    std::unique_ptr<TrackEntry> mMixingFrom;
};
} // namespace spine
