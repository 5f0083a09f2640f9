#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Platform/Spine/Color.h"

namespace spine
{
class Attachment;
class Bone;
class Skin;
class Slot;
class SkeletonData;

// One posed instance of skeleton data: bones (parents before children), slots and the draw order.
class Skeleton
{
public:
    explicit Skeleton(SkeletonData* data);
    ~Skeleton();
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    void setToSetupPose();
    void setBonesToSetupPose();
    // Setup colours and attachments, setup draw order.
    void setSlotsToSetupPose();
    void updateWorldTransform();
    // Advances the skeleton's own clock (seconds).
    void update(float delta) { mTime += delta; }

    // Slots showing an attachment of the old skin switch to the new skin's attachment of the same
    // name; with no skin before, the setup attachments are looked up in the new one. Null keeps only
    // the default skin.
    void setSkin(Skin* skin);
    bool setSkin(const std::string& name);
    Skin* getSkin() const { return mSkin; }
    // Through the current skin, then the data's default skin; null when neither has it.
    Attachment* getAttachment(int slotIndex, const std::string& name) const;
    // False when the slot or the attachment does not exist; an empty name clears the slot.
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);

    Bone* findBone(const std::string& name) const;
    Slot* findSlot(const std::string& name) const;
    int findSlotIndex(const std::string& name) const;
    Bone* getRootBone() const;

    SkeletonData* getData() const { return mData; }
    const std::vector<std::unique_ptr<Bone>>& getBones() const { return mBones; }
    const std::vector<std::unique_ptr<Slot>>& getSlots() const { return mSlots; }
    // Slots in drawing order, first drawn first; as many entries as slots.
    std::vector<Slot*>& getDrawOrder() { return mDrawOrder; }
    const std::vector<Slot*>& getDrawOrder() const { return mDrawOrder; }

    void setPosition(float px, float py)
    {
        x = px;
        y = py;
    }
    float getTime() const { return mTime; }

    float x = 0, y = 0, scaleX = 1, scaleY = 1;
    Color color;

private:
    SkeletonData* mData;
    std::vector<std::unique_ptr<Bone>> mBones;
    std::vector<std::unique_ptr<Slot>> mSlots;
    std::vector<Slot*> mDrawOrder;
    Skin* mSkin = nullptr;
    float mTime = 0;
};
} // namespace spine
