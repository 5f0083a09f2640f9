#pragma once
#include <vector>

namespace spine
{
struct BoneData;
class Skeleton;

// A posed bone. The local pose (degrees, skeleton units) is what animations and callers write;
// updateWorldTransform turns it into the world matrix [a b; c d] and origin worldX, worldY.
class Bone
{
public:
    Bone(const BoneData& data, Skeleton& skeleton, Bone* parent);

    void setToSetupPose();
    // From the local pose and the parent's world transform (already updated: parents come first).
    void updateWorldTransform();

    const BoneData& getData() const { return mData; }
    Skeleton& getSkeleton() const { return mSkeleton; }
    Bone* getParent() const { return mParent; }
    // World rotation of the bone's x axis in degrees.
    float getWorldRotationX() const;

    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;

private:
    const BoneData& mData;
    Skeleton& mSkeleton;
    Bone* mParent;
};
} // namespace spine
