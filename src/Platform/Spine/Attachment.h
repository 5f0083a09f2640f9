#pragma once
#include <string>

namespace spine
{
enum class AttachmentType { Region, BoundingBox, Mesh, Path, Point, Clipping };

// Something a slot shows. Only region and mesh attachments are drawn; the other kinds are kept so a
// skin reads whole.
class Attachment
{
public:
    explicit Attachment(const std::string& name) : mName(name) {}
    virtual ~Attachment();
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    const std::string& getName() const { return mName; }
    virtual AttachmentType getType() const = 0;
    // "RegionAttachment", "MeshAttachment", "BoundingBoxAttachment", ...
    const char* getTypeName() const;

private:
    std::string mName;
};
} // namespace spine
