#pragma once
#include "Engine/IResourceImporter.h"

// ".archetype" files: one object template each. An import never fails: a file that cannot be
// read gives an archetype with an empty prototype.
class ArchetypeImporter : public IResourceImporter
{
public:
    using IResourceImporter::IResourceImporter;

    IResource* Import(const std::string& path) override;
    // Reads the file again into the held archetype's prototype.
    IResource* Reload(const std::string& path) override;
    IResource* GetDefault() override { return nullptr; }
    void Unload(const std::string& path) override;
};
