#pragma once
#include <memory>
#include <string>
#include <vector>

namespace spine
{
class Animation;
class Skin;
struct BoneData;
struct SlotData;

// Everything read from one skeleton file; shared by every Skeleton made from it.
class SkeletonData
{
public:
    SkeletonData();
    ~SkeletonData();
    SkeletonData(const SkeletonData&) = delete;
    SkeletonData& operator=(const SkeletonData&) = delete;

    BoneData* findBone(const std::string& name) const;
    SlotData* findSlot(const std::string& name) const;
    Skin* findSkin(const std::string& name) const;
    // Names keep their folder form, "Tavik_Jump/Tavik_Jump_Up2".
    Animation* findAnimation(const std::string& name) const;

    const std::vector<std::unique_ptr<BoneData>>& getBones() const { return mBones; }
    const std::vector<std::unique_ptr<SlotData>>& getSlots() const { return mSlots; }
    const std::vector<std::unique_ptr<Skin>>& getSkins() const { return mSkins; }
    const std::vector<std::unique_ptr<Animation>>& getAnimations() const { return mAnimations; }
    // The skin named "default", or null.
    Skin* getDefaultSkin() const { return mDefaultSkin; }
    const std::string& getVersion() const { return mVersion; }

    // Building, for readers. A skin named "default" becomes the default skin.
    void addBone(std::unique_ptr<BoneData> bone);
    void addSlot(std::unique_ptr<SlotData> slot);
    Skin* addSkin(std::unique_ptr<Skin> skin);
    void addAnimation(std::unique_ptr<Animation> animation);
    void setVersion(const std::string& version) { mVersion = version; }

private:
    std::vector<std::unique_ptr<BoneData>> mBones;
    std::vector<std::unique_ptr<SlotData>> mSlots;
    std::vector<std::unique_ptr<Skin>> mSkins;
    std::vector<std::unique_ptr<Animation>> mAnimations;
    Skin* mDefaultSkin = nullptr;
    std::string mVersion;
};
} // namespace spine
