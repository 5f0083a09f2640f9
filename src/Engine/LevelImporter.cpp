/*
 * Wraps a level's path in a resource, testing that the file opens before creating it, or on the
 * pool during the fast start.
 */
#include "Engine/LevelImporter.h"

#include "Engine/MultithreadedLoader.h"
#include "Engine/Resource.h"
#include "Engine/ResourceManager.h"
#include "Platform/FileSystem.h"
#include "Space/Level.h"

namespace
{
Resource<Level>* MakeLevelResource(const std::string& path)
{
    auto* resource = new Resource<Level>(path);
    resource->Set(new Level(path));
    return resource;
}
} // namespace

IResource* LevelImporter::Import(const std::string& path)
{
    if (ResourceManager::Instance()->IsFastStart())
    {
        // The result of the posted check is dropped, so a missing file still gets a resource here.
        // The job captures the path by value because it may run after the caller's string is gone.
        Resource<Level>* resource = MakeLevelResource(path);
        // The Level already holds its path: the job only checks that the file opens.
        MultithreadedLoader::Instance()->PostStartupJob([path] { (void)FileSystem::CanRead(path); });
        return resource;
    }
    if (!FileSystem::CanRead(path))
        return nullptr;
    return MakeLevelResource(path);
}

IResource* LevelImporter::Reload(const std::string& path)
{
    // There is nothing to refresh, as the resource holds only a path.
    return FindResource<Level>(path);
}

IResource* LevelImporter::GetDefault()
{
    Resource<Level>* resource = MakeLevelResource(mDefaultPath);
    ResourceManager::Instance()->KeepUnregistered(resource);
    return resource;
}

void LevelImporter::Unload(const std::string& path)
{
    DestroyPayload<Level>(path);
}
