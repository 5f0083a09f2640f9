#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "Support/TempDataDir.h"

// A 2 by 2 image as it stands in the file, top row first: red, green / blue, white.
inline std::vector<uint8_t> TwoByTwoPixels()
{
    return {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
}

// Writes a PNG of w by h RGBA pixels below the temp root (path relative, "data/Textures/a.png").
inline bool WritePng(const TempDataDir& dir, const std::string& path, int w, int h, const std::vector<uint8_t>& rgba)
{
    dir.Write(path, ""); // makes the folders
    return stbi_write_png((dir.Root() + "/" + path).c_str(), w, h, 4, rgba.data(), w * 4) != 0;
}

inline std::vector<uint8_t> SolidPixels(int w, int h, uint8_t r, uint8_t g, uint8_t b)
{
    std::vector<uint8_t> px;
    for (int i = 0; i < w * h; ++i)
        px.insert(px.end(), {r, g, b, 255});
    return px;
}
