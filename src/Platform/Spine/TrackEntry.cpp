/*
 * Maps the time an entry has spent on its track to a position inside its animation.
 */
#include "Platform/Spine/TrackEntry.h"

#include <algorithm>
#include <cmath>

namespace spine
{
TrackEntry::TrackEntry(Animation* animation, bool loop, float animationEnd)
    : mAnimation(animation), mLoop(loop), mAnimationEnd(animationEnd)
{
}

TrackEntry::~TrackEntry() = default;

float TrackEntry::getAnimationTime() const
{
    float length = mAnimationEnd - mAnimationStart;
    // With start 1, end 3 and track time 5, fmod(5, 2) is 1 and the result is 2; a zero length
    // would give NaN.
    if (mLoop)
        return length > 0 ? mAnimationStart + std::fmod(mTrackTime, length) : mAnimationStart;
    return std::min(mAnimationStart + mTrackTime, mAnimationEnd);
}

bool TrackEntry::isComplete() const
{
    return mTrackTime >= mAnimationEnd - mAnimationStart;
}
} // namespace spine
