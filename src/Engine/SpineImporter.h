#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Graphics/SpineData.h"
#include "Engine/IResourceImporter.h"

// ".anim" files: two lines, the path of a Spine skeleton JSON file and the path of its atlas.
// The atlas pages load as textures through the resource manager (GL thread).
class SpineImporter : public IResourceImporter
{
public:
    // World units per skeleton pixel.
    static constexpr float kSkeletonScale = 0.01f;

    using IResourceImporter::IResourceImporter;

    // The atlas, the skeleton data and the crossfade table; null with one console line naming the
    // file and the problem when any of them cannot be read.
    IResource* Import(const std::string& path) override;
    // Reads the file again into a new SpineData; the old one stays for the skeletons built on it.
    // On failure null, and the resource holds the new, empty SpineData.
    IResource* Reload(const std::string& path) override;
    // No stand-by animation: null.
    IResource* GetDefault() override { return nullptr; }
    void Unload(const std::string& path) override;

private:
    // Fills data from the ".anim" file at path; false (data cleared, one console line) on failure.
    static bool Read(SpineData& data, const std::string& path);

    std::vector<std::unique_ptr<SpineData>> mReplaced;
};
