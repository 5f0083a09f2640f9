#pragma once
#include <cstdint>
#include <string>

#include "Core/IBase.h"

// A texture record: decoded pixels and their GL texture. The pixels and the GL texture belong to
// whoever loaded them (the texture importer), not to the record.
class Texture : public IBase
{
    VORLUNE_TYPE(Texture, "IBase")

public:
    Texture() = default;
    explicit Texture(const std::string& path) : mPath(path) {}

    unsigned char* mPixels = nullptr; // 8-bit RGBA, or null
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    uint32_t mGLTexture = 0; // 0: none
    std::string mPath;
};
