/*
 * Turns a region's placement fields into four corners in bone space and matching page coordinates,
 * then carries the corners into world space. updateOffset does the trigonometry and caches the
 * result, so computeWorldVertices just applies the bone's matrix. A changed field has no effect
 * until updateOffset runs again.
 */
#include "Platform/Spine/RegionAttachment.h"

#include <algorithm>
#include <cmath>

#include "Platform/Spine/AtlasRegion.h"
#include "Platform/Spine/Bone.h"

namespace spine
{
RegionAttachment::RegionAttachment(const std::string& name, AtlasRegion* region) : Attachment(name), mRegion(region)
{
}

void RegionAttachment::updateOffset()
{
    const AtlasRegion& r = *mRegion;
    // An unset original size counts as 1 to keep the divisions below finite.
    float origW = r.originalWidth > 0 ? static_cast<float>(r.originalWidth) : 1.0f;
    float origH = r.originalHeight > 0 ? static_cast<float>(r.originalHeight) : 1.0f;
    // Whitespace the packer stripped is put back by scaling the packed part inside the full size.
    float regionScaleX = width / origW * scaleX;
    float regionScaleY = height / origH * scaleY;
    // Starts at the full image's corner and steps in past the stripped margin. Width 100, original
    // width 50, offset 5 and packed width 40 at scaleX 1 give edges at -50 + 5 * 2 = -40 and -40 +
    // 40 * 2 = 40.
    float localX = -width / 2 * scaleX + r.offsetX * regionScaleX;
    float localY = -height / 2 * scaleY + r.offsetY * regionScaleY;
    float localX2 = localX + r.width * regionScaleX;
    float localY2 = localY + r.height * regionScaleY;
    float radians = rotation * 3.14159265358979f / 180.0f;
    float cosine = std::cos(radians), sine = std::sin(radians);
    const float corners[8] = {localX, localY, localX, localY2, localX2, localY2, localX2, localY};
    for (int i = 0; i < 8; i += 2)
    {
        // Rotation is about the attachment's own centre, so x and y are added after it.
        mOffset[i] = corners[i] * cosine - corners[i + 1] * sine + x;
        mOffset[i + 1] = corners[i] * sine + corners[i + 1] * cosine + y;
    }
    if (r.rotate)
    {
        // Stored turned counter-clockwise: the image's top edge runs down the left side of the rectangle.
        const float uvs[8] = {r.u2, r.v2, r.u, r.v2, r.u, r.v, r.u2, r.v};
        std::copy(uvs, uvs + 8, mUVs);
    }
    else
    {
        const float uvs[8] = {r.u, r.v2, r.u, r.v, r.u2, r.v, r.u2, r.v2};
        std::copy(uvs, uvs + 8, mUVs);
    }
}

void RegionAttachment::computeWorldVertices(const Bone& bone, float* worldVertices, size_t offset, size_t stride) const
{
    for (int i = 0; i < 4; ++i)
    {
        float ox = mOffset[i * 2], oy = mOffset[i * 2 + 1];
        // Offset and stride count floats, so other vertex data can sit between the corners.
        float* out = worldVertices + offset + i * stride;
        out[0] = ox * bone.a + oy * bone.b + bone.worldX;
        out[1] = ox * bone.c + oy * bone.d + bone.worldY;
    }
}
} // namespace spine
