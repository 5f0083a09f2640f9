/*
 * Answers every import, reload and default request with null, so a path of unknown type ends up
 * with no resource at all.
 */
#pragma once
#include "Engine/IResourceImporter.h"

// Files of no known type: nothing is loaded.
class NotFoundImporter : public IResourceImporter
{
public:
    using IResourceImporter::IResourceImporter;

    IResource* Import(const std::string&) override { return nullptr; }
    IResource* Reload(const std::string&) override { return nullptr; }
    IResource* GetDefault() override { return nullptr; }
    void Unload(const std::string&) override {}
};
