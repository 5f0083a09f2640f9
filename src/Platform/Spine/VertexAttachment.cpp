/*
 * Places an attachment's vertices in the world, either through the slot's own bone or as a
 * weighted sum over bones of the skeleton. Weighted records vary in length, so their lists are
 * walked from the beginning even when only later vertices are wanted.
 */
#include "Platform/Spine/VertexAttachment.h"

#include <algorithm>

#include "Platform/Spine/Bone.h"
#include "Platform/Spine/Skeleton.h"
#include "Platform/Spine/Slot.h"

namespace spine
{
void VertexAttachment::computeWorldVertices(const Slot& slot, size_t start, size_t count, float* worldVertices,
                                            size_t offset, size_t stride) const
{
    size_t end = std::min(start + count, worldVerticesLength);
    if (start >= end)
        return;
    if (bones.empty())
    {
        const Bone& bone = slot.getBone();
        for (size_t v = start, w = offset; v + 2 <= end; v += 2, w += stride)
        {
            float vx = vertices[v], vy = vertices[v + 1];
            worldVertices[w] = vx * bone.a + vy * bone.b + bone.worldX;
            worldVertices[w + 1] = vx * bone.c + vy * bone.d + bone.worldY;
        }
        return;
    }
    const auto& skeletonBones = slot.getSkeleton().getBones();
    // Skip the influences of the vertices before start.
    size_t v = 0, b = 0;
    // A record with n bones takes n + 1 ints and n * 3 floats, so one with 2 bones moves v by 3
    // and b by 6.
    for (size_t i = 0; i < start; i += 2)
    {
        int n = bones[v];
        v += n + 1;
        b += n * 3;
    }
    for (size_t i = start, w = offset; i < end; i += 2, w += stride)
    {
        float wx = 0, wy = 0;
        int n = bones[v++];
        // v and b advance in the loop header, so an influence skipped by continue still leaves the
        // next ones lined up with their weights.
        for (int k = 0; k < n; ++k, ++v, b += 3)
        {
            if (static_cast<size_t>(bones[v]) >= skeletonBones.size())
                continue; // a mesh of other skeleton data: that influence is left out
            const Bone& bone = *skeletonBones[bones[v]];
            float vx = vertices[b], vy = vertices[b + 1], weight = vertices[b + 2];
            wx += (vx * bone.a + vy * bone.b + bone.worldX) * weight;
            wy += (vx * bone.c + vy * bone.d + bone.worldY) * weight;
        }
        worldVertices[w] = wx;
        worldVertices[w + 1] = wy;
    }
}
} // namespace spine
