#pragma once
#include <cstdint>
#include <string>

#include "Core/IBase.h"

// Decoded RGBA pixels (bottom row first) and their GL texture. Whoever loads a texture (the
// texture importer, the render manager) frees the pixels and deletes the GL texture; destroying the
// record does neither. GL work runs on the GL thread only.
class Texture : public IBase
{
    VORLUNE_TYPE(Texture, "IBase")

public:
    Texture() = default;
    explicit Texture(const std::string& path) : mPath(path) {}

    // Decodes the file as 4-channel RGBA, flipped, into the pixels; false (no pixels, size 0 x 0)
    // when it does not decode.
    bool LoadPixels();
    // A new GL texture (the old one deleted first): repeat wrapping, linear filtering, no mipmaps.
    // It stays bound.
    void CreateGlTexture();
    // The pixels into the bound texture; nothing without a GL texture or with a size of zero.
    void UploadPixels();
    // Nothing when there is no GL texture.
    void Bind() const;
    void Unbind() const;
    void FreePixels();
    void DeleteGlTexture();

    unsigned char* GetPixels() const { return mPixels; }
    uint32_t GetId() const { return mGLTexture; }
    int32_t GetWidth() const { return mWidth; }
    int32_t GetHeight() const { return mHeight; }
    void SetWidth(int32_t width) { mWidth = width; }
    void SetHeight(int32_t height) { mHeight = height; }
    const std::string& GetPath() const { return mPath; }

    unsigned char* mPixels = nullptr; // 8-bit RGBA, or null
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    uint32_t mGLTexture = 0; // 0: none
    std::string mPath;
};

// Makes the image decoder flip images vertically (bottom row first), as the GL textures expect.
void SetImageFlipOnLoad();
// Frees pixels the image decoder allocated; null is ignored.
void FreeImageData(unsigned char* pixels);
