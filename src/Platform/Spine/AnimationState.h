#pragma once
#include <memory>
#include <string>
#include <vector>

namespace spine
{
class Animation;
class AnimationStateData;
class Skeleton;
class TrackEntry;

// Plays animations on tracks (higher tracks pose over lower ones). Setting an animation on a busy
// track crossfades from what played there over the state data's mix duration for the pair.
class AnimationState
{
public:
    explicit AnimationState(AnimationStateData* data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // Replaces what the track plays; null animation or name not found: nothing changes, null returned.
    TrackEntry* setAnimation(size_t trackIndex, Animation* animation, bool loop);
    TrackEntry* setAnimation(size_t trackIndex, const std::string& animationName, bool loop);
    // The entry playing on the track, or null.
    TrackEntry* getCurrent(size_t trackIndex) const;
    // One slot per track index set so far (entries may be null after clearTrack).
    const std::vector<std::unique_ptr<TrackEntry>>& getTracks() const { return mTracks; }
    void clearTrack(size_t trackIndex);
    void clearTracks();

    // Advances every entry by delta seconds times the time scales.
    void update(float delta);
    // Poses the skeleton's local values; the caller then may change bones before updateWorldTransform.
    bool apply(Skeleton& skeleton);

    float getTimeScale() const { return mTimeScale; }
    void setTimeScale(float scale) { mTimeScale = scale; }
    AnimationStateData* getData() const { return mData; }

private:
    void applyEntry(TrackEntry& entry, Skeleton& skeleton, float alpha, bool base);

    AnimationStateData* mData;
    std::vector<std::unique_ptr<TrackEntry>> mTracks;
    float mTimeScale = 1;
};
} // namespace spine
