#pragma once
#include <cstdint>
#include <string>

#include "Engine/IResourceImporter.h"

class Texture;

// Decoded 8-bit RGBA pixels, bottom row first (GL's order). Free with FreePixels.
struct DecodedImage
{
    unsigned char* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};

// PNG and JPG files as GL textures. Decoding runs on any thread; uploads only on the GL thread.
class TextureImporter : public IResourceImporter
{
public:
    using IResourceImporter::IResourceImporter;

    // Decodes and uploads at once, or during the fast start posts the decode and leaves an empty
    // Texture that the manager fills after the wait.
    IResource* Import(const std::string& path) override;
    // Decodes and uploads into the same Texture record, so what points at it stays valid.
    // A file that no longer decodes leaves the record as it was and answers null.
    IResource* Reload(const std::string& path) override;
    // The resource of the default path (loaded and registered once). When the default file itself
    // cannot be decoded: null, with one console line.
    IResource* GetDefault() override;
    void Unload(const std::string& path) override;

    // Reads and decodes the file; no pixels when it cannot be read or decoded.
    static DecodedImage Decode(const std::string& path);
    static void FreePixels(unsigned char* pixels);
    // Gives the texture the image's size and uploads the pixels into its GL texture, making the
    // GL texture when it has none. GL thread only: elsewhere nothing is touched and false is
    // answered. The pixels stay with the caller.
    static bool Upload(Texture& texture, const DecodedImage& image);

private:
    std::string mFailedPath; // the last path whose import failed to decode
};
