#pragma once
#include "Platform/Spine/Attachment.h"

namespace spine
{
// Bounding boxes, paths, points and clipping: read so their skins load, never drawn.
class OtherAttachment : public Attachment
{
public:
    OtherAttachment(const std::string& name, AttachmentType type) : Attachment(name), mType(type) {}
    AttachmentType getType() const override { return mType; }

private:
    AttachmentType mType;
};
} // namespace spine
