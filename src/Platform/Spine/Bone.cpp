/*
 * Turns a bone's local pose into a world matrix and position. (a, c) is the world X axis and (b,
 * d) the Y axis, both including the skeleton's scale. updateWorldTransform reads the parent's
 * finished matrix, so parents must be updated before their children.
 */
#include "Platform/Spine/Bone.h"

#include <cmath>

#include "Platform/Spine/BoneData.h"
#include "Platform/Spine/Skeleton.h"

namespace spine
{
namespace
{
constexpr float DegRad = 3.14159265358979f / 180.0f;
constexpr float RadDeg = 180.0f / 3.14159265358979f;
float CosDeg(float degrees) { return std::cos(degrees * DegRad); }
float SinDeg(float degrees) { return std::sin(degrees * DegRad); }
} // namespace

Bone::Bone(const BoneData& data, Skeleton& skeleton, Bone* parent) : mData(data), mSkeleton(skeleton), mParent(parent)
{
    setToSetupPose();
}

// Resets local values only; the world matrix stays as it was until updateWorldTransform runs.
void Bone::setToSetupPose()
{
    x = mData.x;
    y = mData.y;
    rotation = mData.rotation;
    scaleX = mData.scaleX;
    scaleY = mData.scaleY;
    shearX = mData.shearX;
    shearY = mData.shearY;
}

float Bone::getWorldRotationX() const
{
    return std::atan2(c, a) * RadDeg;
}

void Bone::updateWorldTransform()
{
    const float sx = mSkeleton.scaleX, sy = mSkeleton.scaleY;
    // The Y axis stands 90 degrees from X, so without shear or scale a rotation of 0 gives the
    // identity matrix.
    const float rotationY = rotation + 90 + shearY;
    if (!mParent)
    {
        a = CosDeg(rotation + shearX) * scaleX * sx;
        b = CosDeg(rotationY) * scaleY * sx;
        c = SinDeg(rotation + shearX) * scaleX * sy;
        d = SinDeg(rotationY) * scaleY * sy;
        worldX = x * sx + mSkeleton.x;
        worldY = y * sy + mSkeleton.y;
        return;
    }
    // Copies, because one mode below rewrites them and the parent must stay intact.
    float pa = mParent->a, pb = mParent->b, pc = mParent->c, pd = mParent->d;
    // The position follows the parent's full matrix in every mode; the mode affects only a, b, c
    // and d.
    worldX = pa * x + pb * y + mParent->worldX;
    worldY = pc * x + pd * y + mParent->worldY;
    switch (mData.transformMode)
    {
    case TransformMode::Normal:
    {
        float la = CosDeg(rotation + shearX) * scaleX, lb = CosDeg(rotationY) * scaleY;
        float lc = SinDeg(rotation + shearX) * scaleX, ld = SinDeg(rotationY) * scaleY;
        a = pa * la + pb * lc;
        b = pa * lb + pb * ld;
        c = pc * la + pd * lc;
        d = pc * lb + pd * ld;
        return; // the skeleton's scale is already in the parent's matrix
    }
    case TransformMode::OnlyTranslation:
        a = CosDeg(rotation + shearX) * scaleX;
        b = CosDeg(rotationY) * scaleY;
        c = SinDeg(rotation + shearX) * scaleX;
        d = SinDeg(rotationY) * scaleY;
        break;
    case TransformMode::NoRotationOrReflection:
    {
        // Keep the parent's scale, drop its rotation and any mirroring.
        float s = pa * pa + pc * pc, prx;
        if (s > 0.0001f)
        {
            // The determinant over the squared X length gives the factor for a Y axis
            // perpendicular to X; fabs drops the mirroring.
            s = std::fabs(pa * pd - pb * pc) / s;
            pa /= sx;
            pc /= sy;
            pb = pc * s;
            pd = pa * s;
            prx = std::atan2(pc, pa) * RadDeg;
        }
        else
        {
            // The parent's X axis has almost no length, so its angle is derived from the Y axis
            // instead of dividing by nearly zero.
            pa = 0;
            pc = 0;
            prx = 90 - std::atan2(pd, pb) * RadDeg;
        }
        // Subtracting the parent's angle cancels its rotation: under an unscaled parent at 30
        // degrees, rotation 50 gives rx 20 and a world angle of 50 again.
        float rx = rotation + shearX - prx, ry = rotation + shearY - prx + 90;
        float la = CosDeg(rx) * scaleX, lb = CosDeg(ry) * scaleY;
        float lc = SinDeg(rx) * scaleX, ld = SinDeg(ry) * scaleY;
        a = pa * la - pb * lc;
        b = pa * lb - pb * ld;
        c = pc * la + pd * lc;
        d = pc * lb + pd * ld;
        break;
    }
    case TransformMode::NoScale:
    case TransformMode::NoScaleOrReflection:
    {
        // Keep the parent's rotation at unit scale.
        float cosine = CosDeg(rotation), sine = SinDeg(rotation);
        float za = (pa * cosine + pb * sine) / sx;
        float zc = (pc * cosine + pd * sine) / sy;
        float s = std::sqrt(za * za + zc * zc);
        // A collapsed axis is not inverted, which would blow it up.
        if (s > 0.00001f)
            s = 1 / s;
        za *= s;
        zc *= s;
        s = std::sqrt(za * za + zc * zc);
        // A parent counts as mirrored only if its determinant's sign differs from the one the
        // skeleton's own flips cause; negating s then turns the Y axis around.
        if (mData.transformMode == TransformMode::NoScale && (pa * pd - pb * pc < 0) != ((sx < 0) != (sy < 0)))
            s = -s;
        float r = 3.14159265358979f / 2 + std::atan2(zc, za);
        float zb = std::cos(r) * s, zd = std::sin(r) * s;
        // Rotation is already in za and zc, so only shear and scale are left to apply.
        float la = CosDeg(shearX) * scaleX, lb = CosDeg(90 + shearY) * scaleY;
        float lc = SinDeg(shearX) * scaleX, ld = SinDeg(90 + shearY) * scaleY;
        a = za * la + zb * lc;
        b = za * lb + zb * ld;
        c = zc * la + zd * lc;
        d = zc * lb + zd * ld;
        break;
    }
    }
    // The modes that break out of the switch worked without the skeleton's scale, so it is applied
    // here once.
    a *= sx;
    b *= sx;
    c *= sy;
    d *= sy;
}
} // namespace spine
