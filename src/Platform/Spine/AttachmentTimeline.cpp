/*
 * Switches a slot's attachment in steps: apply picks the key for the given time and show sets it
 * on the slot. Names are resolved through the skeleton on every call. Attachments cannot be
 * blended, so alpha is ignored and a change takes effect at once, even during a crossfade.
 */
#include "Platform/Spine/AttachmentTimeline.h"

#include "Platform/Spine/Skeleton.h"
#include "Platform/Spine/Slot.h"
#include "Platform/Spine/SlotData.h"

namespace spine
{
AttachmentTimeline::AttachmentTimeline(int slotIndex, size_t frameCount)
    : Timeline(frameCount, 0), mSlotIndex(slotIndex), mNames(frameCount)
{
}

void AttachmentTimeline::setFrame(size_t frame, float time, const std::string& attachmentName)
{
    // The base class keeps only the times, as this timeline has zero values per frame.
    Timeline::setFrame(frame, time, nullptr);
    mNames[frame] = attachmentName;
}

void AttachmentTimeline::show(Skeleton& skeleton, const std::string& name) const
{
    if (static_cast<size_t>(mSlotIndex) >= skeleton.getSlots().size())
        return; // an animation of other skeleton data
    Slot& slot = *skeleton.getSlots()[mSlotIndex];
    slot.setAttachment(name.empty() ? nullptr : skeleton.getAttachment(mSlotIndex, name), name);
}

void AttachmentTimeline::apply(Skeleton& skeleton, float time, float, MixBlend blend) const
{
    if (getFrameCount() == 0 || time < getFrameTime(0))
    {
        // Before the first key, Replace leaves the slot as earlier timelines set it.
        if (blend == MixBlend::Setup)
            resetToSetup(skeleton, 1.0f);
        return;
    }
    show(skeleton, mNames[findFrame(time)]);
}

void AttachmentTimeline::resetToSetup(Skeleton& skeleton, float) const
{
    // show has the same check, but the slot is already read here to get its setup name.
    if (static_cast<size_t>(mSlotIndex) >= skeleton.getSlots().size())
        return;
    show(skeleton, skeleton.getSlots()[mSlotIndex]->getData().attachmentName);
}
} // namespace spine
