#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Platform/Spine/AtlasPage.h"
#include "Platform/Spine/AtlasRegion.h"

namespace spine
{
class TextureLoader;

// A text atlas (libGDX layout): pages with their properties, each followed by its regions.
class Atlas
{
public:
    // Null and a message in error when the file cannot be read or is malformed. Page images are
    // looked up beside the atlas file; loader may be null (no textures).
    static std::unique_ptr<Atlas> readFile(const std::string& path, TextureLoader* loader, std::string* error = nullptr);
    static std::unique_ptr<Atlas> readText(const std::string& text, const std::string& folder, TextureLoader* loader,
                                           std::string* error = nullptr);
    ~Atlas();
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    // First region of that name, or null.
    AtlasRegion* findRegion(const std::string& name) const;
    const std::vector<std::unique_ptr<AtlasPage>>& getPages() const { return mPages; }
    const std::vector<std::unique_ptr<AtlasRegion>>& getRegions() const { return mRegions; }

private:
    Atlas() = default;
    bool parse(const std::string& text, std::string& error);

    std::vector<std::unique_ptr<AtlasPage>> mPages;
    std::vector<std::unique_ptr<AtlasRegion>> mRegions;
    TextureLoader* mLoader = nullptr;
};
} // namespace spine
