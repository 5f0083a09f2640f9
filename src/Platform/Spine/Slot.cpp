/*
 * Keeps a slot's current colour and attachment, starting from its setup data. Construction copies
 * only the colour; the attachment stays null until setToSetupPose or setAttachment runs.
 */
#include "Platform/Spine/Slot.h"

#include "Platform/Spine/Bone.h"
#include "Platform/Spine/Skeleton.h"
#include "Platform/Spine/SlotData.h"

namespace spine
{
Slot::Slot(const SlotData& data, Bone& bone) : mData(data), mBone(bone)
{
    mColor = data.color;
}

Skeleton& Slot::getSkeleton() const
{
    return mBone.getSkeleton();
}

void Slot::setToSetupPose()
{
    mColor = mData.color;
    if (mData.attachmentName.empty())
        setAttachment(nullptr, std::string());
    else
        setAttachment(getSkeleton().getAttachment(mData.index, mData.attachmentName), mData.attachmentName);
}

void Slot::setAttachment(Attachment* attachment, const std::string& name)
{
    mAttachment = attachment;
    // A failed lookup passes null with a non-empty name; dropping the name keeps the two in step.
    mAttachmentName = attachment ? name : std::string();
}
} // namespace spine
