#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Platform/Spine/Atlas.h"
#include "Platform/Spine/BoneData.h"
#include "Platform/Spine/SkeletonData.h"
#include "Platform/Spine/SkeletonJson.h"
#include "Platform/Spine/SlotData.h"
#include "Platform/Spine/TextureLoader.h"

// Records what the atlas asks of its texture loader; hands out a fake texture per page.
class RecordingLoader : public spine::TextureLoader
{
public:
    void load(spine::AtlasPage& page, const std::string& path) override
    {
        loaded.push_back(path);
        page.setRendererObject(&textures[loaded.size() % 4]);
    }
    void unload(void* texture) override { unloaded.push_back(texture); }

    std::vector<std::string> loaded;
    std::vector<void*> unloaded;
    int textures[4] = {};
};

inline std::string SpineFixture(const std::string& name)
{
    std::string path = VORLUNE_FIXTURES_DIR;
    path += "/spine/";
    path += name;
    return path;
}

// One 64 x 64 page: "box" 20 x 10 at (0, 0), "quad" 16 x 16 at (16, 32), "arm" packed 8 x 24 from 12 x 28.
inline std::unique_ptr<spine::Atlas> SmallAtlas()
{
    return spine::Atlas::readText("page.png\nsize: 64,64\nformat: RGBA8888\nfilter: Nearest,Nearest\nrepeat: none\n"
                                  "box\n  rotate: false\n  xy: 0, 0\n  size: 20, 10\n  orig: 20, 10\n  offset: 0, 0\n"
                                  "quad\n  xy: 16, 32\n  size: 16, 16\n"
                                  "arm\n  xy: 40, 0\n  size: 8, 24\n  orig: 12, 28\n  offset: 2, 2\n",
                                  "", nullptr);
}

// Skeleton data from JSON text on the small atlas; fails the test with the reader's error when null.
inline std::unique_ptr<spine::SkeletonData> ReadSkeleton(spine::Atlas* atlas, const std::string& json, float scale = 1)
{
    spine::SkeletonJson reader(atlas);
    reader.setScale(scale);
    auto data = reader.readSkeletonData(json);
    EXPECT_TRUE(data) << reader.getError();
    return data;
}
