/*
 * Turns the type a subclass reports through getType into a class name.
 */
#include "Platform/Spine/Attachment.h"

namespace spine
{
Attachment::~Attachment() = default;

const char* Attachment::getTypeName() const
{
    switch (getType())
    {
    case AttachmentType::Region: return "RegionAttachment";
    case AttachmentType::BoundingBox: return "BoundingBoxAttachment";
    case AttachmentType::Mesh: return "MeshAttachment";
    case AttachmentType::Path: return "PathAttachment";
    case AttachmentType::Point: return "PointAttachment";
    case AttachmentType::Clipping: return "ClippingAttachment";
    }
    // Reached only for a value outside the enum; without a default case, compilers can warn about
    // an unhandled new type.
    return "Attachment";
}
} // namespace spine
