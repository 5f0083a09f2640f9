#pragma once
#include <cstddef>

#include "Platform/Spine/Attachment.h"
#include "Platform/Spine/Color.h"

namespace spine
{
class Bone;
struct AtlasRegion;

// A textured quad placed on a bone. Corners in the order bottom-left, upper-left, upper-right,
// bottom-right, for both the world vertices and the texture coordinates.
class RegionAttachment : public Attachment
{
public:
    RegionAttachment(const std::string& name, AtlasRegion* region);
    AttachmentType getType() const override { return AttachmentType::Region; }

    // Recomputes the local corners and texture coordinates after the fields below changed.
    void updateOffset();
    // Writes x, y of the four corners at worldVertices[offset + i * stride].
    void computeWorldVertices(const Bone& bone, float* worldVertices, size_t offset, size_t stride) const;

    // u, v pairs (v down from the page's top) in corner order.
    const float* getUVs() const { return mUVs; }
    const float* getOffset() const { return mOffset; }
    AtlasRegion* getRendererObject() const { return mRegion; }

    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    Color color;
    std::string path;

private:
    AtlasRegion* mRegion;
    float mOffset[8] = {};
    float mUVs[8] = {};
};
} // namespace spine
