/*
 * Poses one bone from keyed rotation, translation, scale or shear. Timeline finds the frame and
 * interpolates, and apply turns the result, which is relative to the setup pose, into a local bone
 * value. A Setup blend starts from the setup value, while the other blends start from whatever the
 * bone holds, so earlier timelines count. Nothing here touches the world matrix, so
 * Bone::updateWorldTransform has to run afterwards.
 */
#include "Platform/Spine/BoneTimeline.h"

#include <cmath>

#include "Platform/Spine/Bone.h"
#include "Platform/Spine/BoneData.h"
#include "Platform/Spine/Skeleton.h"

namespace spine
{
namespace
{
// Into -180..180 degrees.
float WrapDegrees(float degrees)
{
    // Takes off the nearest whole number of turns: 350 becomes -10, and -340 becomes 20.
    return degrees - 360.0f * std::round(degrees / 360.0f);
}
} // namespace

BoneTimeline::BoneTimeline(BoneTimelineKind kind, int boneIndex, size_t frameCount)
    : Timeline(frameCount, kind == BoneTimelineKind::Rotate ? 1 : 2), mKind(kind), mBoneIndex(boneIndex)
{
}

void BoneTimeline::apply(Skeleton& skeleton, float time, float alpha, MixBlend blend) const
{
    // The cast also turns a negative index into a huge one, so one comparison covers both ends.
    if (static_cast<size_t>(mBoneIndex) >= skeleton.getBones().size())
        return; // an animation of other skeleton data
    Bone& bone = *skeleton.getBones()[mBoneIndex];
    const BoneData& setup = bone.getData();
    if (mKind == BoneTimelineKind::Rotate)
    {
        size_t frame = 0;
        float percent = 0;
        if (!locate(time, frame, percent))
        {
            if (blend == MixBlend::Setup)
                bone.rotation = setup.rotation;
            return;
        }
        float r = frameValues(frame)[0];
        // The last key has no successor and holds its value. Otherwise the gap is wrapped before
        // interpolating: from 350 to 10 the step is 20, not -340, so halfway gives 360.
        if (frame + 1 < getFrameCount())
            r += WrapDegrees(frameValues(frame + 1)[0] - r) * percent;
        if (blend == MixBlend::Setup)
            bone.rotation = setup.rotation + WrapDegrees(r) * alpha;
        else
            bone.rotation += WrapDegrees(setup.rotation + r - bone.rotation) * alpha;
        return;
    }
    float* px = nullptr;
    float* py = nullptr;
    float sx = 0, sy = 0;
    switch (mKind)
    {
    case BoneTimelineKind::Translate: px = &bone.x, py = &bone.y, sx = setup.x, sy = setup.y; break;
    case BoneTimelineKind::Scale: px = &bone.scaleX, py = &bone.scaleY, sx = setup.scaleX, sy = setup.scaleY; break;
    default: px = &bone.shearX, py = &bone.shearY, sx = setup.shearX, sy = setup.shearY; break;
    }
    float v[2];
    if (!sample(time, v))
    {
        if (blend == MixBlend::Setup)
        {
            *px = sx;
            *py = sy;
        }
        return;
    }
    // With a setup scale of 2, a key of 1.5 gives 3, and a Setup blend at alpha 0.5 gives 2.5.
    float tx = mKind == BoneTimelineKind::Scale ? v[0] * sx : sx + v[0];
    float ty = mKind == BoneTimelineKind::Scale ? v[1] * sy : sy + v[1];
    if (blend == MixBlend::Setup)
    {
        *px = sx + (tx - sx) * alpha;
        *py = sy + (ty - sy) * alpha;
    }
    else
    {
        *px += (tx - *px) * alpha;
        *py += (ty - *py) * alpha;
    }
}

void BoneTimeline::resetToSetup(Skeleton& skeleton, float alpha) const
{
    if (static_cast<size_t>(mBoneIndex) >= skeleton.getBones().size())
        return;
    Bone& bone = *skeleton.getBones()[mBoneIndex];
    const BoneData& setup = bone.getData();
    switch (mKind)
    {
    // Wrapped, so that the bone turns back the short way: from 350 to a setup of 0 at alpha 0.5 it
    // goes to 355.
    case BoneTimelineKind::Rotate: bone.rotation += WrapDegrees(setup.rotation - bone.rotation) * alpha; break;
    case BoneTimelineKind::Translate:
        bone.x += (setup.x - bone.x) * alpha;
        bone.y += (setup.y - bone.y) * alpha;
        break;
    case BoneTimelineKind::Scale:
        bone.scaleX += (setup.scaleX - bone.scaleX) * alpha;
        bone.scaleY += (setup.scaleY - bone.scaleY) * alpha;
        break;
    case BoneTimelineKind::Shear:
        bone.shearX += (setup.shearX - bone.shearX) * alpha;
        bone.shearY += (setup.shearY - bone.shearY) * alpha;
        break;
    }
}
} // namespace spine
