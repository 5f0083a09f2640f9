/*
 * Builds a posable instance from shared skeleton data and manages its slots, skin and draw order.
 * Bones and slots are owned here in data order, so a data index also finds the instance; the draw
 * order merely points at those slots. After a pose changes, updateWorldTransform must run before
 * world positions are read. Attachment lookups go through the current skin to the default skin.
 */
#include "Platform/Spine/Skeleton.h"

#include "Platform/Spine/Bone.h"
#include "Platform/Spine/BoneData.h"
#include "Platform/Spine/SkeletonData.h"
#include "Platform/Spine/Skin.h"
#include "Platform/Spine/Slot.h"
#include "Platform/Spine/SlotData.h"

namespace spine
{
Skeleton::Skeleton(SkeletonData* data) : mData(data)
{
    // Without data the skeleton stays empty, and looking up a bone or slot gives null or -1.
    if (!mData)
        return;
    for (const auto& boneData : mData->getBones())
    {
        // The parent's index must be lower than this bone's, since its instance has to be in
        // mBones already.
        Bone* parent = boneData->parent ? mBones[boneData->parent->index].get() : nullptr;
        mBones.push_back(std::make_unique<Bone>(*boneData, *this, parent));
    }
    for (const auto& slotData : mData->getSlots())
    {
        mSlots.push_back(std::make_unique<Slot>(*slotData, *mBones[slotData->boneData->index]));
        // Gives the draw order its full length, which setSlotsToSetupPose relies on as it assigns
        // by index.
        mDrawOrder.push_back(mSlots.back().get());
    }
    setSlotsToSetupPose();
    updateWorldTransform();
}

Skeleton::~Skeleton() = default;

void Skeleton::setToSetupPose()
{
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose()
{
    for (auto& bone : mBones)
        bone->setToSetupPose();
}

void Skeleton::setSlotsToSetupPose()
{
    for (size_t i = 0; i < mSlots.size(); ++i)
    {
        mDrawOrder[i] = mSlots[i].get();
        mSlots[i]->setToSetupPose();
    }
}

void Skeleton::updateWorldTransform()
{
    // List order puts a parent before its children, so a child reads a fresh parent transform.
    for (auto& bone : mBones)
        bone->updateWorldTransform();
}

void Skeleton::setSkin(Skin* skin)
{
    if (skin == mSkin)
        return;
    if (skin)
    {
        for (auto& slot : mSlots)
        {
            // The lookup below goes to the new skin alone. A slot whose name it lacks keeps its
            // attachment, and so do the slots when the skin is set to null.
            const std::string& name = mSkin ? slot->getAttachmentName() : slot->getData().attachmentName;
            if (name.empty())
                continue;
            if (Attachment* attachment = skin->getAttachment(slot->getData().index, name))
                slot->setAttachment(attachment, name);
        }
    }
    mSkin = skin;
}

bool Skeleton::setSkin(const std::string& name)
{
    Skin* skin = mData ? mData->findSkin(name) : nullptr;
    if (!skin)
        return false;
    setSkin(skin);
    return true;
}

Attachment* Skeleton::getAttachment(int slotIndex, const std::string& name) const
{
    if (mSkin)
        if (Attachment* attachment = mSkin->getAttachment(slotIndex, name))
            return attachment;
    Skin* defaultSkin = mData ? mData->getDefaultSkin() : nullptr;
    return defaultSkin ? defaultSkin->getAttachment(slotIndex, name) : nullptr;
}

bool Skeleton::setAttachment(const std::string& slotName, const std::string& attachmentName)
{
    Slot* slot = findSlot(slotName);
    if (!slot)
        return false;
    if (attachmentName.empty())
    {
        slot->setAttachment(nullptr, attachmentName);
        return true;
    }
    Attachment* attachment = getAttachment(slot->getData().index, attachmentName);
    // An unknown name leaves the slot's current attachment in place.
    if (!attachment)
        return false;
    slot->setAttachment(attachment, attachmentName);
    return true;
}

Bone* Skeleton::findBone(const std::string& name) const
{
    for (const auto& bone : mBones)
        if (bone->getData().name == name)
            return bone.get();
    return nullptr;
}

Slot* Skeleton::findSlot(const std::string& name) const
{
    int index = findSlotIndex(name);
    return index < 0 ? nullptr : mSlots[index].get();
}

int Skeleton::findSlotIndex(const std::string& name) const
{
    for (size_t i = 0; i < mSlots.size(); ++i)
        if (mSlots[i]->getData().name == name)
            return static_cast<int>(i);
    return -1;
}

Bone* Skeleton::getRootBone() const
{
    return mBones.empty() ? nullptr : mBones.front().get();
}
} // namespace spine
