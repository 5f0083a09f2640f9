/*
 * Stores and finds attachments in an ordered map keyed by slot index and name together.
 */
#include "Platform/Spine/Skin.h"

#include "Platform/Spine/Attachment.h"

namespace spine
{
Skin::Skin(const std::string& name) : mName(name)
{
}

// Defined here, where Attachment's header is included, because unique_ptr needs the complete type
// to delete it.
Skin::~Skin() = default;

void Skin::setAttachment(int slotIndex, const std::string& name, std::unique_ptr<Attachment> attachment)
{
    // An attachment already under this key is destroyed, so raw pointers to it dangle.
    mAttachments[{slotIndex, name}] = std::move(attachment);
}

Attachment* Skin::getAttachment(int slotIndex, const std::string& name) const
{
    auto it = mAttachments.find({slotIndex, name});
    return it == mAttachments.end() ? nullptr : it->second.get();
}
} // namespace spine
