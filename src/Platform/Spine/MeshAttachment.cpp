/*
 * Maps a mesh's region coordinates onto the atlas page and lets a linked mesh copy its parent's
 * geometry. Page coordinates are not copied, since the linked mesh has its own region: call
 * updateUVs after setParentMesh.
 */
#include "Platform/Spine/MeshAttachment.h"

#include "Platform/Spine/AtlasRegion.h"

namespace spine
{
void MeshAttachment::updateUVs()
{
    uvs.resize(regionUVs.size());
    const AtlasRegion& r = *mRegion;
    float w = r.u2 - r.u, h = r.v2 - r.v;
    for (size_t i = 0; i + 1 < regionUVs.size(); i += 2)
    {
        float s = regionUVs[i], t = regionUVs[i + 1];
        if (r.rotate)
        {
            // Stored turned counter-clockwise: image x runs up the page, image y runs right.
            uvs[i] = r.u + t * w;
            uvs[i + 1] = r.v + (1 - s) * h;
        }
        else
        {
            uvs[i] = r.u + s * w;
            uvs[i + 1] = r.v + t * h;
        }
    }
}

void MeshAttachment::setParentMesh(const MeshAttachment* parent)
{
    // Null drops the link but leaves geometry copied earlier in place.
    mParent = parent;
    if (!parent)
        return;
    bones = parent->bones;
    vertices = parent->vertices;
    worldVerticesLength = parent->worldVerticesLength;
    regionUVs = parent->regionUVs;
    triangles = parent->triangles;
    hullLength = parent->hullLength;
    width = parent->width;
    height = parent->height;
}
} // namespace spine
