// The enemies' figures. Each is drawn in design units: 100 units across its collider, its centre at
// the origin, facing left (the game flips a figure to face right). The root bone maps the design
// onto the object: an enemy's skeleton is one world unit square scaled by its object's box, so
// the root squeezes y by width / height and the figure keeps its proportions inside that box; a
// figure on a scale-1 object (the dummy, the boss) is scaled to its box in world units instead.
// Slots are drawn in their order, each over the ones before; the parts are listed front first, so
// their slots go in the other order.
#include "Figures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stb_image_write.h>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Platform/FileSystem.h"

namespace
{
using Json = nlohmann::ordered_json;

// Alpha defaults to opaque, so the three-value literals used throughout, such as {250, 245, 230},
// give solid colours.
struct Rgba
{
    uint8_t r, g, b, a = 255;
};

// Scales the three colour channels and leaves alpha alone. Results are cut down to whole numbers:
// {205, 95, 45} at 0.45 becomes {92, 42, 20}, the usual dark outline for that body colour.
Rgba Shade(Rgba c, float f)
{
    // The clamp comes before the cast because converting a float outside 0..255 to uint8_t is
    // undefined; a factor above 1 therefore saturates at 255 instead of wrapping.
    auto s = [f](uint8_t v) { return static_cast<uint8_t>(std::clamp(v * f, 0.0f, 255.0f)); };
    return {s(c.r), s(c.g), s(c.b), c.a};
}

// A square RGBA page, four bytes per pixel, stored row by row from the top left. It starts as all
// zeroes, so whatever no shape covers stays fully transparent.
struct Canvas
{
    int size;
    std::vector<uint8_t> pixels;
    // The first factor is widened to size_t so the whole product is computed in that type and not
    // in int. A 256 page takes 262144 bytes.
    explicit Canvas(int s) : size(s), pixels(static_cast<size_t>(s) * s * 4, 0) {}
    // Overwrites the pixel without blending, alpha included, so the last shape painted wins.
    void Put(int x, int y, Rgba c)
    {
        // Without the x test a pixel past the right edge would land at the start of the next row,
        // since the index below is linear.
        if (x < 0 || y < 0 || x >= size || y >= size)
            return;
        uint8_t* p = &pixels[(static_cast<size_t>(y) * size + x) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }
};

// A region of the page; shapes are placed in its own 0..1 coordinates, (0, 0) top-left.
struct Box
{
    // All four are whole page pixels, with x and y the top left corner. Being a plain aggregate,
    // it can be built straight from braces while packing.
    int x, y, w, h;
};

using Inside = std::function<bool(float u, float v)>;

// Fills a shape with an outline of about 1.5 pixels in the darker line colour.
void Fill(Canvas& page, const Box& box, const Inside& inside, Rgba fill, Rgba line, float outline = 1.5f)
{
    // The outline width is turned from pixels into fractions of the box separately per axis, so
    // the line is equally thick both ways. For a 30 x 93 box, 1.5 pixels are 0.05 across but only
    // about 0.016 down.
    const float du = outline / static_cast<float>(box.w), dv = outline / static_cast<float>(box.h);
    for (int j = 0; j < box.h; ++j)
        for (int i = 0; i < box.w; ++i)
        {
            // Samples at the pixel's centre, so u and v stay strictly between 0 and 1 and a
            // symmetric shape comes out symmetric.
            const float u = (i + 0.5f) / box.w, v = (j + 0.5f) / box.h;
            // Pixels outside the shape are left as they were, which lets a painter build a picture
            // from several fills laid over each other.
            if (!inside(u, v))
                continue;
            // A pixel belongs to the outline when a step of one outline width left, right, up or
            // down leaves the shape. The probes may fall outside 0..1: a shape that runs past its
            // box still counts as inside there, so it is cut off at the border without a line. An
            // outline of 0 skips the probes.
            const bool edge = outline > 0.0f && (!inside(u - du, v) || !inside(u + du, v) || !inside(u, v - dv) ||
                                                 !inside(u, v + dv));
            page.Put(box.x + i, box.y + j, edge ? line : fill);
        }
}

// Centre and radii are fractions of the box, so equal radii give a circle only in a square box.
// Both radii must be non-zero because the test divides by them.
Inside Ellipse(float cx, float cy, float rx, float ry)
{
    // Captures by value because the returned test outlives this call's parameters.
    return [=](float u, float v) {
        const float x = (u - cx) / rx, y = (v - cy) / ry;
        return x * x + y * y <= 1.0f;
    };
}

// The radius is a fraction of the box too, so on a box that isn't square the corners are
// elliptical: 0.1 on the turret's 60 x 24 pixel barrel rounds 6 pixels across and 2.4 down.
Inside Rect(float x0, float y0, float x1, float y1, float radius = 0.0f)
{
    return [=](float u, float v) {
        if (u < x0 || u > x1 || v < y0 || v > y1)
            return false;
        // Takes the nearest point of the rectangle shrunk by the radius and asks whether it lies
        // within the radius. For Rect(0, 0.2, 0.85, 0.8, 0.1) the point (0.01, 0.21) is compared
        // with (0.1, 0.3): 0.0162 is more than 0.01, so the corner is cut. With radius 0 the
        // distance is 0 and the whole rectangle passes.
        const float cx = std::clamp(u, x0 + radius, x1 - radius), cy = std::clamp(v, y0 + radius, y1 - radius);
        return (u - cx) * (u - cx) + (v - cy) * (v - cy) <= radius * radius;
    };
}

// Accepts the corners in either winding order. Mirrored pairs such as the brute's horns rely on
// this, since mirroring the points reverses their order.
Inside Triangle(float ax, float ay, float bx, float by, float cx, float cy)
{
    return [=](float u, float v) {
        // The cross product of the edge with the vector to the point; its sign tells on which side
        // of the edge the point lies.
        auto side = [&](float x0, float y0, float x1, float y1) { return (x1 - x0) * (v - y0) - (y1 - y0) * (u - x0); };
        const float a = side(ax, ay, bx, by), b = side(bx, by, cx, cy), c = side(cx, cy, ax, ay);
        // Inside means the same side of all three edges. Zero counts for both signs, so points
        // exactly on an edge belong to the triangle, and two triangles that share an edge leave no
        // gap.
        return (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0);
    };
}

// Joins two shapes before they are filled, so the outline runs round the whole and not along the
// seam. Two separate fills would each draw their own line there.
Inside Union(Inside a, Inside b)
{
    return [=](float u, float v) { return a(u, v) || b(u, v); };
}

// An eye: white, a pupil looking forward (left); closed, a dark arc.
void Eye(Canvas& page, const Box& box, float cx, float cy, float r, Rgba iris, bool closed = false)
{
    // The vertical radius is corrected by the box's proportions to keep the eye round in pixels.
    // On the brute's 87 x 81 head, r = 0.17 gives ry of about 0.183, and both come to about 14.8
    // pixels.
    const float ry = r * box.w / box.h;
    if (closed)
    {
        // Keeps the outer part of the ellipse, from about two thirds of the radius outwards, and
        // only where y is below 0.1. As v grows downwards that is the upper half and a little
        // more, an arch like a shut lid, drawn in the iris colour.
        Fill(page, box, [=](float u, float v) {
            const float x = (u - cx) / r, y = (v - cy) / ry;
            const float d = x * x + y * y;
            return d <= 1.0f && d >= 0.45f && y < 0.1f;
        }, iris, iris, 0.0f);
        return;
    }
    // White, pupil and highlight must be painted in this order, as each covers part of the one
    // before.
    Fill(page, box, Ellipse(cx, cy, r, ry), {250, 245, 230}, {30, 20, 20});
    // The pupil reaches 0.3 + 0.55 = 0.85 of the radius to the left, so it stays within the white.
    Fill(page, box, Ellipse(cx - r * 0.3f, cy, r * 0.55f, ry * 0.6f), iris, {20, 10, 10}, 1.0f);
    Fill(page, box, Ellipse(cx - r * 0.4f, cy - ry * 0.25f, r * 0.18f, ry * 0.18f), {255, 255, 255}, {255, 255, 255}, 0.0f);
}

using Painter = std::function<void(Canvas&, const Box&)>;

// A joint of the skeleton. Position and rotation are relative to the parent bone, in design units
// and degrees, with y pointing up, the opposite of the painters' v.
struct Bone
{
    // An empty parent means the root bone that Write adds itself.
    std::string name, parent;
    float x = 0, y = 0, rotation = 0;
};

// One picture hung on a bone. Write uses the name for the slot, the attachment and the atlas
// region alike, so it has to be unique within a figure; a second part of the same name would
// replace the first one's attachment.
struct Part
{
    std::string name, bone;
    // x and y place the picture's centre relative to its bone; w and h are design units that set
    // both the size shown and, times Figure::pixels, the size of the region on the page.
    float x, y, w, h, rotation;
    Painter paint;
};

// Keys of one timeline: (fraction of the animation's length, values).
using Keys = std::vector<std::tuple<float, float, float>>;

// Collects the timelines of one animation as Spine JSON. Each call returns the animation itself so
// that calls can be chained; a second call of the same kind for the same bone or slot replaces the
// first one's keys.
class Animation
{
public:
    explicit Animation(float seconds) : mSeconds(seconds) {}
    // Angles are degrees added to the bone's set-up rotation, counter-clockwise when positive, so
    // a positive turn tips an upright part to the left, forwards. Spine 3.8 runtimes turn the
    // shorter way between two keys: the brute's attack goes from 160 to -85 by 115 degrees over
    // the top, not 245 back. Steps beyond 180 therefore change direction.
    Animation& Rotate(const std::string& bone, std::vector<std::pair<float, float>> keys)
    {
        Json out = Json::array();
        for (const auto& [f, angle] : keys)
            out.push_back({{"time", Time(f)}, {"angle", angle}});
        mBones[bone]["rotate"] = out;
        return *this;
    }
    Animation& Move(const std::string& bone, const Keys& keys) { return Pair(bone, "translate", keys); }
    Animation& Scale(const std::string& bone, const Keys& keys) { return Pair(bone, "scale", keys); }
    // Addresses a slot, that is a part's name, while the other three calls take a bone's name.
    // Colours are hex RRGGBBAA, and "ffffffff" shows the picture unchanged.
    Animation& Tint(const std::string& slot, std::vector<std::pair<float, const char*>> keys)
    {
        Json out = Json::array();
        for (const auto& [f, colour] : keys)
            out.push_back({{"time", Time(f)}, {"color", colour}});
        mSlots[slot]["color"] = out;
        return *this;
    }
    // Gives the object that Write stores under the animation's name.
    Json ToJson() const
    {
        Json out = Json::object();
        out["bones"] = mBones;
        // The slots section appears only when something is tinted; bones is written even if empty.
        if (!mSlots.empty())
            out["slots"] = mSlots;
        return out;
    }

private:
    // Times in seconds, rounded so the last key lands on the length exactly.
    double Time(float fraction) const { return std::round(static_cast<double>(fraction) * mSeconds * 10000.0) / 10000.0; }
    // Shared by Move and Scale, whose keys have the same x and y form and differ only in the
    // timeline's name.
    Animation& Pair(const std::string& bone, const char* kind, const Keys& keys)
    {
        Json out = Json::array();
        for (const auto& [f, x, y] : keys)
            out.push_back({{"time", Time(f)}, {"x", x}, {"y", y}});
        mBones[bone][kind] = out;
        return *this;
    }
    // Kept as a double so the product with a fraction is rounded to four places cleanly: 0.15 of
    // 0.5 seconds is written as 0.075, without the float's stray digits.
    double mSeconds;
    // Starts as an empty object because a default Json is null and would be written as such if no
    // bone were keyed.
    Json mBones = Json::object();
    Json mSlots = Json::object();
};

// Everything Write needs for one figure. The figure functions only describe it; no pixel is
// painted before Write knows each part's place on the page.
struct Figure
{
    // The base name of the four output files and the page name inside the atlas, so figures that
    // share a folder need different stems.
    std::string stem;
    // Root bone: where the design's origin sits in skeleton units, and its scale.
    float rootY = 0, scaleX = 1, scaleY = 1;
    // Pixels of the page per design unit.
    float pixels = 1.5f;
    // A parent must stand before its children: Write keeps this order, and Spine's JSON loader
    // looks a parent up among the bones already read.
    std::vector<Bone> bones;
    // Front first, so the first part covers all the others.
    std::vector<Part> parts;
    std::vector<std::pair<std::string, Animation>> animations;

    // Returns a reference into the vector, which holds only until the next Add, since growing may
    // move the elements. Callers finish the whole chain of keys in the same statement.
    Animation& Add(const std::string& name, float seconds)
    {
        animations.emplace_back(name, Animation(seconds));
        return animations.back().second;
    }
};

// An enemy's figure over its object's box (w x h): one world unit square before the object's scale.
Figure OnBox(const std::string& stem, float w, float h)
{
    // scaleX stays 1 and only y is squeezed. For the 60 x 120 brute scaleY is 0.5: its box is 200
    // design units tall, which come to 100 skeleton units, the same as the width. The height must
    // not be zero.
    Figure f;
    f.stem = stem;
    f.scaleY = w / h;
    return f;
}

// A figure on a scale-1 object: w world units across, its centre `centre` above the object's position.
Figure InWorld(const std::string& stem, float w, float centre)
{
    // A hundred skeleton units make one world unit, so scaling by w makes 100 design units w world
    // units wide, and the centre is multiplied by 100 to match. The dummy gets scale 60 and rootY
    // 8000.
    Figure f;
    f.stem = stem;
    f.scaleX = f.scaleY = w;
    f.rootY = centre * 100.0f;
    return f;
}

// Encodes the page in memory first, so the file is written in one go and a failed encoding leaves
// no file behind.
bool WritePng(const std::string& path, const Canvas& page)
{
    std::string bytes;
    // The encoder takes a plain function pointer, so the lambda captures nothing and reaches the
    // string through the context pointer. It appends, which works however many pieces the data
    // arrives in.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    // The last argument is the length of a row in bytes, four per pixel with no padding.
    if (!stbi_write_png_to_func(append, &bytes, page.size, page.size, 4, page.pixels.data(), page.size * 4))
        return false;
    return FileSystem::WriteFileAtomic(path, bytes);
}

// Lays out the regions, then paints each part while building its atlas entry, slot and attachment,
// and writes the four files last. Returns false as soon as a step of the output fails.
bool Write(const Figure& figure, const std::string& data, const std::string& folderName)
{
    // Shelf packing of the regions, two pixels apart.
    int size = 256;
    // Filled in the order of the parts, so boxes[i] belongs to parts[i]; the painting loop below
    // depends on that.
    std::vector<Box> boxes;
    // Tries the page at its present size and, if a part doesn't fit, starts again from nothing on
    // one twice as large.
    for (;;)
    {
        boxes.clear();
        int x = 2, y = 2, shelf = 0;
        bool fits = true;
        for (const Part& part : figure.parts)
        {
            // Rounded up, so a region is not smaller than asked, with at least 4 pixels to leave a
            // thin part room inside its outline. The brute's 20 x 62 arm at 1.5 becomes 30 x 93.
            const int w = std::max(4, static_cast<int>(std::ceil(part.w * figure.pixels)));
            const int h = std::max(4, static_cast<int>(std::ceil(part.h * figure.pixels)));
            // Opens a new shelf below the tallest region of the current one. For the brute on a
            // 256 page, arm, leg and head end at x = 161; the 105 wide torso would need 268, so it
            // goes to (2, 112), which is 2 + 108 + 2 under the leg.
            if (x + w + 2 > size)
            {
                x = 2;
                y += shelf + 2;
                shelf = 0;
            }
            // The height test fails when the shelves run off the bottom. The width test catches a
            // part too wide for an empty shelf, where moving down would not help.
            if (y + h + 2 > size || w + 4 > size)
            {
                fits = false;
                break;
            }
            boxes.push_back({x, y, w, h});
            x += w + 2;
            // The shelf grows to its tallest region, which decides where the next one begins.
            shelf = std::max(shelf, h);
        }
        if (fits)
            break;
        // Doubling keeps the side a power of two.
        size *= 2;
    }
    Canvas page(size);
    // The page header of the libGDX text atlas that Spine reads: a blank line starts a page, then
    // come its image's name and its settings. The regions are appended below it.
    std::string atlas = "\n" + figure.stem + ".png\nsize: " + std::to_string(size) + "," + std::to_string(size) +
                        "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    // The root comes first and has no parent. It alone carries the scale, so all the other bones
    // and parts can stay in design units.
    Json bones = Json::array({{{"name", "root"}, {"y", figure.rootY}, {"scaleX", figure.scaleX}, {"scaleY", figure.scaleY}}});
    for (const Bone& bone : figure.bones)
    {
        Json b = {{"name", bone.name}, {"parent", bone.parent.empty() ? "root" : bone.parent}, {"x", bone.x}, {"y", bone.y}};
        // Zero is the format's default, so the key is left out for unturned bones.
        if (bone.rotation != 0.0f)
            b["rotation"] = bone.rotation;
        bones.push_back(b);
    }
    Json slots = Json::array(), attachments = Json::object();
    // Runs from the last part to the first, which puts the rearmost slot first. The decrement sits
    // in the condition because an unsigned index could not go below zero to end a usual downward
    // loop. The order of painting makes no difference to the page, as the boxes don't overlap.
    for (size_t i = figure.parts.size(); i-- > 0;)
    {
        const Part& part = figure.parts[i];
        const Box& box = boxes[i];
        part.paint(page, box);
        // The original size equals the packed size and the offset is zero because nothing is
        // trimmed from a region; index -1 marks it as no frame of a sequence.
        atlas += part.name + "\n  rotate: false\n  xy: " + std::to_string(box.x) + ", " + std::to_string(box.y) +
                 "\n  size: " + std::to_string(box.w) + ", " + std::to_string(box.h) + "\n  orig: " + std::to_string(box.w) +
                 ", " + std::to_string(box.h) + "\n  offset: 0, 0\n  index: -1\n";
        slots.push_back({{"name", part.name}, {"bone", part.bone.empty() ? "root" : part.bone}, {"attachment", part.name}});
        // The size here is in design units, not pixels, so changing Figure::pixels alters the
        // sharpness and not how large the part appears.
        Json region = {{"x", part.x}, {"y", part.y}, {"width", part.w}, {"height", part.h}};
        if (part.rotation != 0.0f)
            region["rotation"] = part.rotation;
        // Nested by slot and then by attachment, as a Spine skin requires; both levels use the
        // part's name.
        attachments[part.name] = {{part.name, region}};
    }
    Json animations = Json::object();
    for (const auto& [name, animation] : figure.animations)
        animations[name] = animation.ToJson();
    // nlohmann turns a braced list of pairs that start with strings into an object, hence the
    // explicit Json::array for the skins, which the 3.8 format keeps as a list.
    const Json skeleton = {{"skeleton", {{"spine", "3.8.99"}}},
                           {"bones", bones},
                           {"slots", slots},
                           {"skins", Json::array({{{"name", "default"}, {"attachments", attachments}}})},
                           {"animations", animations}};
    // The folder to write to hangs on the data argument, while the path below is the fixed one
    // that goes into the .anim file, starting at ./data whatever the argument was.
    const std::string folder = data + "/Animations/" + folderName;
    const std::string path = "./data/Animations/" + folderName + "/" + figure.stem;
    // The chain stops at the first failure, and files written before it stay. The .anim file comes
    // last, so it is only written once the skeleton and the atlas it names are in place.
    return FileSystem::CreateDirectories(folder) && WritePng(folder + "/" + figure.stem + ".png", page) &&
           FileSystem::WriteFileAtomic(folder + "/" + figure.stem + ".atlas", atlas) &&
           FileSystem::WriteFileAtomic(folder + "/" + figure.stem + ".json", skeleton.dump(2) + "\n") &&
           FileSystem::WriteFileAtomic(folder + "/" + figure.stem + ".anim", path + ".json\n" + path + ".atlas\n");
}

// --- Palettes and shared parts ------------------------------------------------------------------

struct Palette
{
    // Back is the colour of limbs and parts on the far side. Extra serves each figure differently:
    // horns for the brute and the charger, the barrel for the turret, the beak for the flyer and
    // the spots for the toad.
    Rgba body, back, accent, eye, extra;
    bool calm = false; // purified: closed eyes, no teeth
};

// Gives the painter for arms and legs, keeping both colours by value. The region's top is the
// joint end, so such a part is hung with its centre below its bone.
Painter Limb(Rgba colour, Rgba tip)
{
    return [=](Canvas& page, const Box& box) {
        Fill(page, box, Rect(0.08f, 0.0f, 0.92f, 1.0f, 0.4f), colour, Shade(colour, 0.45f));
        Fill(page, box, Rect(0.08f, 0.78f, 0.92f, 1.0f, 0.35f), tip, Shade(tip, 0.45f));
    };
}

// --- The basic enemy and its ticketed kin -------------------------------------------------------

// A hunched brute (60 x 120): legs, a heavy torso, long arms with claws and a round head.
// The ticketed kind wears horns and has one large eye.
Figure Brute(const std::string& stem, const Palette& p, bool horned, bool purified)
{
    // 60 x 120 gives a design box of 100 x 200, from -100 to 100.
    Figure f = OnBox(stem, 60, 120);
    // The hip at -28 and legs that reach 72 below it put the feet at -100, the bottom of the box.
    // A longer leg or a lower hip would sink the figure into the ground.
    f.bones = {{"hip", "", 0, -28},       {"torso", "hip", 0, 0},     {"head", "torso", -6, 64},
               {"arm_f", "torso", -20, 54}, {"arm_b", "torso", 20, 54}, {"leg_f", "hip", -13, 0},
               {"leg_b", "hip", 13, 0}};
    // The same colour does for the teeth and the claws; a calm figure takes its light accent
    // instead.
    const Rgba claw = p.calm ? p.accent : Rgba{240, 235, 220};
    // The painters capture by value because they run inside Write, after this function has
    // returned and its locals and palette reference are gone.
    Painter head = [=](Canvas& page, const Box& box) {
        if (horned)
        {
            // The horns are painted before the head, so its ellipse covers their lower ends.
            Fill(page, box, Triangle(0.12f, 0.42f, 0.02f, 0.0f, 0.34f, 0.3f), p.extra, Shade(p.extra, 0.5f));
            Fill(page, box, Triangle(0.88f, 0.42f, 0.98f, 0.0f, 0.66f, 0.3f), p.extra, Shade(p.extra, 0.5f));
        }
        Fill(page, box, Ellipse(0.5f, 0.6f, 0.46f, 0.38f), p.body, Shade(p.body, 0.45f));
        if (horned)
            Eye(page, box, 0.34f, 0.55f, 0.17f, p.eye, p.calm);
        else
        {
            // Both eyes sit in the left half, at 0.24 and 0.5, which turns the round head towards
            // the left.
            Eye(page, box, 0.24f, 0.52f, 0.11f, p.eye, p.calm);
            Eye(page, box, 0.5f, 0.5f, 0.11f, p.eye, p.calm);
        }
        if (!p.calm)
        {
            Fill(page, box, Rect(0.1f, 0.78f, 0.5f, 0.86f, 0.02f), {40, 15, 15}, {40, 15, 15}, 0.0f);
            // Each tooth hangs from the mouth's upper edge at 0.78 down to 0.85, just short of its
            // lower edge at 0.86.
            for (float t : {0.16f, 0.28f, 0.4f})
                Fill(page, box, Triangle(t, 0.78f, t + 0.07f, 0.78f, t + 0.035f, 0.85f), claw, claw, 0.0f);
        }
        else
            Fill(page, box, Rect(0.2f, 0.78f, 0.42f, 0.82f, 0.02f), Shade(p.body, 0.5f), Shade(p.body, 0.5f), 0.0f);
    };
    Painter torso = [=](Canvas& page, const Box& box) {
        Fill(page, box, Rect(0.02f, 0.02f, 0.98f, 0.98f, 0.3f), p.body, Shade(p.body, 0.45f));
        Fill(page, box, Ellipse(0.42f, 0.6f, 0.3f, 0.3f), p.accent, Shade(p.accent, 0.7f));
        // The stripes lie at the right of the torso, on the back of a figure that faces left.
        if (horned)
            for (float y : {0.25f, 0.45f})
                Fill(page, box, Rect(0.55f, y, 0.92f, y + 0.08f, 0.03f), p.extra, Shade(p.extra, 0.6f));
    };
    // An arm is 62 long with its centre 28 below the shoulder, so it starts 3 above the joint and
    // turns about its upper end. The torso covers the joints of the far limbs, which are listed
    // after it.
    f.parts = {{"arm_f", "arm_f", 0, -28, 20, 62, 0, Limb(p.body, claw)},
               {"leg_f", "leg_f", 0, -36, 24, 72, 0, Limb(p.body, Shade(p.body, 0.6f))},
               {"head", "head", 0, 20, 58, 54, 0, head},
               {"torso", "torso", 0, 32, 70, 86, 0, torso},
               {"leg_b", "leg_b", 0, -36, 24, 72, 0, Limb(p.back, Shade(p.back, 0.6f))},
               {"arm_b", "arm_b", 0, -28, 20, 62, 0, Limb(p.back, Shade(claw, 0.8f))}};
    // A purified figure has this single animation and returns before the fighting ones are added.
    // Its first and last keys are equal, so it repeats without a jump.
    if (purified)
    {
        f.Add("Purified", 2.0f)
            .Move("hip", {{0, 0, 0}, {0.5f, 0, 8}, {1, 0, 0}})
            .Rotate("arm_f", {{0, -30}, {0.5f, -45}, {1, -30}})
            .Rotate("arm_b", {{0, 30}, {0.5f, 45}, {1, 30}})
            .Rotate("head", {{0, -4}, {0.5f, 6}, {1, -4}});
        return f;
    }
    const std::string prefix = "Basic_";
    const float T = 0.5f;
    // As in the other idles and the walk, the last keys repeat the first ones, so the loop has no
    // visible seam.
    f.Add(prefix + "Idle01", T)
        .Move("torso", {{0, 0, 0}, {0.5f, 0, -3}, {1, 0, 0}})
        .Rotate("head", {{0, 0}, {0.5f, 5}, {1, 0}})
        .Rotate("arm_f", {{0, 0}, {0.5f, 8}, {1, 0}})
        .Rotate("arm_b", {{0, 0}, {0.5f, -8}, {1, 0}});
    f.Add(prefix + "Idle02", T)
        .Rotate("head", {{0, 0}, {0.25f, -10}, {0.75f, 10}, {1, 0}})
        .Rotate("torso", {{0, 0}, {0.5f, 4}, {1, 0}})
        .Rotate("arm_f", {{0, 0}, {0.5f, -12}, {1, 0}});
    // Each arm swings against the leg on its own side. The hip rises at 0.25 and 0.75, when the
    // legs pass each other upright, and is lowest while they are spread. The torso's two equal
    // keys hold a steady forward lean of 6 degrees.
    f.Add(prefix + "Walk", T)
        .Rotate("leg_f", {{0, 28}, {0.5f, -28}, {1, 28}})
        .Rotate("leg_b", {{0, -28}, {0.5f, 28}, {1, -28}})
        .Rotate("arm_f", {{0, -25}, {0.5f, 25}, {1, -25}})
        .Rotate("arm_b", {{0, 25}, {0.5f, -25}, {1, 25}})
        .Move("hip", {{0, 0, 0}, {0.25f, 0, 5}, {0.5f, 0, 0}, {0.75f, 0, 5}, {1, 0, 0}})
        .Rotate("torso", {{0, 6}, {1, 6}});
    // Wind-up (the arm raised behind, the body leaning back), then the strike down in front.
    f.Add(prefix + "Attack", T)
        .Rotate("arm_f", {{0, 0}, {0.45f, 160}, {0.62f, -85}, {1, -20}})
        .Rotate("arm_b", {{0, 0}, {0.45f, 120}, {0.7f, -60}, {1, 0}})
        .Rotate("torso", {{0, 0}, {0.45f, -12}, {0.62f, 18}, {1, 0}})
        .Rotate("head", {{0, 0}, {0.45f, -8}, {0.62f, 10}, {1, 0}})
        .Move("hip", {{0, 0, 0}, {0.45f, 6, 0}, {0.62f, -10, 0}, {1, 0, 0}});
    // The recoil peaks at 0.15 of the length, 0.075 seconds in, and the rest of the time goes to
    // the slower return.
    f.Add(prefix + "Damage", T)
        .Rotate("torso", {{0, 0}, {0.15f, -22}, {0.6f, -8}, {1, 0}})
        .Rotate("head", {{0, 0}, {0.15f, -18}, {1, 0}})
        .Rotate("arm_f", {{0, 0}, {0.15f, 50}, {1, 0}})
        .Rotate("arm_b", {{0, 0}, {0.15f, 40}, {1, 0}})
        .Move("hip", {{0, 0, 0}, {0.15f, 8, 0}, {1, 0, 0}});
    // Ends in the fallen pose instead of returning to the start. The legs hang on the hip and not
    // on the torso, so they need turns of their own to fall with it.
    f.Add(prefix + "Death", 0.75f)
        .Rotate("torso", {{0, 0}, {0.35f, -35}, {1, -88}})
        .Move("hip", {{0, 0, 0}, {0.35f, 6, -8}, {1, 18, -50}})
        .Rotate("head", {{0, 0}, {1, -35}})
        .Rotate("leg_f", {{0, 0}, {1, 70}})
        .Rotate("leg_b", {{0, 0}, {1, 55}})
        .Rotate("arm_f", {{0, 0}, {0.35f, 60}, {1, 110}})
        .Rotate("arm_b", {{0, 0}, {1, 90}});
    return f;
}

// --- Charger ------------------------------------------------------------------------------------

// A low armoured beast (90 x 100) on four short legs, horned head lowered in front, a humped back.
// Its purified form's archetype has the same box.
Figure Charger(const std::string& stem, const Palette& p, bool purified)
{
    // 90 x 100 gives scaleY 0.9 and a design box about 111 tall.
    Figure f = OnBox(stem, 90, 100);
    // The legs numbered 1 are the near pair, in the body colour and drawn over the body; those
    // numbered 2 are the far pair, in the back colour and drawn behind it.
    f.bones = {{"body", "", 2, -10},       {"head", "body", -28, -2},    {"leg_f1", "body", -24, -14},
               {"leg_f2", "body", -12, -14}, {"leg_b1", "body", 20, -14}, {"leg_b2", "body", 30, -14},
               {"tail", "body", 36, 8}};
    Painter head = [=](Canvas& page, const Box& box) {
        Fill(page, box, Ellipse(0.55f, 0.6f, 0.42f, 0.36f), p.body, Shade(p.body, 0.45f));
        Fill(page, box, Ellipse(0.22f, 0.72f, 0.2f, 0.18f), p.accent, Shade(p.accent, 0.6f));
        Eye(page, box, 0.42f, 0.5f, 0.1f, p.eye, p.calm);
    };
    Painter horns = [=](Canvas& page, const Box& box) {
        // The two triangles share the edge from (0.55, 0.55) to (0.75, 1.0), so the union reads as
        // one bent horn with a single outline.
        Fill(page, box, Union(Triangle(0.0f, 0.1f, 0.55f, 0.55f, 0.75f, 1.0f), Triangle(0.55f, 0.55f, 1.0f, 0.6f, 0.75f, 1.0f)),
             p.extra, Shade(p.extra, 0.5f));
    };
    Painter body = [=](Canvas& page, const Box& box) {
        Fill(page, box, Ellipse(0.5f, 0.55f, 0.49f, 0.43f), p.body, Shade(p.body, 0.45f));
        Fill(page, box, Ellipse(0.45f, 0.75f, 0.32f, 0.16f), p.accent, Shade(p.accent, 0.7f));
    };
    Painter hump = [=](Canvas& page, const Box& box) {
        // The ellipse reaches below the region's lower border and is cut flat there without a
        // line; the body, drawn in front, hides the cut.
        Fill(page, box, Ellipse(0.5f, 0.7f, 0.48f, 0.62f), p.back, Shade(p.back, 0.5f));
        for (float x : {0.25f, 0.5f, 0.75f})
            Fill(page, box, Triangle(x - 0.1f, 0.3f, x + 0.1f, 0.3f, x, 0.0f), p.extra, Shade(p.extra, 0.5f));
    };
    Painter tail = [=](Canvas& page, const Box& box) {
        Fill(page, box, Rect(0.0f, 0.35f, 0.8f, 0.65f, 0.15f), p.back, Shade(p.back, 0.5f));
        Fill(page, box, Ellipse(0.82f, 0.5f, 0.18f, 0.45f), p.extra, Shade(p.extra, 0.5f));
    };
    const Rgba hoof = Shade(p.back, 0.6f);
    f.parts = {{"horns", "head", -12, 14, 28, 22, 0, horns},
               {"head", "head", -4, 0, 38, 34, 0, head},
               {"leg_f1", "leg_f1", 0, -15, 14, 30, 0, Limb(p.body, hoof)},
               {"leg_b1", "leg_b1", 0, -15, 14, 30, 0, Limb(p.body, hoof)},
               {"body", "body", 0, 4, 76, 52, 0, body},
               {"hump", "body", 6, 30, 48, 22, 0, hump},
               {"tail", "tail", 8, 0, 18, 12, 0, tail},
               {"leg_f2", "leg_f2", 0, -15, 14, 30, 0, Limb(p.back, hoof)},
               {"leg_b2", "leg_b2", 0, -15, 14, 30, 0, Limb(p.back, hoof)}};
    if (purified)
    {
        // The tail sways through two full cycles in the 2 seconds, while the head makes one.
        f.Add("Purified", 2.0f)
            .Move("body", {{0, 2, -10}, {0.5f, 2, -4}, {1, 2, -10}})
            .Rotate("tail", {{0, -20}, {0.25f, 20}, {0.5f, -20}, {0.75f, 20}, {1, -20}})
            .Rotate("head", {{0, -6}, {0.5f, 4}, {1, -6}});
        return f;
    }
    const float T = 0.5f;
    // Adds a gait to an animation: diagonal legs swing together and the two pairs oppose each
    // other. There are two keys per cycle and one to close it, so with 2 cycles the keys fall at
    // 0, 0.25, 0.5, 0.75 and 1 and the last equals the first.
    auto stride = [&](Animation& a, float swing, int cycles) {
        std::vector<std::pair<float, float>> forward, backward;
        for (int i = 0; i <= cycles * 2; ++i)
        {
            const float t = static_cast<float>(i) / (cycles * 2);
            // An even count always ends on an even index, which brings the final key back to the
            // starting side.
            forward.push_back({t, i % 2 ? -swing : swing});
            backward.push_back({t, i % 2 ? swing : -swing});
        }
        a.Rotate("leg_f1", forward).Rotate("leg_b2", forward).Rotate("leg_f2", backward).Rotate("leg_b1", backward);
    };
    f.Add("Charger_Idle_01", T)
        .Move("body", {{0, 2, -10}, {0.5f, 2, -12}, {1, 2, -10}})
        .Rotate("head", {{0, 0}, {0.5f, 4}, {1, 0}})
        .Rotate("tail", {{0, -10}, {0.5f, 15}, {1, -10}});
    f.Add("Charger_Idle_02", T)
        .Rotate("head", {{0, 0}, {0.3f, 12}, {0.65f, -4}, {1, 0}})
        .Rotate("leg_f1", {{0, 0}, {0.35f, -30}, {0.7f, 10}, {1, 0}})
        .Rotate("tail", {{0, 10}, {0.5f, -15}, {1, 10}});
    // The chain returns a reference to the stored animation, so stride adds the legs to that same
    // one.
    stride(f.Add("Charger_Walk", T)
               .Move("body", {{0, 2, -10}, {0.25f, 2, -7}, {0.5f, 2, -10}, {0.75f, 2, -7}, {1, 2, -10}})
               .Rotate("tail", {{0, -10}, {0.5f, 10}, {1, -10}}),
           22, 1);
    // Two cycles in the same half second and a wider swing: the legs step twice as often as in the
    // walk.
    stride(f.Add("Charger_Run", T)
               .Rotate("body", {{0, 6}, {0.5f, 9}, {1, 6}})
               .Move("body", {{0, 2, -10}, {0.25f, 2, -4}, {0.5f, 2, -10}, {0.75f, 2, -4}, {1, 2, -10}})
               .Rotate("tail", {{0, 30}, {1, 30}}),
           36, 2);
    // The charge: head down, horns forward, galloping.
    stride(f.Add("Charger_Attack", T)
               .Rotate("head", {{0, 22}, {0.5f, 26}, {1, 22}})
               .Rotate("body", {{0, 10}, {0.5f, 13}, {1, 10}})
               .Move("body", {{0, -2, -12}, {0.5f, -2, -8}, {1, -2, -12}})
               .Rotate("tail", {{0, 45}, {1, 45}}),
           40, 2);
    // Stunned after a charge into a wall: the head shakes, the legs splay.
    f.Add("Charger_Damage_01", T)
        .Rotate("head", {{0, -12}, {0.25f, 14}, {0.5f, -12}, {0.75f, 14}, {1, -12}})
        .Move("body", {{0, 2, -14}, {1, 2, -14}})
        .Rotate("leg_f1", {{0, -15}, {1, -15}})
        .Rotate("leg_b2", {{0, 15}, {1, 15}})
        .Tint("head", {{0, "ffffa0ff"}, {0.5f, "ffffffff"}, {1, "ffffa0ff"}});
    // The clockwise turn lifts the front end, which is on the left, as if the blow came from
    // ahead.
    f.Add("Charger_Damage_02", T)
        .Rotate("body", {{0, 0}, {0.15f, -14}, {1, 0}})
        .Move("body", {{0, 2, -10}, {0.15f, 12, -6}, {1, 2, -10}})
        .Rotate("head", {{0, 0}, {0.15f, -25}, {1, 0}});
    // The legs, head and tail hang on the body, so turning it by -178 lays the whole beast on its
    // back with the legs up. Each step between keys is below 180 degrees, which keeps the roll in
    // one direction.
    f.Add("Charger_Death", T)
        .Rotate("body", {{0, 0}, {0.35f, -30}, {1, -178}})
        .Move("body", {{0, 2, -10}, {0.35f, 8, 0}, {1, 10, -18}})
        .Rotate("head", {{0, 0}, {1, -30}});
    return f;
}

// --- Turret -------------------------------------------------------------------------------------

// A gun flower (80 x 80) on a stone base: a stem with leaves, a ring of petals round a core, and a
// barrel on the head bone, which the game turns towards the player (its rotation is the aim
// angle plus 115 degrees, so the barrel sits 115 degrees back on it). Hanging, it is mirrored
// top to bottom.
Figure Turret(const std::string& stem, const Palette& p, bool ceiling, bool purified)
{
    Figure f = OnBox(stem, 80, 80);
    // Multiplies the vertical offsets below. The regions themselves are not flipped, so the base's
    // painter has to draw its own ceiling version.
    const float s = ceiling ? -1.0f : 1.0f;
    // Set up aiming ahead (left); in play the aim replaces the head's rotation every frame.
    f.bones = {{"stem", "", 0, -36 * s}, {"Flower_Back_Piece", "stem", 0, 40 * s, 295}, {"barrel", "Flower_Back_Piece", 0, 0, -115}};
    // Painted along the region's x with the muzzle at the right end. The set-up rotations add up
    // to 295 - 115 = 180, which turns that end to the left.
    Painter barrel = [=](Canvas& page, const Box& box) {
        Fill(page, box, Rect(0.0f, 0.2f, 0.85f, 0.8f, 0.1f), p.extra, Shade(p.extra, 0.4f));
        Fill(page, box, Rect(0.8f, 0.05f, 1.0f, 0.95f, 0.1f), Shade(p.extra, 0.7f), Shade(p.extra, 0.35f));
    };
    Painter core = [=](Canvas& page, const Box& box) {
        Fill(page, box, Ellipse(0.5f, 0.5f, 0.48f, 0.48f), p.accent, Shade(p.accent, 0.5f));
        Eye(page, box, 0.5f, 0.5f, 0.26f, p.eye, p.calm);
    };
    Painter petals = [=](Canvas& page, const Box& box) {
        // Eight steps of 45 degrees go once round. Each petal is filled with its own outline, so
        // each overlaps the one before; 0.3 + 0.19 keeps them just within the region.
        for (int i = 0; i < 8; ++i)
        {
            const float a = static_cast<float>(i) * 0.785398f;
            Fill(page, box, Ellipse(0.5f + 0.3f * std::cos(a), 0.5f + 0.3f * std::sin(a), 0.19f, 0.19f), p.body,
                 Shade(p.body, 0.45f));
        }
    };
    Painter stalk = [=](Canvas& page, const Box& box) {
        Fill(page, box, Rect(0.3f, 0.0f, 0.7f, 1.0f, 0.15f), {70, 150, 70}, {30, 70, 30});
    };
    Painter leaves = [=](Canvas& page, const Box& box) {
        Fill(page, box, Ellipse(0.25f, 0.5f, 0.25f, 0.35f), {90, 170, 80}, {35, 80, 35});
        Fill(page, box, Ellipse(0.75f, 0.5f, 0.25f, 0.35f), {80, 155, 70}, {35, 80, 35});
    };
    Painter base = [=](Canvas& page, const Box& box) {
        // The flat slab lies against the ground: the lower half of the region on the floor, the
        // upper half on the ceiling.
        const Inside mound = ceiling ? Rect(0.0f, 0.0f, 1.0f, 0.55f, 0.1f) : Rect(0.0f, 0.45f, 1.0f, 1.0f, 0.1f);
        Fill(page, box, Union(mound, Ellipse(0.5f, 0.5f, 0.35f, 0.5f)), p.back, Shade(p.back, 0.45f));
        Fill(page, box, Rect(0.2f, ceiling ? 0.2f : 0.65f, 0.8f, ceiling ? 0.3f : 0.75f, 0.02f), Shade(p.back, 0.7f),
             Shade(p.back, 0.7f), 0.0f);
    };
    // The part spans 14 to 54 units from the head's centre, so its inner end hides nothing of the
    // eye. Within the head bone the muzzle points at -115 degrees, which is why the attack's kick
    // of (3.4, 7.2) is 8 units straight back. Purified, the bone remains but carries no picture.
    if (!purified)
        f.parts.push_back({"barrel", "barrel", 34, 0, 40, 16, 0, barrel});
    f.parts.push_back({"core", "Flower_Back_Piece", 0, 0, 32, 32, 0, core});
    // Listed after the core so the eye shows in front of the ring.
    f.parts.push_back({"petals", "Flower_Back_Piece", 0, 0, purified ? 80.0f : 66.0f, purified ? 80.0f : 66.0f, 0, petals});
    f.parts.push_back({"leaves", "stem", 0, 16 * s, 44, 16, 0, leaves});
    f.parts.push_back({"stalk", "stem", 0, 20 * s, 14, 40, 0, stalk});
    // Hung on the root and not on the stem, so it stands still while the plant sways.
    f.parts.push_back({"base", "", 0, -40 * s, 90, 24, 0, base});
    if (purified)
    {
        f.Add("Purified", 2.0f)
            .Rotate("stem", {{0, -5}, {0.5f, 5}, {1, -5}})
            .Scale("Flower_Back_Piece", {{0, 1, 1}, {0.5f, 1.08f, 1.08f}, {1, 1, 1}});
        return f;
    }
    const float T = 0.5f;
    // None of the turret's animations turns the head bone, which leaves its rotation to the game's
    // aim; they only scale it. The sway of the stem still reaches it through its parent.
    f.Add("Turret_Idle", T)
        .Rotate("stem", {{0, -3}, {0.5f, 3}, {1, -3}})
        .Scale("Flower_Back_Piece", {{0, 1, 1}, {0.5f, 1.06f, 1.06f}, {1, 1, 1}});
    // The shot: the head swells and the barrel kicks back along itself.
    f.Add("Turret_Attack", T)
        .Scale("Flower_Back_Piece", {{0, 1, 1}, {0.12f, 1.15f, 1.15f}, {0.5f, 1, 1}, {1, 1, 1}})
        .Move("barrel", {{0, 0, 0}, {0.12f, 3.4f, 7.2f}, {0.6f, 0, 0}, {1, 0, 0}})
        .Scale("barrel", {{0, 1, 1}, {0.12f, 1, 1.3f}, {0.5f, 1, 1}, {1, 1, 1}});
    // The stem swings -14, 10, -5 and back to 0, each swing smaller than the last, like a struck
    // spring.
    f.Add("Turret_Damage", T)
        .Rotate("stem", {{0, 0}, {0.12f, -14}, {0.3f, 10}, {0.55f, -5}, {1, 0}})
        .Scale("Flower_Back_Piece", {{0, 1, 1}, {0.12f, 0.85f, 0.85f}, {1, 1, 1}})
        .Tint("petals", {{0, "ffffffff"}, {0.12f, "ff9090ff"}, {1, "ffffffff"}});
    // Wilting: the stem bends, the head shrinks and the petals fade.
    auto wilt = [&](const char* name) {
        // The bend is multiplied by s because a hanging stem points down: floor and ceiling
        // turrets then both droop to the left. The petals end with alpha 00 and vanish, while core
        // and barrel only darken.
        f.Add(name, T)
            .Rotate("stem", {{0, 0}, {0.5f, 30 * s}, {1, 55 * s}})
            .Scale("Flower_Back_Piece", {{0, 1, 1}, {1, 0.7f, 0.7f}})
            .Tint("petals", {{0, "ffffffff"}, {1, "60606000"}})
            .Tint("core", {{0, "ffffffff"}, {1, "505050ff"}})
            .Tint("barrel", {{0, "ffffffff"}, {1, "404040ff"}});
    };
    // Both names get the same keys.
    wilt("Turret_Death_01");
    wilt("Turret_Death_02");
    return f;
}

// --- Flyer --------------------------------------------------------------------------------------

// A bat-winged bird (50 x 50): a body, a beaked head in front, a forked tail and two wings that flap.
Figure Flyer(const std::string& stem, const Palette& p)
{
    // A square box, so scaleY is 1.
    Figure f = OnBox(stem, 50, 50);
    f.bones = {{"body", "", 0, -4}, {"head", "body", -22, 8}, {"wing_f", "body", -2, 10}, {"wing_b", "body", 6, 12},
               {"tail", "body", 22, 0}};
    // The wing's root is at the region's lower left, and the part's offset of (22, 22) puts that
    // corner close to the bone. Turning the bone therefore swings the wing from the shoulder.
    Painter wing = [=](Canvas& page, const Box& box) {
        Fill(page, box, Union(Triangle(0.0f, 1.0f, 1.0f, 0.0f, 0.9f, 0.75f), Triangle(0.0f, 1.0f, 0.9f, 0.75f, 0.55f, 1.0f)),
             p.body, Shade(p.body, 0.4f));
        Fill(page, box, Triangle(0.2f, 0.92f, 0.85f, 0.2f, 0.75f, 0.75f), p.accent, p.accent, 0.0f);
    };
    Painter backWing = [=](Canvas& page, const Box& box) {
        Fill(page, box, Union(Triangle(0.0f, 1.0f, 1.0f, 0.0f, 0.9f, 0.75f), Triangle(0.0f, 1.0f, 0.9f, 0.75f, 0.55f, 1.0f)),
             p.back, Shade(p.back, 0.4f));
    };
    Painter head = [=](Canvas& page, const Box& box) {
        // The beak comes first, so the head covers its base.
        Fill(page, box, Triangle(0.0f, 0.62f, 0.35f, 0.45f, 0.35f, 0.8f), p.extra, Shade(p.extra, 0.5f));
        Fill(page, box, Ellipse(0.62f, 0.55f, 0.36f, 0.4f), p.body, Shade(p.body, 0.4f));
        // No closed form is passed, as this function has no purified variant.
        Eye(page, box, 0.52f, 0.45f, 0.15f, p.eye);
    };
    Painter body = [=](Canvas& page, const Box& box) {
        Fill(page, box, Ellipse(0.5f, 0.5f, 0.48f, 0.46f), p.body, Shade(p.body, 0.4f));
        Fill(page, box, Ellipse(0.4f, 0.68f, 0.3f, 0.22f), p.accent, Shade(p.accent, 0.7f));
    };
    Painter tail = [=](Canvas& page, const Box& box) {
        Fill(page, box, Union(Triangle(0.0f, 0.35f, 1.0f, 0.0f, 0.7f, 0.5f), Triangle(0.0f, 0.65f, 1.0f, 1.0f, 0.7f, 0.5f)),
             p.back, Shade(p.back, 0.4f));
    };
    // The wings span a little past the box, as a bird's do past its body.
    f.parts = {{"wing_f", "wing_f", 22, 22, 54, 46, 0, wing},
               {"head", "head", -2, 0, 32, 26, 0, head},
               {"body", "body", 0, 0, 50, 36, 0, body},
               {"tail", "tail", 10, 0, 24, 20, 0, tail},
               {"wing_b", "wing_b", 20, 22, 46, 40, 0, backWing}};
    // The far wing swings through 75 degrees against the near one's 90, so both stay visible
    // during the beat.
    f.Add("Flying_Idle", 0.5f)
        .Rotate("wing_f", {{0, 25}, {0.5f, -65}, {1, 25}})
        .Rotate("wing_b", {{0, 20}, {0.5f, -55}, {1, 20}})
        .Move("body", {{0, 0, -1}, {0.5f, 0, -8}, {1, 0, -1}})
        .Rotate("tail", {{0, -8}, {0.5f, 8}, {1, -8}});
    // Rearing back before the dive, the wings raised high.
    f.Add("Flying_Attack_Anticipation", 0.4f)
        .Rotate("wing_f", {{0, 25}, {0.6f, 55}, {1, 60}})
        .Rotate("wing_b", {{0, 20}, {0.6f, 50}, {1, 55}})
        .Rotate("body", {{0, 0}, {1, -22}})
        .Rotate("head", {{0, 0}, {1, -12}})
        .Tint("head", {{0, "ffffffff"}, {1, "ffb0b0ff"}});
    // The dive: nose down, wings swept back and beating fast.
    f.Add("Flying_Attack_Loop", 0.5f)
        .Rotate("body", {{0, 28}, {1, 28}})
        .Rotate("wing_f", {{0, 70}, {0.25f, 40}, {0.5f, 70}, {0.75f, 40}, {1, 70}})
        .Rotate("wing_b", {{0, 65}, {0.25f, 35}, {0.5f, 65}, {0.75f, 35}, {1, 65}})
        .Rotate("tail", {{0, 10}, {1, 10}});
    return f;
}

// --- Gas toad -----------------------------------------------------------------------------------

// A squat toad (60 x 50): a broad spotted body, bulging eyes on a wide head, a throat sac that
// swells before it spits gas, and folded hind legs it hops with.
// Its purified form's archetype keeps the same proportions.
Figure Toad(const std::string& stem, const Palette& p, bool purified)
{
    Figure f = OnBox(stem, 60, 50);
    // The sac hangs on the head, so it follows when the head tips up before the spit.
    f.bones = {{"body", "", 2, -16},       {"head", "body", -24, 10}, {"sac", "head", -4, -10},
               {"leg_f", "body", -18, -10}, {"leg_b", "body", 22, -6}};
    Painter head = [=](Canvas& page, const Box& box) {
        // Two bumps first, then the broad head over their lower halves, and the eyes last on top
        // of the bumps.
        Fill(page, box, Ellipse(0.3f, 0.3f, 0.2f, 0.28f), p.body, Shade(p.body, 0.45f));
        Fill(page, box, Ellipse(0.7f, 0.3f, 0.2f, 0.28f), p.body, Shade(p.body, 0.45f));
        Fill(page, box, Ellipse(0.5f, 0.65f, 0.48f, 0.33f), p.body, Shade(p.body, 0.45f));
        Eye(page, box, 0.3f, 0.27f, 0.13f, p.eye, p.calm);
        Eye(page, box, 0.7f, 0.27f, 0.13f, p.eye, p.calm);
        Fill(page, box, Rect(0.08f, 0.78f, 0.7f, 0.83f, 0.02f), Shade(p.body, 0.35f), Shade(p.body, 0.35f), 0.0f);
    };
    Painter sac = [=](Canvas& page, const Box& box) {
        Fill(page, box, Ellipse(0.5f, 0.5f, 0.48f, 0.46f), p.accent, Shade(p.accent, 0.55f));
    };
    Painter body = [=](Canvas& page, const Box& box) {
        Fill(page, box, Ellipse(0.5f, 0.55f, 0.49f, 0.44f), p.body, Shade(p.body, 0.45f));
        // Only the first entry names the tuple type; the others are converted to it. The vertical
        // radius is corrected by the box's proportions, so on the 135 x 75 region a spot of 0.08
        // is 10.8 pixels both ways.
        for (auto [x, y, r] : {std::tuple{0.35f, 0.35f, 0.08f}, {0.6f, 0.3f, 0.06f}, {0.75f, 0.5f, 0.07f}, {0.5f, 0.5f, 0.05f}})
            Fill(page, box, Ellipse(x, y, r, r * box.w / box.h), p.extra, Shade(p.extra, 0.7f));
        Fill(page, box, Ellipse(0.4f, 0.85f, 0.3f, 0.12f), p.accent, Shade(p.accent, 0.7f));
    };
    Painter hind = [=](Canvas& page, const Box& box) {
        Fill(page, box, Ellipse(0.55f, 0.4f, 0.42f, 0.38f), p.back, Shade(p.back, 0.45f));
        Fill(page, box, Rect(0.0f, 0.72f, 0.7f, 1.0f, 0.12f), p.back, Shade(p.back, 0.45f));
    };
    // The front leg is drawn over everything and the hind leg behind the body, which hides where
    // its thigh begins.
    f.parts = {{"leg_f", "leg_f", 0, -9, 12, 20, 0, Limb(p.body, Shade(p.body, 0.7f))},
               {"sac", "sac", -2, 0, 24, 20, 0, sac},
               {"head", "head", -2, 4, 44, 34, 0, head},
               {"body", "body", 4, 2, 90, 50, 0, body},
               {"leg_b", "leg_b", 2, -9, 34, 26, 0, hind}};
    if (purified)
    {
        f.Add("Purified", 2.0f)
            .Scale("sac", {{0, 1, 1}, {0.5f, 1.2f, 1.2f}, {1, 1, 1}})
            .Move("body", {{0, 2, -16}, {0.5f, 2, -12}, {1, 2, -16}})
            .Rotate("head", {{0, -4}, {0.5f, 4}, {1, -4}});
        return f;
    }
    const float T = 0.5f;
    // The body widens as it flattens, 1.03 by 0.96, so its bulk looks almost unchanged.
    f.Add("Gas_Idle", T)
        .Scale("sac", {{0, 1, 1}, {0.5f, 1.3f, 1.25f}, {1, 1, 1}})
        .Scale("body", {{0, 1, 1}, {0.5f, 1.03f, 0.96f}, {1, 1, 1}});
    // The spit: the sac swells to twice its size, the head tips up, then it bursts.
    f.Add("Gas_Attack", 0.6f)
        .Scale("sac", {{0, 1, 1}, {0.55f, 2.1f, 1.9f}, {0.7f, 0.7f, 0.7f}, {1, 1, 1}})
        .Rotate("head", {{0, 0}, {0.55f, -14}, {0.7f, 10}, {1, 0}})
        .Tint("sac", {{0, "ffffffff"}, {0.55f, "d0ff60ff"}, {1, "ffffffff"}});
    f.Add("Gas_Damage", T)
        .Scale("body", {{0, 1, 1}, {0.2f, 1.15f, 0.78f}, {0.5f, 0.94f, 1.06f}, {1, 1, 1}})
        .Rotate("head", {{0, 0}, {0.2f, -18}, {0.5f, 8}, {1, 0}})
        .Tint("body", {{0, "ffffffff"}, {0.2f, "ff9090ff"}, {1, "ffffffff"}});
    // The body turns by 60 and then 115 degrees, both below 180, so it keeps rolling the same way
    // onto its back.
    f.Add("Gas_Death", 0.75f)
        .Rotate("body", {{0, 0}, {0.4f, -60}, {1, -175}})
        .Move("body", {{0, 2, -16}, {0.4f, 4, -2}, {1, 6, -8}})
        .Rotate("leg_b", {{0, 0}, {1, -40}})
        .Tint("body", {{0, "ffffffff"}, {1, "707070ff"}})
        .Tint("head", {{0, "ffffffff"}, {1, "707070ff"}});
    // The hop is split into five animations. This one ends with the body at 1.12 by 0.8 and the
    // head at 8, the values the next one starts from; change them together. The slash is simply
    // part of the name.
    f.Add("Gas_Jump/Gas_Jump_Anticip", T)
        .Scale("body", {{0, 1, 1}, {1, 1.12f, 0.8f}})
        .Move("body", {{0, 2, -16}, {1, 2, -21}})
        .Rotate("head", {{0, 0}, {1, 8}});
    // The crouch springs into a stretch by 0.3 of the length, then eases to 0.95 by 1.08. The legs
    // finish at 50 and -30 and the head at -8, where the hold begins.
    f.Add("Gas_Jump/Gas_Jump_Up", T)
        .Scale("body", {{0, 1.12f, 0.8f}, {0.3f, 0.9f, 1.15f}, {1, 0.95f, 1.08f}})
        .Rotate("leg_b", {{0, 0}, {0.3f, 55}, {1, 50}})
        .Move("leg_b", {{0, 22, -6}, {0.3f, 26, -14}, {1, 26, -14}})
        .Rotate("leg_f", {{0, 0}, {0.3f, -30}, {1, -30}})
        .Rotate("head", {{0, 8}, {0.3f, -10}, {1, -8}});
    // Starts and ends on the same values, so it can repeat for as long as the toad is in the air.
    f.Add("Gas_Jump/Gas_Jump_Hold", T)
        .Rotate("leg_b", {{0, 50}, {0.5f, 45}, {1, 50}})
        .Move("leg_b", {{0, 26, -14}, {1, 26, -14}})
        .Rotate("leg_f", {{0, -30}, {0.5f, -38}, {1, -30}})
        .Scale("body", {{0, 0.95f, 1.08f}, {1, 0.95f, 1.08f}})
        .Rotate("head", {{0, -8}, {1, -8}});
    // Takes the legs and head over from the hold; the hind leg ends at 10, where the landing picks
    // it up.
    f.Add("Gas_Jump/Gas_Jump_Down", T)
        .Rotate("leg_b", {{0, 50}, {1, 10}})
        .Move("leg_b", {{0, 26, -14}, {1, 22, -6}})
        .Rotate("leg_f", {{0, -30}, {1, -50}})
        .Rotate("head", {{0, -8}, {1, 6}});
    // Lands flat and wide at 1.15 by 0.78, overshoots slightly to 0.97 by 1.04, then settles at
    // its normal shape.
    f.Add("Gas_Jump/Gas_Jump_Recup", T)
        .Scale("body", {{0, 1.15f, 0.78f}, {0.5f, 0.97f, 1.04f}, {1, 1, 1}})
        .Move("body", {{0, 2, -20}, {1, 2, -16}})
        .Rotate("leg_f", {{0, -20}, {1, 0}})
        .Rotate("leg_b", {{0, 10}, {1, 0}});
    return f;
}

// --- Training dummy -----------------------------------------------------------------------------

// A straw training dummy on a post (its box 60 x 160 above its feet, the object at scale 1): a
// sack head with stitched eyes, a sack body with a target, a crossbar for arms and two stubby
// legs it runs away on once beaten.
Figure Dummy()
{
    // The root lies 8000 skeleton units up and the feet 133 x 60 = 7980 below it, so they rest
    // almost exactly at the object's position.
    Figure f = InWorld("Decoy", 60, 80);
    // 100 design units across, 267 tall; the feet at -133.
    f.bones = {{"post", "", 0, -100}, {"body", "post", 0, 40}, {"head", "body", 0, 70}, {"arms", "body", 0, 40},
               {"leg_f", "post", -16, 0}, {"leg_b", "post", 16, 0}};
    const Rgba sack{205, 175, 115}, straw{225, 195, 90}, wood{125, 85, 50}, target{200, 50, 40}, cream{240, 230, 210};
    Painter head = [=](Canvas& page, const Box& box) {
        Fill(page, box, Ellipse(0.5f, 0.55f, 0.46f, 0.43f), sack, Shade(sack, 0.45f));
        Fill(page, box, Triangle(0.35f, 0.14f, 0.5f, 0.0f, 0.6f, 0.16f), straw, Shade(straw, 0.6f));
        // Each eye is two crossed bars, one wide and one tall, without outlines so that they
        // merge.
        for (float cx : {0.3f, 0.58f})
        {
            Fill(page, box, Rect(cx - 0.09f, 0.42f, cx + 0.09f, 0.47f), {60, 35, 25}, {60, 35, 25}, 0.0f);
            Fill(page, box, Rect(cx - 0.025f, 0.35f, cx + 0.025f, 0.54f), {60, 35, 25}, {60, 35, 25}, 0.0f);
        }
        for (float x : {0.22f, 0.34f, 0.46f, 0.58f})
            Fill(page, box, Rect(x, 0.72f, x + 0.06f, 0.77f), {60, 35, 25}, {60, 35, 25}, 0.0f);
    };
    Painter body = [=](Canvas& page, const Box& box) {
        Fill(page, box, Rect(0.04f, 0.02f, 0.96f, 0.98f, 0.35f), sack, Shade(sack, 0.45f));
        // The rings go from the largest to the smallest, as each covers the middle of the last.
        // Their radii differ per axis to look nearly round on the 84 x 104 body.
        Fill(page, box, Ellipse(0.5f, 0.5f, 0.34f, 0.26f), target, Shade(target, 0.6f));
        Fill(page, box, Ellipse(0.5f, 0.5f, 0.22f, 0.17f), cream, cream, 0.0f);
        Fill(page, box, Ellipse(0.5f, 0.5f, 0.1f, 0.08f), target, target, 0.0f);
        Fill(page, box, Rect(0.04f, 0.9f, 0.96f, 0.95f), Shade(sack, 0.6f), Shade(sack, 0.6f), 0.0f);
    };
    Painter arms = [=](Canvas& page, const Box& box) {
        Fill(page, box, Rect(0.0f, 0.2f, 1.0f, 0.8f, 0.1f), wood, Shade(wood, 0.5f));
        Fill(page, box, Ellipse(0.05f, 0.5f, 0.06f, 0.5f), straw, Shade(straw, 0.6f));
        Fill(page, box, Ellipse(0.95f, 0.5f, 0.06f, 0.5f), straw, Shade(straw, 0.6f));
    };
    Painter post = [=](Canvas& page, const Box& box) {
        Fill(page, box, Rect(0.3f, 0.0f, 0.7f, 1.0f, 0.1f), wood, Shade(wood, 0.5f));
    };
    // The body is listed before the post and hides its upper end; the arms lie over the body.
    f.parts = {{"leg_f", "leg_f", 0, -17, 18, 36, 0, Limb(wood, Shade(wood, 0.6f))},
               {"head", "head", 0, 20, 66, 62, 0, head},
               {"arms", "arms", 0, 0, 130, 16, 0, arms},
               {"body", "body", 0, 28, 84, 104, 0, body},
               {"post", "post", 0, 30, 20, 70, 0, post},
               {"leg_b", "leg_b", 0, -17, 18, 36, 0, Limb(Shade(wood, 0.75f), Shade(wood, 0.5f))}};
    const float T = 0.5f;
    f.Add("Decoy_Idle", T).Rotate("body", {{0, -2}, {0.5f, 2}, {1, -2}}).Rotate("head", {{0, 2}, {0.5f, -2}, {1, 2}});
    // Knocked back on its post, wobbling, flushing red.
    f.Add("Decoy_Damage", T)
        .Rotate("body", {{0, 0}, {0.12f, -24}, {0.35f, 14}, {0.6f, -6}, {1, 0}})
        .Rotate("head", {{0, 0}, {0.12f, -14}, {0.4f, 10}, {1, 0}})
        .Rotate("arms", {{0, 0}, {0.12f, 12}, {0.4f, -8}, {1, 0}})
        .Tint("body", {{0, "ff7070ff"}, {0.5f, "ffffffff"}, {1, "ffffffff"}})
        .Tint("head", {{0, "ff7070ff"}, {0.5f, "ffffffff"}, {1, "ffffffff"}});
    // The legs swing in opposition through 70 degrees each way, with the body held at a forward
    // lean of 10.
    f.Add("Decoy_Run_Loop", T)
        .Rotate("leg_f", {{0, 35}, {0.5f, -35}, {1, 35}})
        .Rotate("leg_b", {{0, -35}, {0.5f, 35}, {1, -35}})
        .Move("post", {{0, 0, -100}, {0.25f, 0, -90}, {0.5f, 0, -100}, {0.75f, 0, -90}, {1, 0, -100}})
        .Rotate("body", {{0, 10}, {1, 10}})
        .Rotate("arms", {{0, -15}, {0.5f, 15}, {1, -15}})
        .Rotate("head", {{0, -6}, {0.5f, 6}, {1, -6}});
    // Starts from the run's lean of 10 and brings the body and legs back to the set-up pose.
    f.Add("Decoy_Run_Recovery", T)
        .Rotate("body", {{0, 10}, {0.5f, -5}, {1, 0}})
        .Rotate("leg_f", {{0, 20}, {1, 0}})
        .Rotate("leg_b", {{0, -20}, {1, 0}});
    // All the other bones descend from the post, so turning it topples the whole dummy. Only the
    // body and head fade, to an alpha of hex 60, a little over a third.
    f.Add("Decoy_Death", T)
        .Rotate("post", {{0, 0}, {0.6f, -80}, {1, -90}})
        .Move("post", {{0, 0, -100}, {1, 20, -120}})
        .Rotate("head", {{0, 0}, {1, -40}})
        .Tint("body", {{0, "ffffffff"}, {1, "ffffff60"}})
        .Tint("head", {{0, "ffffffff"}, {1, "ffffff60"}});
    return f;
}

// --- Final boss ---------------------------------------------------------------------------------

// The final boss (400 across, 640 tall on a scale-1 object, standing on it): a hulking horned
// figure with burning eyes, a glowing core, two great arms and legs. It breathes while the fight
// runs ("Final_Boss_Idle", looped) and slumps and sinks once the last phase is beaten
// ("Final_Boss_Death", once, 2.5 s: the liquid's drain after it lasts longer, so the credits come
// after the fall).
Figure Boss()
{
    // Scale 400 and rootY 32000: feet at -80 design units are 32000 below the root, exactly the
    // object's position.
    Figure f = InWorld("FinalBoss", 400, 320);
    // Fewer pixels per design unit than the default keep the page small; a 28 x 44 leg becomes 23
    // x 36 pixels.
    f.pixels = 0.8f;
    // 100 across, 160 tall; the feet at -80.
    f.bones = {{"hip", "", 0, -40},       {"torso", "hip", 0, 0},     {"head", "torso", 0, 74},
               {"arm_left", "torso", -38, 60}, {"arm_right", "torso", 38, 60}, {"leg_f", "hip", -16, 0},
               {"leg_b", "hip", 16, 0}};
    const Rgba hide{70, 40, 95}, dark{45, 25, 65}, glow{255, 190, 60}, horn{220, 210, 190}, core{120, 230, 255};
    Painter head = [=](Canvas& page, const Box& box) {
        Fill(page, box, Triangle(0.1f, 0.45f, 0.0f, 0.0f, 0.32f, 0.3f), horn, Shade(horn, 0.5f));
        Fill(page, box, Triangle(0.9f, 0.45f, 1.0f, 0.0f, 0.68f, 0.3f), horn, Shade(horn, 0.5f));
        Fill(page, box, Ellipse(0.5f, 0.6f, 0.4f, 0.38f), {150, 60, 75}, {70, 25, 35});
        // Plain glowing ellipses instead of Eye, so there are no whites or pupils.
        Fill(page, box, Ellipse(0.33f, 0.55f, 0.1f, 0.06f), glow, Shade(glow, 0.6f));
        Fill(page, box, Ellipse(0.67f, 0.55f, 0.1f, 0.06f), glow, Shade(glow, 0.6f));
        Fill(page, box, Rect(0.3f, 0.78f, 0.7f, 0.84f, 0.02f), {40, 10, 20}, {40, 10, 20}, 0.0f);
    };
    Painter torso = [=](Canvas& page, const Box& box) {
        Fill(page, box, Rect(0.02f, 0.02f, 0.98f, 0.98f, 0.3f), hide, Shade(hide, 0.45f));
        Fill(page, box, Ellipse(0.5f, 0.45f, 0.18f, 0.14f), core, Shade(core, 0.6f));
    };
    // The part named "body" hangs on the bone named "torso", so tints must use the first name and
    // rotations the second.
    f.parts = {{"arm_left", "arm_left", 0, -40, 26, 86, 0, Limb(hide, horn)},
               {"arm_right", "arm_right", 0, -40, 26, 86, 0, Limb(hide, horn)},
               {"head", "head", 0, 18, 52, 50, 0, head},
               {"body", "torso", 0, 38, 80, 90, 0, torso},
               {"leg_f", "leg_f", 0, -20, 28, 44, 0, Limb(dark, Shade(dark, 0.6f))},
               {"leg_b", "leg_b", 0, -20, 28, 44, 0, Limb(dark, Shade(dark, 0.6f))}};
    f.Add("Final_Boss_Idle", 2.0f)
        .Rotate("torso", {{0, 0}, {0.5f, 2}, {1, 0}})
        .Move("hip", {{0, 0, -40}, {0.5f, 0, -43}, {1, 0, -40}})
        .Rotate("arm_left", {{0, 0}, {0.5f, -8}, {1, 0}})
        .Rotate("arm_right", {{0, 0}, {0.5f, 8}, {1, 0}})
        .Rotate("head", {{0, -3}, {0.5f, 3}, {1, -3}});
    // The arms are flung outwards until 0.24 of the length, 0.6 seconds in, then swing inwards
    // past their rest. The last keys leave the boss slumped and darkened.
    f.Add("Final_Boss_Death", 2.5f)
        .Rotate("torso", {{0, 0}, {0.24f, -12}, {1, -40}})
        .Move("hip", {{0, 0, -40}, {0.24f, 0, -35}, {1, 0, -120}})
        .Rotate("head", {{0, 0}, {1, -30}})
        .Rotate("arm_left", {{0, 0}, {0.24f, -40}, {1, 60}})
        .Rotate("arm_right", {{0, 0}, {0.24f, 40}, {1, -60}})
        .Tint("head", {{0, "ffffffff"}, {1, "404040ff"}})
        .Tint("body", {{0, "ffffffff"}, {1, "404040ff"}});
    return f;
}
} // namespace

// Builds and writes the figures one after the other. The first failure ends the chain and gives
// false, with the earlier figures already on disk; true means that every one was written.
bool WriteFigures(const std::string& data)
{
    // The colours are given in the order body, back, accent, eye, extra.
    const Palette basic{{205, 95, 45}, {150, 62, 32}, {240, 160, 90}, {255, 220, 40}, {240, 235, 220}};
    const Palette ticket{{115, 70, 160}, {78, 45, 112}, {170, 125, 210}, {80, 240, 255}, {235, 225, 200}};
    const Palette charger{{60, 100, 175}, {38, 62, 112}, {150, 170, 200}, {255, 60, 40}, {235, 225, 200}};
    const Palette turret{{205, 50, 85}, {115, 108, 100}, {250, 210, 60}, {40, 20, 60}, {70, 72, 88}};
    const Palette flyer{{140, 70, 175}, {88, 40, 118}, {190, 130, 220}, {255, 230, 60}, {250, 160, 40}};
    const Palette toad{{100, 150, 50}, {66, 100, 35}, {225, 210, 95}, {255, 140, 30}, {175, 205, 65}};
    // The purified forms: the kind's shape in soft, light colours, eyes closed.
    const Palette calmBasic{{215, 240, 245}, {170, 210, 225}, {255, 255, 255}, {80, 140, 170}, {255, 255, 255}, true};
    // The trailing true only closes the eyes and softens the face. The parts and animations are
    // chosen by the separate purified argument below, so a calm palette and that argument have to
    // be passed together.
    const Palette calmCharger{{245, 230, 180}, {215, 195, 140}, {255, 250, 235}, {150, 120, 60}, {255, 255, 245}, true};
    const Palette calmTurret{{255, 200, 225}, {190, 180, 170}, {255, 245, 170}, {170, 90, 120}, {200, 200, 210}, true};
    const Palette calmToad{{190, 235, 170}, {150, 200, 130}, {250, 245, 200}, {70, 130, 60}, {225, 250, 200}, true};
    // The four purified figures share one folder and are kept apart by their stems alone.
    return Write(Brute("basic", basic, false, false), data, "Basic") &&
           Write(Brute("BasicTicket", ticket, true, false), data, "BasicTicket") &&
           Write(Charger("ChargerEnemy", charger, false), data, "ChargerEnemy") &&
           Write(Turret("TurretEnemy", turret, false, false), data, "TurretEnemy") &&
           Write(Turret("TurretCeiling", turret, true, false), data, "TurretCeiling") &&
           Write(Flyer("FlyingEnemy", flyer), data, "FlyingEnemy") && Write(Toad("GasEnemy", toad, false), data, "GasEnemy") &&
           Write(Dummy(), data, "Decoy") && Write(Boss(), data, "FinalBoss") &&
           Write(Brute("BasicPurified", calmBasic, false, true), data, "Purified") &&
           Write(Charger("ChargerPurified", calmCharger, true), data, "Purified") &&
           Write(Turret("TurretPurified", calmTurret, false, true), data, "Purified") &&
           Write(Toad("GasPurified", calmToad, true), data, "Purified");
}
