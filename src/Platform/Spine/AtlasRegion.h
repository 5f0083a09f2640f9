#pragma once
#include <string>

namespace spine
{
class AtlasPage;

// A packed image on a page. width/height are the packed size before rotation; a rotated region
// occupies height x width pixels on its page, stored turned 90 degrees counter-clockwise.
// u, v is the top-left corner of the occupied rectangle on the page (v down), u2, v2 the bottom-right.
struct AtlasRegion
{
    AtlasPage* page = nullptr;
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    float u = 0, v = 0, u2 = 0, v2 = 0;
    // Whitespace stripped by the packer: offset from the original's bottom-left, original size.
    float offsetX = 0, offsetY = 0;
    int originalWidth = 0, originalHeight = 0;
    int index = -1;
    bool rotate = false;
};
} // namespace spine
