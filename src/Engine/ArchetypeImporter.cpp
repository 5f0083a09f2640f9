/*
 * Turns an archetype file into a held resource, refreshes it in place and releases it. Import
 * makes a new resource with a freshly loaded Archetype as its payload and registers the path with
 * the manager; Reload and Unload find that resource again by the same path.
 */
#include "Engine/ArchetypeImporter.h"

#include "Core/Factory.h"
#include "Engine/Archetype.h"
#include "Engine/Resource.h"
#include "Engine/ResourceManager.h"

IResource* ArchetypeImporter::Import(const std::string& path)
{
    auto* resource = new Resource<Archetype>(path);
    Archetype* archetype = Factory::Instance()->Create<Archetype>();
    archetype->Load(path);
    resource->Set(archetype);
    ResourceManager::Instance()->AddArchetypePath(path);
    return resource;
}

IResource* ArchetypeImporter::Reload(const std::string& path)
{
    Resource<Archetype>* resource = FindResource<Archetype>(path);
    if (!resource)
        return nullptr;
    // Reading into the existing Archetype keeps pointers to it valid; only an empty resource gets
    // a new one.
    if (resource->Get())
        resource->Get()->Reload(path);
    else
    {
        resource->Set(Factory::Instance()->Create<Archetype>());
        resource->Get()->Load(path);
    }
    return resource;
}

void ArchetypeImporter::Unload(const std::string& path)
{
    // The prototype goes with the Archetype that owns it (its destructor shuts it down).
    DestroyPayload<Archetype>(path);
}
