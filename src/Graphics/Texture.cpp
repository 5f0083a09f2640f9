/*
 * Takes an image from file to GL texture in separate steps, so that decoding can run on a worker
 * and only the GL calls need the GL thread. The order is LoadPixels, CreateGlTexture,
 * UploadPixels; the upload leaves the pixels allocated until FreePixels.
 */
#include "Graphics/Texture.h"

#include <GL/glew.h>
#include <stb/stb_image.h>

#include "Graphics/GLThread.h"
#include "Platform/FileSystem.h"

void SetImageFlipOnLoad()
{
    // Per thread: workers decode side by side.
    stbi_set_flip_vertically_on_load_thread(1);
}

void FreeImageData(unsigned char* pixels)
{
    if (pixels)
        stbi_image_free(pixels);
}

bool Texture::LoadPixels()
{
    // Freed first, since the decode below overwrites the pointer.
    FreePixels();
    mWidth = mHeight = 0;
    std::string bytes;
    if (!FileSystem::ReadFile(mPath, bytes) || bytes.empty())
        return false;
    SetImageFlipOnLoad();
    int channels = 0;
    // The final 4 forces RGBA whatever the file holds, so a 2 x 2 image takes 16 bytes; channels
    // receives the file's own count.
    mPixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                    &mWidth, &mHeight, &channels, 4);
    if (!mPixels)
        mWidth = mHeight = 0;
    return mPixels != nullptr;
}

void Texture::CreateGlTexture()
{
    if (!CheckGLThread("Texture::CreateGlTexture"))
        return;
    DeleteGlTexture();
    glGenTextures(1, &mGLTexture);
    glBindTexture(GL_TEXTURE_2D, mGLTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // GL's default minifying filter needs mipmaps, and without them the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

void Texture::UploadPixels()
{
    if (!mGLTexture || mWidth <= 0 || mHeight <= 0 || !mPixels || !CheckGLThread("Texture::UploadPixels"))
        return;
    // Writes to whichever texture is bound, so mGLTexture must still be bound from CreateGlTexture
    // or Bind.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, mWidth, mHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, mPixels);
}

void Texture::Bind() const
{
    if (mGLTexture && CheckGLThread("Texture::Bind"))
        glBindTexture(GL_TEXTURE_2D, mGLTexture);
}

void Texture::Unbind() const
{
    if (CheckGLThread("Texture::Unbind"))
        glBindTexture(GL_TEXTURE_2D, 0);
}

void Texture::FreePixels()
{
    FreeImageData(mPixels);
    mPixels = nullptr;
}

void Texture::DeleteGlTexture()
{
    if (!mGLTexture || !CheckGLThread("Texture::DeleteGlTexture"))
        return;
    glBindTexture(GL_TEXTURE_2D, mGLTexture);
    glDeleteTextures(1, &mGLTexture);
    glBindTexture(GL_TEXTURE_2D, 0);
    mGLTexture = 0;
}
