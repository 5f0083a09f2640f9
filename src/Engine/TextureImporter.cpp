/*
 * Decodes image files into pixels and uploads them into GL textures, as two steps so that decoding
 * can leave the GL thread. Import does both in turn, or in the fast start posts the decode, whose
 * result goes to the resource manager as a pending texture. Whoever calls Decode owns the pixels
 * and frees them with FreePixels; Upload only borrows them.
 */
#include "Engine/TextureImporter.h"

#include "Engine/Console.h"
#include "Engine/MultithreadedLoader.h"
#include "Engine/Resource.h"
#include "Engine/ResourceManager.h"
#include "Graphics/GLThread.h"
#include "Graphics/Texture.h"
#include "Platform/FileSystem.h"

DecodedImage TextureImporter::Decode(const std::string& path)
{
    Texture decoded(path);
    decoded.LoadPixels();
    // The buffer outlives the local Texture and belongs to the caller from here on.
    return {decoded.GetPixels(), decoded.GetWidth(), decoded.GetHeight()};
}

void TextureImporter::FreePixels(unsigned char* pixels)
{
    FreeImageData(pixels);
}

bool TextureImporter::Upload(Texture& texture, const DecodedImage& image)
{
    if (!CheckGLThread("TextureImporter::Upload"))
        return false;
    texture.SetWidth(image.width);
    texture.SetHeight(image.height);
    // A reload keeps its GL name, so what holds the name keeps showing the texture.
    if (texture.GetId() == 0)
        texture.CreateGlTexture();
    else
        texture.Bind();
    // The pixels stay the caller's: lent for the upload only.
    texture.mPixels = image.pixels;
    texture.UploadPixels();
    // The caller frees the buffer next. A pointer left here would dangle, and Unload's FreePixels
    // would free the same memory again.
    texture.mPixels = nullptr;
    texture.Unbind();
    return true;
}

IResource* TextureImporter::Import(const std::string& path)
{
    auto* resource = new Resource<Texture>(path);
    resource->Set(new Texture(path));
    ResourceManager* manager = ResourceManager::Instance();
    if (manager->IsFastStart())
    {
        // The job stops at the decode because the upload needs the GL thread. A failed decode is
        // handed over too, with null pixels, and does not set mFailedPath.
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
    // Decoding comes before any change to the resource, so a file that is broken or half written
    // leaves the texture on screen.
    DecodedImage image = Decode(path);
    if (!image.pixels)
        return nullptr;
    // Unload leaves the resource without a record, so a reload after it needs a new one.
    if (!resource->Get())
        resource->Set(new Texture(path));
    // The pixels are freed whether or not the upload was allowed, so the result is kept until
    // after that.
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
    // The GL texture and the pixels are released through the record, so both must go before it is
    // deleted. The null set last makes a second Unload return early.
    texture->DeleteGlTexture();
    texture->FreePixels();
    delete texture;
    resource->Set(nullptr);
}
