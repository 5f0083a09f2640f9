/*
 * Owns a set of attachments and hands out raw pointers to them, which stay valid only while the
 * skin lives and the entry isn't replaced.
 */
#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace spine
{
class Attachment;

// Attachments by slot index and placeholder name.
class Skin
{
public:
    explicit Skin(const std::string& name);
    ~Skin();
    Skin(const Skin&) = delete;
    Skin& operator=(const Skin&) = delete;

    const std::string& getName() const { return mName; }
    void setAttachment(int slotIndex, const std::string& name, std::unique_ptr<Attachment> attachment);
    // Null when that exact slot and name pair has no entry; the skin keeps ownership.
    Attachment* getAttachment(int slotIndex, const std::string& name) const;
    size_t getAttachmentCount() const { return mAttachments.size(); }

private:
    std::string mName;
    std::map<std::pair<int, std::string>, std::unique_ptr<Attachment>> mAttachments;
};
} // namespace spine
