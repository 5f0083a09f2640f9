#pragma once
#include <string>

#include "Platform/Spine/TextureLoader.h"

namespace spine
{
// Gives Spine atlas pages the engine's textures, loaded through the resource manager, which keeps
// them: unloading a page releases nothing.
class CustomTextureLoader : public TextureLoader
{
public:
    // The loader every atlas of the game is built with. Never destroyed: atlases call it when they
    // go, whenever that is.
    static CustomTextureLoader& Shared();

    // Loads the page's texture, applies the page's filters to it (GL thread), makes it the page's
    // renderer object and gives the page its size. One console line when no texture comes back.
    void load(AtlasPage& page, const std::string& path) override;
    void unload(void* texture) override;
};
} // namespace spine
