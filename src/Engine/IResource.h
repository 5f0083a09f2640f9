#pragma once
#include <string>

#include "Core/IBase.h"

// A file held by the resource manager under the path it was loaded with. Resource<T> owns the
// payload made from the file. Registered only as the parent of the Resource<T> records, so it has
// no type family of its own.
class IResource : public IBase
{
public:
    explicit IResource(const std::string& path);

    const std::string& GetPath() const { return mPath; }

    std::string mPath; // exactly as given to ResourceManager::Load

protected:
    // Lets the importer release the payload when this very resource is the one held under its
    // path and the manager is not being torn down. False: the caller frees the payload itself.
    bool UnloadThroughImporter();
};
