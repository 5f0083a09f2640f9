#pragma once
#include <string>

#include "Core/IBase.h"

class IResource;

// Turns files of one type into resources. Called by the resource manager only.
class IResourceImporter : public IBase
{
    VORLUNE_TYPE(IResourceImporter, "IBase")

public:
    explicit IResourceImporter(const std::string& defaultPath = {}) : mDefaultPath(defaultPath) {}

    // A new resource for the file, or null when the file cannot be turned into one.
    virtual IResource* Import(const std::string& path) = 0;
    // The resource held under path refreshed in place, or null.
    virtual IResource* Reload(const std::string& path) = 0;
    // The stand-by resource answered for a failed import, or null.
    virtual IResource* GetDefault() = 0;
    // Releases the payload of the resource held under path.
    virtual void Unload(const std::string& path) = 0;

    const std::string& DefaultPath() const { return mDefaultPath; }

    std::string mDefaultPath;
};
