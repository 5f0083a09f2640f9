#pragma once
#include <string>

namespace spine
{
class AtlasPage;

// Turns atlas pages into the engine's textures. load sets the page's renderer object and, when it
// knows better, the page's width and height; unload gets each page's renderer object when the atlas
// goes away.
class TextureLoader
{
public:
    virtual ~TextureLoader();
    virtual void load(AtlasPage& page, const std::string& path) = 0;
    virtual void unload(void* texture) = 0;
};
} // namespace spine
