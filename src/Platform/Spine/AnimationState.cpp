/*
 * Plays one entry per track and crossfades when a track gets a new animation. Each entry owns the
 * one it replaced through mMixingFrom, so a track is a chain from newest to oldest. setAnimation
 * builds the chain, update advances its clocks, and apply poses it from the oldest entry up. A
 * finished fade is only marked in apply; the next update frees the outgoing entries, which ends
 * the life of any TrackEntry pointer to them.
 */
#include "Platform/Spine/AnimationState.h"

#include <algorithm>

#include "Platform/Spine/Animation.h"
#include "Platform/Spine/AnimationStateData.h"
#include "Platform/Spine/SkeletonData.h"
#include "Platform/Spine/TrackEntry.h"

namespace spine
{
namespace
{
// Longest chain of entries fading out under one another; older ones are cut off.
constexpr int MaxMixDepth = 4;

// Tells whether the entry or anything still fading out beneath it keys the property.
bool ChainKeys(const TrackEntry* entry, int propertyId)
{
    for (; entry; entry = entry->getMixingFrom())
        if (entry->getAnimation()->hasProperty(propertyId))
            return true;
    return false;
}
} // namespace

AnimationState::AnimationState(AnimationStateData* data) : mData(data)
{
}

AnimationState::~AnimationState() = default;

TrackEntry* AnimationState::setAnimation(size_t trackIndex, Animation* animation, bool loop)
{
    if (!animation)
        return nullptr;
    if (trackIndex >= mTracks.size())
        mTracks.resize(trackIndex + 1);
    auto entry = std::make_unique<TrackEntry>(animation, loop, animation->getDuration());
    // The slot stays null from here until the new entry is stored at the end.
    std::unique_ptr<TrackEntry> previous = std::move(mTracks[trackIndex]);
    // An entry replaced before it was ever posed has shown nothing: fade from what it faded from.
    while (previous && !previous->mApplied)
        previous = std::move(previous->mMixingFrom);
    if (previous)
    {
        // Even with a zero mix the old entry is kept for one apply, so that properties only it
        // keyed can be returned to setup.
        entry->mMixDuration = mData ? mData->getMix(previous->getAnimation(), animation) : 0.0f;
        // previous counts as depth 1, so at most four entries remain under the new one; resetting
        // the fourth's mMixingFrom destroys everything older.
        TrackEntry* tail = previous.get();
        for (int depth = 1; tail->mMixingFrom; ++depth, tail = tail->mMixingFrom.get())
            if (depth >= MaxMixDepth)
            {
                tail->mMixingFrom.reset();
                break;
            }
        entry->mMixingFrom = std::move(previous);
    }
    mTracks[trackIndex] = std::move(entry);
    return mTracks[trackIndex].get();
}

TrackEntry* AnimationState::setAnimation(size_t trackIndex, const std::string& animationName, bool loop)
{
    SkeletonData* skeletonData = mData ? mData->getSkeletonData() : nullptr;
    return setAnimation(trackIndex, skeletonData ? skeletonData->findAnimation(animationName) : nullptr, loop);
}

TrackEntry* AnimationState::getCurrent(size_t trackIndex) const
{
    return trackIndex < mTracks.size() ? mTracks[trackIndex].get() : nullptr;
}

void AnimationState::clearTrack(size_t trackIndex)
{
    if (trackIndex < mTracks.size())
        mTracks[trackIndex].reset();
}

void AnimationState::clearTracks()
{
    mTracks.clear();
}

void AnimationState::update(float delta)
{
    delta *= mTimeScale;
    for (auto& track : mTracks)
    {
        if (!track)
            continue;
        TrackEntry* entry = track.get();
        entry->mTrackTime += delta * entry->mTimeScale;
        while (TrackEntry* from = entry->mMixingFrom.get())
        {
            // The fade reached full mix in an earlier apply, so the outgoing entry and all those
            // below it can go.
            if (entry->mMixApplied)
            {
                entry->mMixingFrom.reset();
                break;
            }
            // The fade runs on the incoming entry's time scale, while the outgoing animation keeps
            // its own.
            entry->mMixTime += delta * entry->mTimeScale;
            from->mTrackTime += delta * from->mTimeScale;
            entry = from;
        }
    }
}

bool AnimationState::apply(Skeleton& skeleton)
{
    bool applied = false;
    for (size_t i = 0; i < mTracks.size(); ++i)
        if (mTracks[i])
        {
            applyEntry(*mTracks[i], skeleton, 1.0f, i == 0);
            applied = true;
        }
    return applied;
}

void AnimationState::applyEntry(TrackEntry& entry, Skeleton& skeleton, float alpha, bool base)
{
    entry.mApplied = true;
    const Animation& animation = *entry.getAnimation();
    float time = entry.getAnimationTime();
    TrackEntry* from = entry.mMixingFrom.get();
    if (!from)
    {
        // Only track 0 blends from setup; a higher track must build on what the lower ones posed.
        // The time is passed with loop off so that it is not wrapped again.
        animation.apply(skeleton, time, false, alpha, base ? MixBlend::Setup : MixBlend::Replace);
        return;
    }
    // Outgoing entries pose first, at undiminished alpha, because this entry then blends over
    // their result.
    applyEntry(*from, skeleton, alpha, base);
    // 0.05 s into a 0.2 s mix gives 0.25; a zero duration counts as complete and avoids the
    // division.
    float mix = entry.mMixDuration > 0 ? std::min(1.0f, entry.mMixTime / entry.mMixDuration) : 1.0f;
    if (mix >= 1.0f)
        entry.mMixApplied = true;
    // What the outgoing entries posed fades into this one; what only this one keys rises from setup.
    for (const auto& timeline : animation.getTimelines())
    {
        bool shared = ChainKeys(from, timeline->getPropertyId());
        timeline->apply(skeleton, time, alpha * mix, shared || !base ? MixBlend::Replace : MixBlend::Setup);
    }
    // On higher tracks a reset to setup would wipe out what lower tracks posed.
    if (!base)
        return;
    // What only the outgoing entries keyed returns to setup as they fade.
    std::vector<int> done;
    for (TrackEntry* e = from; e; e = e->getMixingFrom())
        for (const auto& timeline : e->getAnimation()->getTimelines())
        {
            int id = timeline->getPropertyId();
            // Several outgoing entries may key the same property; done makes sure it is faded
            // toward setup only once per apply.
            if (animation.hasProperty(id) || std::find(done.begin(), done.end(), id) != done.end())
                continue;
            done.push_back(id);
            timeline->resetToSetup(skeleton, alpha * mix);
        }
}
} // namespace spine
