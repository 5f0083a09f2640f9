#pragma once
#include <string>

#include "Platform/Spine/Color.h"

namespace spine
{
class Attachment;
class Bone;
class Skeleton;
struct SlotData;

// A posed slot: its colour and the attachment it shows (null: nothing).
class Slot
{
public:
    Slot(const SlotData& data, Bone& bone);

    // Setup colour and the setup attachment, looked up through the skeleton's skin.
    void setToSetupPose();

    const SlotData& getData() const { return mData; }
    Bone& getBone() const { return mBone; }
    Skeleton& getSkeleton() const;
    Color& getColor() { return mColor; }
    const Color& getColor() const { return mColor; }
    Attachment* getAttachment() const { return mAttachment; }
    // The placeholder name the attachment was found under (empty with no attachment).
    const std::string& getAttachmentName() const { return mAttachmentName; }
    void setAttachment(Attachment* attachment, const std::string& name);

private:
    const SlotData& mData;
    Bone& mBone;
    Color mColor;
    Attachment* mAttachment = nullptr;
    std::string mAttachmentName;
};
} // namespace spine
