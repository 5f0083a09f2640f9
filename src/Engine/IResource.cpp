#include "Engine/IResource.h"

#include "Engine/IResourceImporter.h"
#include "Engine/ResourceManager.h"

IResource::IResource(const std::string& path) : mPath(path)
{
    name = path;
}

bool IResource::UnloadThroughImporter()
{
    if (!ResourceManager::Exists())
        return false;
    ResourceManager* manager = ResourceManager::Instance();
    // An unregistered resource (a default level) may share its path with a held one: unloading
    // by path would then release the other resource's payload.
    if (manager->IsTearingDown() || manager->Find(mPath) != this)
        return false;
    manager->GetImporter(GetResourceType(mPath))->Unload(mPath);
    return true;
}
