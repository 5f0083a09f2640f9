#pragma once
#include <string>

namespace spine
{
// Values as the atlas text spells them; the numbers are what texture loaders compare against.
enum class Format { Alpha, Intensity, LuminanceAlpha, RGB565, RGBA4444, RGB888, RGBA8888 };
enum class TextureFilter
{
    Unknown = 0, Nearest = 1, Linear = 2, MipMap = 3, MipMapNearestNearest = 4, MipMapLinearNearest = 5,
    MipMapNearestLinear = 6, MipMapLinearLinear = 7
};
enum class TextureWrap { MirroredRepeat, ClampToEdge, Repeat };

// One image of an atlas. Width and height in pixels: the atlas's "size", replaced by the loader's
// texture size when it sets them.
class AtlasPage
{
public:
    using DisposeFunction = void (*)(void*);

    explicit AtlasPage(const std::string& name) : mName(name) {}
    ~AtlasPage();
    AtlasPage(const AtlasPage&) = delete;
    AtlasPage& operator=(const AtlasPage&) = delete;

    const std::string& getName() const { return mName; }
    // A different object than the current one releases the current one through its dispose callback.
    void setRendererObject(void* object, DisposeFunction dispose = nullptr);
    void* getRendererObject() const { return mRendererObject; }

    Format format = Format::RGBA8888;
    TextureFilter minFilter = TextureFilter::Nearest;
    TextureFilter magFilter = TextureFilter::Nearest;
    TextureWrap uWrap = TextureWrap::ClampToEdge;
    TextureWrap vWrap = TextureWrap::ClampToEdge;
    int width = 0;
    int height = 0;

private:
    std::string mName;
    void* mRendererObject = nullptr;
    DisposeFunction mDispose = nullptr;
};
} // namespace spine
