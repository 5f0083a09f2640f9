/*
 * Builds a SpineData from an ".anim" file by reading its two paths, then the atlas, then the
 * skeleton that refers to it, and last the animation state data. Import and Reload share Read and
 * differ in what a failure leaves: Import deletes its resource, while Reload keeps the resource
 * with a cleared record.
 */
#include "Engine/SpineImporter.h"

#include "Engine/Console.h"
#include "Engine/Resource.h"
#include "Graphics/CustomTextureLoader.h"
#include "Graphics/SpineData.h"
#include "Platform/FileSystem.h"
#include "Platform/Spine/AnimationStateData.h"
#include "Platform/Spine/Atlas.h"
#include "Platform/Spine/SkeletonData.h"
#include "Platform/Spine/SkeletonJson.h"

bool SpineImporter::Read(SpineData& data, const std::string& path)
{
    // Each failure after this point returns through here, so parts already stored in data are
    // cleared with it.
    auto fail = [&](const std::string& problem) {
        Console::Instance()->Print("ERROR! Loading skel data Json: %s\n", (path + ": " + problem).c_str());
        data.Clear();
        return false;
    };
    std::vector<std::string> lines;
    if (!FileSystem::ReadLines(path, lines))
        return fail("the file cannot be read");
    // Missing lines become empty paths and fail the next test: a file with one line gives an empty
    // atlasPath. Lines after the second are ignored.
    const std::string skeletonPath = lines.size() > 0 ? lines[0] : std::string();
    const std::string atlasPath = lines.size() > 1 ? lines[1] : std::string();
    if (skeletonPath.empty() || atlasPath.empty())
        return fail("it needs the skeleton path on its first line and the atlas path on its second");

    data.mScale = kSkeletonScale;
    std::string error;
    std::unique_ptr<spine::Atlas> atlas = spine::Atlas::readFile(atlasPath, &spine::CustomTextureLoader::Shared(), &error);
    if (!atlas)
        return fail(error);
    // Ownership passes to data before the skeleton is read, so a skeleton failure clears the atlas
    // too.
    data.mAtlas = atlas.release();

    spine::SkeletonJson json(data.mAtlas);
    // The scale applies while the JSON is read, so it must be set first: a length of 200 pixels
    // becomes 2 world units.
    json.setScale(data.mScale);
    std::unique_ptr<spine::SkeletonData> skeleton = json.readSkeletonDataFile(skeletonPath);
    if (!skeleton)
        return fail(json.getError());
    data.mSkeletonData = skeleton.release();
    data.mAnimationStateData = new spine::AnimationStateData(data.mSkeletonData);
    return true;
}

IResource* SpineImporter::Import(const std::string& path)
{
    auto* resource = new Resource<SpineData>(path);
    resource->Set(new SpineData());
    if (!Read(*resource->Get(), path))
    {
        delete resource;
        return nullptr;
    }
    return resource;
}

IResource* SpineImporter::Reload(const std::string& path)
{
    Resource<SpineData>* resource = FindResource<SpineData>(path);
    if (!resource)
        return nullptr;
    // Skeletons in use point into the old data, so it is kept until the importer is destroyed.
    if (resource->Get())
        mReplaced.emplace_back(resource->Get());
    resource->Set(new SpineData());
    return Read(*resource->Get(), path) ? resource : nullptr;
}

void SpineImporter::Unload(const std::string& path)
{
    DestroyPayload<SpineData>(path);
}
