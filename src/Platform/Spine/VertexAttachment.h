#pragma once
#include <cstddef>
#include <vector>

#include "Platform/Spine/Attachment.h"

namespace spine
{
class Slot;

// An attachment whose vertices follow bones. Unweighted: vertices holds x, y pairs in the slot
// bone's space and bones is empty. Weighted: bones holds, per vertex, a count n then n skeleton bone
// indices; vertices holds, per influence, x, y in that bone's space and a weight.
class VertexAttachment : public Attachment
{
public:
    using Attachment::Attachment;

    // World x, y of the vertices whose floats start at start (count floats, 2 per vertex), written at
    // worldVertices[offset + i * stride].
    void computeWorldVertices(const Slot& slot, size_t start, size_t count, float* worldVertices, size_t offset,
                              size_t stride) const;
    // Twice the vertex count.
    size_t getWorldVerticesLength() const { return worldVerticesLength; }

    std::vector<int> bones;
    std::vector<float> vertices;
    size_t worldVerticesLength = 0;
};
} // namespace spine
