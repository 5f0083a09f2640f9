#pragma once
#include "Engine/IResourceImporter.h"

// ".lvl" files. The resource only names the file; the scene reads it when the level is loaded.
class LevelImporter : public IResourceImporter
{
public:
    using IResourceImporter::IResourceImporter;

    // Null when the file cannot be opened (the manager then answers with a default level).
    // During the fast start the check runs on the pool and the resource is answered at once.
    IResource* Import(const std::string& path) override;
    // The held resource, unchanged.
    IResource* Reload(const std::string& path) override;
    // A new, unregistered level resource for the default path on every call; the manager keeps it.
    IResource* GetDefault() override;
    void Unload(const std::string& path) override;
};
