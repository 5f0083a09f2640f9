/*
 * Reads a text atlas into pages and regions and computes the texture coordinates of each region.
 * readFile loads the text and derives the image folder, then hands over to readText, which parses,
 * lets the loader fill in each page, and only then checks and normalizes the regions. That order
 * matters because the loader may change a page's size, by which the coordinates are divided. A
 * failure at any stage discards the whole atlas.
 */
#include "Platform/Spine/Atlas.h"

#include <cstdlib>

#include "Platform/FileSystem.h"
#include "Platform/Spine/NameTable.h"
#include "Platform/Spine/TextureLoader.h"

namespace spine
{
namespace
{
// Also strips the carriage return that CRLF files leave at the end of a line.
std::string Trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Empty parts are kept: "4," yields "4" and "", which ParseInt then rejects.
std::vector<std::string> SplitValues(const std::string& value)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (true)
    {
        size_t comma = value.find(',', start);
        out.push_back(Trim(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return out;
}

// Accepts a whole decimal number from -1000000 to 1000000 and leaves out untouched otherwise. The
// limit keeps sums such as x plus width far from int overflow.
bool ParseInt(const std::string& s, int& out)
{
    // strtol would end at the terminator of an empty string, which would pass for a valid 0.
    if (s.empty())
        return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // Leftover characters, as in "12px", make the whole value invalid.
    if (*end != '\0' || v < -1000000 || v > 1000000)
        return false;
    out = static_cast<int>(v);
    return true;
}

// "a, b" into two ints; false when there are not exactly two numbers.
bool ParsePair(const std::string& value, int& a, int& b)
{
    std::vector<std::string> parts = SplitValues(value);
    return parts.size() == 2 && ParseInt(parts[0], a) && ParseInt(parts[1], b);
}

// Spellings allowed in a page's "filter" line; a value that FindByName does not find here fails
// the parse.
const std::pair<const char*, TextureFilter> Filters[] = {
    {"Unknown", TextureFilter::Unknown}, {"Nearest", TextureFilter::Nearest}, {"Linear", TextureFilter::Linear},
    {"MipMap", TextureFilter::MipMap}, {"MipMapNearestNearest", TextureFilter::MipMapNearestNearest},
    {"MipMapLinearNearest", TextureFilter::MipMapLinearNearest},
    {"MipMapNearestLinear", TextureFilter::MipMapNearestLinear},
    {"MipMapLinearLinear", TextureFilter::MipMapLinearLinear}};

const std::pair<const char*, Format> Formats[] = {
    {"Alpha", Format::Alpha}, {"Intensity", Format::Intensity}, {"LuminanceAlpha", Format::LuminanceAlpha},
    {"RGB565", Format::RGB565}, {"RGBA4444", Format::RGBA4444}, {"RGB888", Format::RGB888},
    {"RGBA8888", Format::RGBA8888}};
} // namespace

std::unique_ptr<Atlas> Atlas::readFile(const std::string& path, TextureLoader* loader, std::string* error)
{
    std::string text;
    if (!FileSystem::ReadFile(path, text))
    {
        if (error)
            *error = "Cannot read atlas file: " + path;
        return nullptr;
    }
    // Either separator counts: "ui/hero.atlas" gives the folder "ui", and a bare file name gives
    // an empty one.
    size_t slash = path.find_last_of("/\\");
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    return readText(text, folder, loader, error);
}

std::unique_ptr<Atlas> Atlas::readText(const std::string& text, const std::string& folder, TextureLoader* loader,
                                       std::string* error)
{
    std::unique_ptr<Atlas> atlas(new Atlas());
    std::string message;
    if (!atlas->parse(text, message))
    {
        if (error)
            *error = message;
        return nullptr;
    }
    // Set before any page is loaded, so that a later failure return still unloads the finished
    // pages through the destructor.
    atlas->mLoader = loader;
    for (auto& page : atlas->mPages)
    {
        int parsedWidth = page->width, parsedHeight = page->height;
        if (loader)
            loader->load(*page, folder.empty() ? page->getName() : folder + "/" + page->getName());
        // A loader that found no texture may zero the size; the atlas's own size still places regions.
        if (page->width <= 0 || page->height <= 0)
        {
            page->width = parsedWidth;
            page->height = parsedHeight;
        }
    }
    for (auto& region : atlas->mRegions)
    {
        const AtlasPage& page = *region->page;
        // Width and height as they lie on the page: a rotated 64 x 32 region covers 32 x 64
        // pixels.
        int w = region->rotate ? region->height : region->width;
        int h = region->rotate ? region->width : region->height;
        // Happens when the atlas gave no page size and the loader supplied none; the divisions
        // below need a positive size.
        if (page.width <= 0 || page.height <= 0)
        {
            if (error)
                *error = "Atlas page has no size: " + page.getName();
            return nullptr;
        }
        if (region->x < 0 || region->y < 0 || region->x + w > page.width || region->y + h > page.height)
        {
            if (error)
                *error = "Atlas region lies outside its page: " + region->name;
            return nullptr;
        }
        float pw = static_cast<float>(page.width), ph = static_cast<float>(page.height);
        // On a page 256 wide, a region at x 64 covering 32 pixels gets u 0.25 and u2 0.375.
        region->u = region->x / pw;
        region->v = region->y / ph;
        region->u2 = (region->x + w) / pw;
        region->v2 = (region->y + h) / ph;
    }
    if (error)
        error->clear();
    return atlas;
}

// The loader is held by raw pointer and is called here, so it must outlive the atlas.
Atlas::~Atlas()
{
    for (auto& page : mPages)
        if (mLoader && page->getRendererObject())
            mLoader->unload(page->getRendererObject());
}

// Scans in file order and ignores index, so regions that differ only by index cannot be told apart
// here.
AtlasRegion* Atlas::findRegion(const std::string& name) const
{
    for (const auto& region : mRegions)
        if (region->name == name)
            return region.get();
    return nullptr;
}

// Walks the text line by line, with page and region as the state. A line without a colon is a
// name: it opens a page if none is open, else a region on the open page. A line with a colon sets
// a property of the open region, or of the page while it has no region yet.
bool Atlas::parse(const std::string& text, std::string& error)
{
    AtlasPage* page = nullptr;
    AtlasRegion* region = nullptr;
    // Tracks that a size line was read, since a region of size 0, 0 is allowed and zeros alone
    // would not show it.
    bool regionSized = false;
    size_t lineStart = 0;
    int lineNumber = 0;
    auto fail = [&](const std::string& what) {
        error = "Atlas line " + std::to_string(lineNumber) + ": " + what;
        return false;
    };
    // Completes the open region, if there is one. It must run wherever a region can end: at a
    // blank line, at the next name and after the last line.
    auto finishRegion = [&]() {
        if (region && !regionSized)
            return fail("region without size: " + region->name);
        // Without an "orig" line nothing was stripped, so the original size equals the packed one.
        if (region && region->originalWidth == 0 && region->originalHeight == 0)
        {
            region->originalWidth = region->width;
            region->originalHeight = region->height;
        }
        return true;
    };
    // With <=, text ending in a newline yields one last empty line, and empty text still runs
    // once; lineStart then passes the size and the loop ends.
    while (lineStart <= text.size())
    {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = text.size();
        std::string line = Trim(text.substr(lineStart, lineEnd - lineStart));
        lineStart = lineEnd + 1;
        ++lineNumber;
        if (line.empty())
        {
            // A blank line ends a page: the next name starts a new one.
            if (!finishRegion())
                return false;
            page = nullptr;
            region = nullptr;
            continue;
        }
        size_t colon = line.find(':');
        if (colon == std::string::npos)
        {
            if (!finishRegion())
                return false;
            if (!page)
            {
                mPages.push_back(std::make_unique<AtlasPage>(line));
                page = mPages.back().get();
                region = nullptr;
            }
            else
            {
                mRegions.push_back(std::make_unique<AtlasRegion>());
                region = mRegions.back().get();
                region->page = page;
                region->name = line;
                regionSized = false;
            }
            continue;
        }
        std::string key = Trim(line.substr(0, colon));
        std::string value = Trim(line.substr(colon + 1));
        if (!page)
            return fail("property before any page: " + key);
        if (!region)
        {
            if (key == "size")
            {
                // A page must have a positive size, while a region may be empty.
                if (!ParsePair(value, page->width, page->height) || page->width <= 0 || page->height <= 0)
                    return fail("bad page size: " + value);
            }
            else if (key == "format")
            {
                if (!FindByName(Formats, value, page->format))
                    return fail("unknown format: " + value);
            }
            else if (key == "filter")
            {
                std::vector<std::string> parts = SplitValues(value);
                if (parts.size() != 2 || !FindByName(Filters, parts[0], page->minFilter) || !FindByName(Filters, parts[1], page->magFilter))
                    return fail("bad filter: " + value);
            }
            else if (key == "repeat")
            {
                // "x", "y" and "xy" repeat the axes they name; a value with neither letter, such
                // as "none", clamps both.
                page->uWrap = value.find('x') != std::string::npos ? TextureWrap::Repeat : TextureWrap::ClampToEdge;
                page->vWrap = value.find('y') != std::string::npos ? TextureWrap::Repeat : TextureWrap::ClampToEdge;
            }
            continue; // other page keys (pma, scale) do not change how regions are read
        }
        // Keys not listed below are skipped, but a listed key with a bad value fails the whole
        // atlas.
        if (key == "rotate")
        {
            // Only an unrotated or a quarter-turn region can be represented, so other angles are
            // refused.
            if (value == "true" || value == "90")
                region->rotate = true;
            else if (value == "false" || value == "0")
                region->rotate = false;
            else
                return fail("bad rotate: " + value);
        }
        else if (key == "xy")
        {
            if (!ParsePair(value, region->x, region->y))
                return fail("bad xy: " + value);
        }
        else if (key == "size")
        {
            if (!ParsePair(value, region->width, region->height) || region->width < 0 || region->height < 0)
                return fail("bad region size: " + value);
            regionSized = true;
        }
        else if (key == "orig")
        {
            if (!ParsePair(value, region->originalWidth, region->originalHeight))
                return fail("bad orig: " + value);
        }
        else if (key == "offset")
        {
            // Parsed as ints first because the region keeps its offsets as floats.
            int ox = 0, oy = 0;
            if (!ParsePair(value, ox, oy))
                return fail("bad offset: " + value);
            region->offsetX = static_cast<float>(ox);
            region->offsetY = static_cast<float>(oy);
        }
        else if (key == "index")
        {
            if (!ParseInt(value, region->index))
                return fail("bad index: " + value);
        }
    }
    // Text without a final newline leaves the last region open.
    if (!finishRegion())
        return false;
    if (mPages.empty())
    {
        error = "Atlas has no pages";
        return false;
    }
    return true;
}
} // namespace spine
