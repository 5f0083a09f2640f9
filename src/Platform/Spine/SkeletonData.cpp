/*
 * Owns the bones, slots, skins and animations of one skeleton and finds them by name. Objects are
 * held through unique_ptr, so pointers handed out, such as a bone's parent, stay valid while the
 * lists grow. Searches are linear and return the first match, or null.
 */
#include "Platform/Spine/SkeletonData.h"

#include "Platform/Spine/Animation.h"
#include "Platform/Spine/BoneData.h"
#include "Platform/Spine/Skin.h"
#include "Platform/Spine/SlotData.h"

namespace spine
{
// Defined here rather than in the header, where the element types are incomplete and unique_ptr
// could not delete them.
SkeletonData::SkeletonData() = default;

// Skins hold attachments pointing into nothing else, animations only hold indices: any order is safe.
SkeletonData::~SkeletonData() = default;

void SkeletonData::addBone(std::unique_ptr<BoneData> bone)
{
    mBones.push_back(std::move(bone));
}

void SkeletonData::addSlot(std::unique_ptr<SlotData> slot)
{
    mSlots.push_back(std::move(slot));
}

Skin* SkeletonData::addSkin(std::unique_ptr<Skin> skin)
{
    mSkins.push_back(std::move(skin));
    // The argument has been moved from, so the skin is read back from the list. A later skin of
    // the same name would take over as default.
    if (mSkins.back()->getName() == "default")
        mDefaultSkin = mSkins.back().get();
    return mSkins.back().get();
}

void SkeletonData::addAnimation(std::unique_ptr<Animation> animation)
{
    mAnimations.push_back(std::move(animation));
}

BoneData* SkeletonData::findBone(const std::string& name) const
{
    for (const auto& bone : mBones)
        if (bone->name == name)
            return bone.get();
    return nullptr;
}

SlotData* SkeletonData::findSlot(const std::string& name) const
{
    for (const auto& slot : mSlots)
        if (slot->name == name)
            return slot.get();
    return nullptr;
}

Skin* SkeletonData::findSkin(const std::string& name) const
{
    for (const auto& skin : mSkins)
        if (skin->getName() == name)
            return skin.get();
    return nullptr;
}

Animation* SkeletonData::findAnimation(const std::string& name) const
{
    for (const auto& animation : mAnimations)
        if (animation->getName() == name)
            return animation.get();
    return nullptr;
}
} // namespace spine
