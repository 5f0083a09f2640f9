#pragma once
#include <memory>
#include <string>

namespace spine
{
class Atlas;
class SkeletonData;

// Reads skeleton JSON (the 3.8 layout, older skin and curve forms too). Region and mesh attachments
// take their regions from the atlas. A file that cannot be read gives null and getError names the
// problem; nothing throws.
class SkeletonJson
{
public:
    explicit SkeletonJson(Atlas* atlas) : mAtlas(atlas) {}

    // Positions, lengths, sizes and vertices are multiplied by it (pixels to world units).
    void setScale(float scale) { mScale = scale; }
    float getScale() const { return mScale; }

    std::unique_ptr<SkeletonData> readSkeletonDataFile(const std::string& path);
    std::unique_ptr<SkeletonData> readSkeletonData(const std::string& json);
    // Empty after a successful read.
    const std::string& getError() const { return mError; }

private:
    Atlas* mAtlas;
    float mScale = 1.0f;
    std::string mError;
};
} // namespace spine
