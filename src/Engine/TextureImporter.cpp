#include "Engine/TextureImporter.h"

#include <GL/glew.h>
#include <stb/stb_image.h>

#include "Engine/Console.h"
#include "Engine/MultithreadedLoader.h"
#include "Engine/Resource.h"
#include "Engine/ResourceManager.h"
#include "Graphics/GLThread.h"
#include "Graphics/Texture.h"
#include "Platform/FileSystem.h"

DecodedImage TextureImporter::Decode(const std::string& path)
{
    DecodedImage image;
    std::string bytes;
    if (!FileSystem::ReadFile(path, bytes) || bytes.empty())
        return image;
    // The flip flag is per thread here: workers decode side by side.
    stbi_set_flip_vertically_on_load_thread(1);
    int channels = 0;
    image.pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                         &image.width, &image.height, &channels, 4);
    if (!image.pixels)
        image.width = image.height = 0;
    return image;
}

void TextureImporter::FreePixels(unsigned char* pixels)
{
    if (pixels)
        stbi_image_free(pixels);
}

bool TextureImporter::Upload(Texture& texture, const DecodedImage& image)
{
    if (!CheckGLThread("TextureImporter::Upload"))
        return false;
    texture.mWidth = image.width;
    texture.mHeight = image.height;
    if (texture.mGLTexture == 0)
        glGenTextures(1, &texture.mGLTexture);
    glBindTexture(GL_TEXTURE_2D, texture.mGLTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (image.pixels && image.width > 0 && image.height > 0)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

IResource* TextureImporter::Import(const std::string& path)
{
    auto* resource = new Resource<Texture>(path);
    resource->Set(new Texture(path));
    ResourceManager* manager = ResourceManager::Instance();
    if (manager->IsFastStart())
    {
        MultithreadedLoader::Instance()->PostStartupJob([path] {
            DecodedImage image = Decode(path);
            ResourceManager::Instance()->AddPendingTexture(path, image);
        });
        return resource;
    }
    DecodedImage image = Decode(path);
    if (!image.pixels)
    {
        mFailedPath = path;
        delete resource;
        return nullptr;
    }
    Upload(*resource->Get(), image);
    FreePixels(image.pixels);
    return resource;
}

IResource* TextureImporter::Reload(const std::string& path)
{
    auto* resource = FindResource<Texture>(path);
    if (!resource)
        return nullptr;
    DecodedImage image = Decode(path);
    if (!image.pixels)
        return nullptr;
    if (!resource->Get())
        resource->Set(new Texture(path));
    const bool uploaded = Upload(*resource->Get(), image);
    FreePixels(image.pixels);
    return uploaded ? resource : nullptr;
}

IResource* TextureImporter::GetDefault()
{
    ResourceManager* manager = ResourceManager::Instance();
    if (IResource* held = manager->Find(mDefaultPath))
        return held;
    // Loading the default again after it failed would come straight back here.
    if (mFailedPath == mDefaultPath)
    {
        Console::Instance()->Print("The default texture %s cannot be decoded: no texture\n", mDefaultPath.c_str());
        return nullptr;
    }
    return manager->Load(mDefaultPath);
}

void TextureImporter::Unload(const std::string& path)
{
    auto* resource = FindResource<Texture>(path);
    if (!resource || !resource->Get())
        return;
    Texture* texture = resource->Get();
    if (texture->mGLTexture != 0 && CheckGLThread("TextureImporter::Unload"))
    {
        glBindTexture(GL_TEXTURE_2D, texture->mGLTexture);
        glDeleteTextures(1, &texture->mGLTexture);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    FreePixels(texture->mPixels);
    delete texture;
    resource->Set(nullptr);
}
