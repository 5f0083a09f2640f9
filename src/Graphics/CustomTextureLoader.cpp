#include "Graphics/CustomTextureLoader.h"

#include <GL/glew.h>

#include "Engine/Console.h"
#include "Engine/Resource.h"
#include "Engine/ResourceManager.h"
#include "Graphics/GLThread.h"
#include "Graphics/Texture.h"
#include "Platform/Spine/AtlasPage.h"

namespace spine
{
namespace
{
// Pages carry no mipmaps, so the mipmap filters other than nearest-nearest keep the texture's own.
void ApplyFilter(GLenum which, TextureFilter filter)
{
    if (filter == TextureFilter::Linear)
        glTexParameteri(GL_TEXTURE_2D, which, GL_LINEAR);
    else if (filter == TextureFilter::Nearest || filter == TextureFilter::MipMapNearestNearest)
        glTexParameteri(GL_TEXTURE_2D, which, GL_NEAREST);
}
} // namespace

CustomTextureLoader& CustomTextureLoader::Shared()
{
    static CustomTextureLoader* loader = new CustomTextureLoader();
    return *loader;
}

void CustomTextureLoader::load(AtlasPage& page, const std::string& path)
{
    auto* resource = dynamic_cast<Resource<Texture>*>(ResourceManager::Instance()->Load(path));
    if (!resource || !resource->Get())
    {
        Console::Instance()->Print("ERROR! Couldn't load Spine atlas page %s \n", path.c_str());
        return;
    }
    Texture* texture = resource->Get();
    // A texture of the fast start gets its GL object only after the wait, with the importer's filters.
    if (texture->mGLTexture != 0 && CheckGLThread("CustomTextureLoader::load"))
    {
        glBindTexture(GL_TEXTURE_2D, texture->mGLTexture);
        ApplyFilter(GL_TEXTURE_MAG_FILTER, page.magFilter);
        ApplyFilter(GL_TEXTURE_MIN_FILTER, page.minFilter);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    page.setRendererObject(texture);
    // The default texture standing in for a missing page keeps the atlas's size, so the regions
    // still map onto it instead of falling outside it.
    if (resource->GetPath() == path)
    {
        page.width = texture->mWidth;
        page.height = texture->mHeight;
    }
}

void CustomTextureLoader::unload(void*) {}
} // namespace spine
