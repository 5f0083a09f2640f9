#pragma once
#include <vector>

#include "Platform/Spine/Color.h"
#include "Platform/Spine/VertexAttachment.h"

namespace spine
{
struct AtlasRegion;

// A textured triangle mesh. regionUVs are 0..1 within the region (v down), uvs the same points on the
// page after updateUVs. A linked mesh shares its parent's vertices, bones, triangles and region UVs and
// only has a region of its own.
class MeshAttachment : public VertexAttachment
{
public:
    MeshAttachment(const std::string& name, AtlasRegion* region) : VertexAttachment(name), mRegion(region) {}
    AttachmentType getType() const override { return AttachmentType::Mesh; }

    void updateUVs();
    // Takes the parent's geometry (linked meshes).
    void setParentMesh(const MeshAttachment* parent);
    const MeshAttachment* getParentMesh() const { return mParent; }

    const std::vector<float>& getUVs() const { return uvs; }
    const std::vector<unsigned short>& getTriangles() const { return triangles; }
    AtlasRegion* getRendererObject() const { return mRegion; }

    std::vector<float> regionUVs;
    std::vector<float> uvs;
    std::vector<unsigned short> triangles;
    // Twice the number of hull vertices (the outline comes first in the vertex list).
    int hullLength = 0;
    float width = 0, height = 0;
    Color color;
    std::string path;

private:
    AtlasRegion* mRegion;
    const MeshAttachment* mParent = nullptr;
};
} // namespace spine
