// Writes the skeletons, atlases and page images the tests and benchmarks use, and the game's
// default character:
//   spinegen [output folder] [data folder]   (defaults tests/fixtures/spine and data)
// character.*: a few boxes on bones of every transform mode, a rotated region, a weighted mesh and a
// linked mesh in a second skin, and animations with every timeline and curve kind.
// chain40.*: forty bones in a chain, each with a box, and one looping animation moving them all.
// tavik.*: the player's stand-in: one box on one bone and every animation the player plays, each
// kTavikSeconds long.
// basic.*, FlyingEnemy.*, GasEnemy.*: the basic enemy's, the flying enemy's and the gas toad's
// stand-ins, the same box with every animation their states play.
// Into the data folder: the default character (Spine-boy), the player's figure (Tavik) and the
// enemies' figures (Figures.cpp).
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stb_image_write.h>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Figures.h"
#include "Platform/FileSystem.h"

namespace
{
// Each figure is built in memory as three matching pieces, the page pixels, the atlas text naming
// rectangles on that page and the skeleton JSON, and then written out. The writers share only
// constants. Each joins its writes with &&, so the first failure stops it and files already
// written stay on disk. The .anim file holds two fixed paths, skeleton first and atlas second,
// which do not follow the output folder. main creates the folders before calling the writers and
// turns the first false into exit code 1. Changing a rectangle means changing its fill and its
// atlas entry together.
struct Image
{
    int width, height;
    std::vector<uint8_t> pixels;
    // The cast comes first so the product is computed in size_t. A 128 x 128 page takes 65536
    // bytes, and the zeros leave unpainted pixels fully transparent.
    Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}
    // Rows run from the top of the page, four bytes to a pixel. On a page 128 wide, (30, 2) starts
    // at byte (2 * 128 + 30) * 4 = 1144. The caller must keep x below width and y below height,
    // since the index is used as computed.
    void set(int x, int y, const uint8_t* rgba)
    {
        for (int i = 0; i < 4; ++i)
            pixels[(static_cast<size_t>(y) * width + x) * 4 + i] = rgba[i];
    }
    // The right and bottom edges are exclusive: fill(2, 2, 20, 40) paints columns 2 to 21 and rows
    // 2 to 41. A zero width or height paints nothing. The rectangle is not clipped, so it must fit
    // the page.
    void fill(int x, int y, int w, int h, const uint8_t* rgba)
    {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                set(i, j, rgba);
    }
};

// Has the signature stb_image_write asks of its output callback. The context is the string
// WritePng passes in, and appending keeps the result right however many pieces the encoder
// delivers.
void AppendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

// Encodes the whole PNG into a string before touching the disk, so a failed encode returns false
// without writing a file.
bool WritePng(const std::string& path, const Image& image)
{
    std::string bytes;
    // Four channels, and a row stride of width * 4 because the pixels are packed with no padding
    // between rows.
    if (!stbi_write_png_to_func(AppendBytes, &bytes, image.width, image.height, 4, image.pixels.data(), image.width * 4))
        return false;
    return FileSystem::WriteFileAtomic(path, bytes);
}

// ordered_json keeps keys in the order they were inserted, so the same input gives the same text
// on each run and the written files compare cleanly.
bool WriteJson(const std::string& path, const nlohmann::ordered_json& value)
{
    return FileSystem::WriteFileAtomic(path, value.dump(2) + "\n");
}

// Four bytes each in the order red, green, blue, alpha, since Image::set copies exactly four.
const uint8_t Red[4] = {255, 0, 0, 255}, Green[4] = {0, 255, 0, 255}, Blue[4] = {0, 0, 255, 255},
              Yellow[4] = {255, 255, 0, 255}, Grey[4] = {128, 128, 128, 255}, White[4] = {255, 255, 255, 255},
              Orange[4] = {255, 128, 0, 255}, Purple[4] = {128, 0, 255, 255};

// The head is 24 x 16 with a colour per quarter (bottom-left red, top-left green, top-right blue,
// bottom-right yellow), stored turned counter-clockwise at (30, 2): 16 wide, 24 tall on the page.
void DrawRotatedHead(Image& page)
{
    // s runs from the head's left edge and t down from its top. The top-left corner (0, 0) lands
    // at (30, 25) on the page, the top-right (23, 0) at (30, 2) and the bottom-right (23, 15) at
    // (45, 2). That covers columns 30 to 45 and rows 2 to 25, clear of the arm region that starts
    // at column 50.
    const int w = 24, h = 16, px = 30, py = 2;
    for (int t = 0; t < h; ++t)
        for (int s = 0; s < w; ++s)
        {
            // The quarter is chosen in the upright head, before turning. For s = 3, t = 12 the
            // pixel is left and below the middle, so red goes to page position (42, 22). A reader
            // that turns the region the wrong way shows the colours in the wrong corners.
            bool left = s < w / 2, top = t < h / 2;
            const uint8_t* c = left ? (top ? Green : Red) : (top ? Blue : Yellow);
            page.set(px + t, py + (w - 1 - s), c);
        }
}

// The raw string begins with a line break, so the text opens with an empty line like the other
// atlases here. The head's size is given upright although it is stored turned. The arm is a
// trimmed region: 8 x 24 pixels are packed out of an original 12 x 28, with 2 empty pixels on each
// side, so its attachments use 12 x 28.
const char* CharacterAtlas = R"(
character.png
size: 128,128
format: RGBA8888
filter: Linear,Linear
repeat: none
torso
  rotate: false
  xy: 2, 2
  size: 20, 40
  orig: 20, 40
  offset: 0, 0
  index: -1
head
  rotate: true
  xy: 30, 2
  size: 24, 16
  orig: 24, 16
  offset: 0, 0
  index: -1
arm
  rotate: false
  xy: 50, 2
  size: 8, 24
  orig: 12, 28
  offset: 2, 2
  index: -1
leg
  rotate: false
  xy: 62, 2
  size: 10, 30
  orig: 10, 30
  offset: 0, 0
  index: -1
cape
  rotate: false
  xy: 2, 50
  size: 32, 32
  orig: 32, 32
  offset: 0, 0
  index: -1
cape_alt
  rotate: false
  xy: 40, 50
  size: 32, 32
  orig: 32, 32
  offset: 0, 0
  index: -1
)";

// The cape has 8 uv numbers but 28 vertex numbers, which marks it as weighted: each vertex is a
// bone count, then bone index, x, y and weight per bone. The third corner is (16, 16) on hip (1)
// and (16, -16) on torso (2), the same point in the setup pose because the torso is turned 90
// degrees. Inserting a bone ahead of these shifts the indices. In the draw order key, head moves
// from slot 5 by -5 to 0, behind everything, and the key at 0.8 without offsets restores the setup
// order.
const char* CharacterSkeleton = R"({
"skeleton": { "hash": "vorlune-character", "spine": "3.8.99", "width": 64, "height": 120 },
"bones": [
  { "name": "root" },
  { "name": "hip", "parent": "root", "y": 40 },
  { "name": "torso", "parent": "hip", "length": 40, "rotation": 90 },
  { "name": "head", "parent": "torso", "x": 40, "rotation": -90, "transform": "noScale" },
  { "name": "arm_l", "parent": "torso", "x": 30, "y": 10, "rotation": 180, "shearX": 10, "transform": "noRotationOrReflection" },
  { "name": "arm_r", "parent": "torso", "x": 30, "y": -10, "transform": "onlyTranslation" },
  { "name": "leg", "parent": "hip", "rotation": -90, "scaleX": 1.5, "shearY": 5, "transform": "noScaleOrReflection" }
],
"slots": [
  { "name": "leg", "bone": "leg", "attachment": "leg" },
  { "name": "cape", "bone": "hip", "attachment": "cape", "color": "ffffffcc" },
  { "name": "torso", "bone": "torso", "attachment": "torso" },
  { "name": "arm_l", "bone": "arm_l", "attachment": "arm" },
  { "name": "arm_r", "bone": "arm_r", "attachment": "arm", "blend": "additive" },
  { "name": "head", "bone": "head", "attachment": "head" },
  { "name": "hitbox", "bone": "torso", "attachment": "hitbox" },
  { "name": "clip", "bone": "root", "attachment": "clip" }
],
"skins": [
  { "name": "default", "attachments": {
    "leg": { "leg": { "x": 15, "rotation": 90, "width": 10, "height": 30 } },
    "cape": { "cape": { "type": "mesh", "uvs": [ 0, 1, 1, 1, 1, 0, 0, 0 ], "triangles": [ 0, 1, 2, 0, 2, 3 ],
      "vertices": [ 1, 1, -16, -16, 1, 1, 1, 16, -16, 1, 2, 1, 16, 16, 0.5, 2, 16, -16, 0.5, 2, 1, -16, 16, 0.5, 2, 16, 16, 0.5 ],
      "hull": 4, "edges": [ 0, 2, 2, 4, 4, 6, 0, 6 ], "width": 32, "height": 32 } },
    "torso": { "torso": { "x": 20, "rotation": -90, "width": 20, "height": 40 } },
    "arm_l": { "arm": { "x": 12, "rotation": 90, "width": 12, "height": 28 } },
    "arm_r": { "arm": { "x": 12, "rotation": 90, "width": 12, "height": 28, "color": "ff8080ff" } },
    "head": { "head": { "y": 8, "width": 24, "height": 16 }, "head_closed": { "name": "head", "path": "head", "y": 8, "width": 24, "height": 16 } },
    "hitbox": { "hitbox": { "type": "boundingbox", "vertexCount": 4, "vertices": [ -10, -10, 10, -10, 10, 10, -10, 10 ] } },
    "clip": { "clip": { "type": "clipping", "end": "head", "vertexCount": 3, "vertices": [ -50, 0, 50, 0, 0, 120 ] } }
  } },
  { "name": "alt", "attachments": {
    "cape": { "cape": { "type": "linkedmesh", "path": "cape_alt", "parent": "cape", "skin": "default", "width": 32, "height": 32 } }
  } }
],
"events": { "footstep": { "int": 1 } },
"animations": {
  "idle": {
    "bones": {
      "torso": { "rotate": [ { "curve": 0.25, "c3": 0.75 }, { "time": 1, "angle": 10, "curve": [ 0.5, 0, 0.5, 1 ] }, { "time": 2 } ] },
      "head": { "rotate": [ { "angle": -5 }, { "time": 1, "angle": 5 }, { "time": 2, "angle": -5 } ] }
    }
  },
  "walk": {
    "bones": {
      "hip": { "translate": [ { "curve": "stepped" }, { "time": 0.5, "y": 4, "curve": "stepped" }, { "time": 1 } ] },
      "leg": { "scale": [ {}, { "time": 0.5, "x": 1.2, "y": 0.8 }, { "time": 1 } ] },
      "arm_l": { "shear": [ {}, { "time": 0.5, "x": 20, "y": -10 }, { "time": 1 } ] }
    },
    "slots": { "torso": { "color": [ { "color": "ffffffff" }, { "time": 0.5, "color": "ff000080" }, { "time": 1, "color": "ffffffff" } ] } },
    "events": [ { "time": 0.25, "name": "footstep" } ]
  },
  "Tavik_Jump/Tavik_Jump_Up2": {
    "slots": { "head": { "attachment": [ { "name": "head" }, { "time": 0.3, "name": "head_closed" }, { "time": 0.6, "name": null } ] } },
    "drawOrder": [ { "time": 0.2, "offsets": [ { "slot": "head", "offset": -5 } ] }, { "time": 0.8 } ]
  }
}
})";

// The skeleton text is parsed and dumped again rather than copied. A syntax error in it therefore
// throws here instead of producing a broken file, though the page and the atlas are already
// written by then.
bool WriteCharacter(const std::string& folder)
{
    // The size must equal the atlas's size line, and the fills below repeat its xy and size
    // values.
    Image page(128, 128);
    page.fill(2, 2, 20, 40, Grey);
    DrawRotatedHead(page);
    // Only the packed 8 x 24 is painted. The trimmed border exists in the atlas's orig and offset
    // values, not on the page.
    page.fill(50, 2, 8, 24, Orange);
    page.fill(62, 2, 10, 30, Purple);
    page.fill(2, 50, 32, 32, White);
    page.fill(40, 50, 32, 32, Blue);
    return WritePng(folder + "/character.png", page) &&
           FileSystem::WriteFileAtomic(folder + "/character.atlas", CharacterAtlas) &&
           WriteJson(folder + "/character.json", nlohmann::ordered_json::parse(CharacterSkeleton)) &&
           FileSystem::WriteFileAtomic(folder + "/character.anim",
                                       "./data/Animations/Character/character.json\n"
                                       "./data/Animations/Character/character.atlas\n");
}

// Bones, slots, attachments and timelines are gathered in one loop under the same names b0 to b39,
// then assembled into one skeleton.
bool WriteChain(const std::string& folder)
{
    const int boneCount = 40;
    using Json = nlohmann::ordered_json;
    // Bones and slots are lists because their order matters: parents come before children, and
    // slots are drawn in sequence. Attachments and timelines are looked up by name, so they are
    // objects.
    Json bones = Json::array(), slots = Json::array(), attachments = Json::object(), rotate = Json::object();
    for (int i = 0; i < boneCount; ++i)
    {
        std::string name = "b" + std::to_string(i);
        Json bone = {{"name", name}, {"length", 10}};
        // b0 has no parent and becomes the root. Each later bone starts at x = 10, the tip of the
        // one before, and turns 4 degrees further, so b39 stands at 39 * 4 = 156 degrees in the
        // setup pose.
        if (i > 0)
        {
            bone["parent"] = "b" + std::to_string(i - 1);
            bone["x"] = 10;
            bone["rotation"] = 4;
        }
        bones.push_back(bone);
        slots.push_back({{"name", name}, {"bone", name}, {"attachment", "seg"}});
        // The box is centred at x = 5, halfway along the bone's length of 10. The name seg in each
        // slot leads to the same atlas region.
        attachments[name] = {{"seg", {{"x", 5}, {"width", 10}, {"height", 6}}}};
        // Key angles add to the setup rotation, so a bone set at 4 degrees swings between -4 and
        // 12. The first and last angles are equal, so the rotation repeats without a jump. A key
        // without a time is at 0.
        rotate[name] = {{"rotate",
                         Json::array({{{"angle", -8}, {"curve", 0.25}, {"c3", 0.75}},
                                      {{"time", 0.5}, {"angle", 8}, {"curve", 0.25}, {"c3", 0.75}},
                                      {{"time", 1}, {"angle", -8}}})},
                        {"translate", Json::array({{{"x", 0}}, {{"time", 1}, {"x", 1}}})}};
    }
    // Json::array makes the single skin a list. Plain nlohmann braces turn a list of pairs that
    // start with strings into an object, which is what the surrounding levels rely on.
    Json skeleton = {{"skeleton", {{"spine", "3.8.99"}}},
                     {"bones", bones},
                     {"slots", slots},
                     {"skins", Json::array({{{"name", "default"}, {"attachments", attachments}}})},
                     {"animations", {{"wave", {{"bones", rotate}}}}}};
    Image page(16, 16);
    // The white area is one pixel larger on every side than the region, which is 10 x 6 at (1, 1).
    // Linear filtering at the region's edge then blends white with white instead of with
    // transparent pixels.
    page.fill(0, 0, 12, 8, White);
    return WritePng(folder + "/chain40.png", page) &&
           FileSystem::WriteFileAtomic(folder + "/chain40.atlas",
                                       "\nchain40.png\nsize: 16,16\nformat: RGBA8888\nfilter: Linear,Linear\n"
                                       "repeat: none\nseg\n  rotate: false\n  xy: 1, 1\n  size: 10, 6\n"
                                       "  orig: 10, 6\n  offset: 0, 0\n  index: -1\n") &&
           WriteJson(folder + "/chain40.json", skeleton);
}
// The default character every skeleton starts with: a rider on a board, bobbing in the loading
// screen's hover animation. Drawn at 0.01 world units per pixel, so it is made large.
bool WriteSpineBoy(const std::string& folder)
{
    using Json = nlohmann::ordered_json;
    const uint8_t Teal[4] = {40, 170, 160, 255}, Skin[4] = {240, 200, 160, 255}, Board[4] = {230, 120, 30, 255};
    // Must match the size line in the atlas text below, as the three fills must match its regions.
    Image page(64, 64);
    page.fill(0, 0, 16, 32, Teal);
    page.fill(20, 0, 16, 16, Skin);
    page.fill(0, 40, 48, 8, Board);
    // Sizes here are page pixels, while the attachments below use figure units a hundred times
    // larger. The atlas only picks the part of the page to show; the attachment's width and height
    // decide how large it is drawn.
    const std::string atlas = "\nspineboy.png\nsize: 64,64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
                              "body\n  rotate: false\n  xy: 0, 0\n  size: 16, 32\n  orig: 16, 32\n  offset: 0, 0\n  index: -1\n"
                              "head\n  rotate: false\n  xy: 20, 0\n  size: 16, 16\n  orig: 16, 16\n  offset: 0, 0\n  index: -1\n"
                              "board\n  rotate: false\n  xy: 0, 40\n  size: 48, 8\n  orig: 48, 8\n  offset: 0, 0\n  index: -1\n";
    // Pixel sizes times 100: the importer reads the skeleton at 0.01.
    Json bones = Json::array({{{"name", "root"}},
                              {{"name", "board"}, {"parent", "root"}, {"y", 400}},
                              {{"name", "hip"}, {"parent", "board"}, {"y", 400}},
                              {{"name", "torso"}, {"parent", "hip"}, {"rotation", 90}, {"length", 3200}},
                              {{"name", "head"}, {"parent", "torso"}, {"x", 4000}, {"rotation", -90}}});
    // Slots are drawn in this order, so the board lies behind the body and the head comes out on
    // top.
    Json slots = Json::array({{{"name", "board"}, {"bone", "board"}, {"attachment", "board"}},
                              {{"name", "body"}, {"bone", "torso"}, {"attachment", "body"}},
                              {{"name", "head"}, {"bone", "head"}, {"attachment", "head"}}});
    // Body and head rest exactly on what is below them. The body's centre at 1600 is half its 3200
    // height, so it starts at the hip, which is level with the board's top at 800. The head's
    // centre at 4000 less half of 1600 gives 3200, the top of the body. The body's -90 cancels the
    // torso bone's 90 so the picture stands upright.
    Json attachments = {{"board", {{"board", {{"width", 4800}, {"height", 800}}}}},
                        {"body", {{"body", {{"x", 1600}, {"rotation", -90}, {"width", 1600}, {"height", 3200}}}}},
                        {"head", {{"head", {{"width", 1600}, {"height", 1600}}}}}};
    // The hip hangs from the board bone, so the bob and tilt carry the rider along. The torso
    // turns against the board: at time 0 the two give -4 + 3 = -1 degree and at 0.5 they give 4 -
    // 3 = 1, which keeps the rider nearly upright. Equal first and last keys let it loop without a
    // jump.
    Json hover = {{"bones",
                   {{"board", {{"translate", Json::array({{{"time", 0}, {"y", 0}}, {{"time", 0.5}, {"y", 600}}, {{"time", 1}, {"y", 0}}})},
                               {"rotate", Json::array({{{"time", 0}, {"angle", -4}}, {{"time", 0.5}, {"angle", 4}}, {{"time", 1}, {"angle", -4}}})}}},
                    {"torso", {{"rotate", Json::array({{{"time", 0}, {"angle", 3}}, {{"time", 0.5}, {"angle", -3}}, {{"time", 1}, {"angle", 3}}})}}}}}};
    // Moves only the torso, so the board keeps its setup pose. The last key makes it two seconds
    // long.
    Json idle = {{"bones", {{"torso", {{"rotate", Json::array({{{"time", 0}, {"angle", 0}}, {{"time", 1}, {"angle", 5}}, {{"time", 2}, {"angle", 0}}})}}}}}};
    // The slash in the hover animation's name is part of the name, not a folder, and the string
    // must match the one used to look it up.
    Json skeleton = {{"skeleton", {{"spine", "3.8.99"}}},
                     {"bones", bones},
                     {"slots", slots},
                     {"skins", Json::array({{{"name", "default"}, {"attachments", attachments}}})},
                     {"animations", {{"idle", idle}, {"Tavik_Hoverboard/Tavik_Hoverboard_Idle", hover}}}};
    // The page name on the atlas's first text line must be the name of the PNG written here.
    return WritePng(folder + "/spineboy.png", page) && FileSystem::WriteFileAtomic(folder + "/spineboy.atlas", atlas) &&
           WriteJson(folder + "/spineboy.json", skeleton) &&
           FileSystem::WriteFileAtomic(folder + "/spineboy.anim", "./data/Animations/Spine-boy/spineboy.json\n"
                                                                  "./data/Animations/Spine-boy/spineboy.atlas\n");
}
// Every animation name the player's states play.
const char* const kTavikAnimations[] = {
    "Tavik_Blaster", "Tavik_Blaster_Combo", "Tavik_Combo_Frames/Tavik_Combo_Downwards_Heavy",
    "Tavik_Combo_Frames/Tavik_Combo_GroundSlam", "Tavik_Combo_Frames/Tavik_Combo_GroundSlam_Anticipation",
    "Tavik_Combo_Frames/Tavik_Combo_GroundSlam_Hit", "Tavik_Combo_Frames/Tavik_Combo_Heavier_Heavy",
    "Tavik_Combo_Frames/Tavik_Combo_Heavy_Jump", "Tavik_Combo_Frames/Tavik_Combo_Heavy_Upwards",
    "Tavik_Combo_Frames/Tavik_Combo_Light01", "Tavik_Combo_Frames/Tavik_Combo_Light02", "Tavik_Crouch",
    "Tavik_Damaged", "Tavik_Dash", "Tavik_Death", "Tavik_Heavy_Sword", "Tavik_Heavy_Sword_2", "Tavik_Hoverboard",
    "Tavik_Hoverboard/Tavik_Hoverboard_Down_Anticipation", "Tavik_Hoverboard/Tavik_Hoverboard_Down_Recuperation",
    "Tavik_Hoverboard/Tavik_Hoverboard_Idle", "Tavik_Hoverboard/Tavik_Hoverboard_Up_Anticipation", "Tavik_Idle",
    "Tavik_Jump/Tavik_Jump_Anticipation1", "Tavik_Jump/Tavik_Jump_Down4", "Tavik_Jump/Tavik_Jump_Peak3",
    "Tavik_Jump/Tavik_Jump_Recuperation5", "Tavik_Jump/Tavik_Jump_Recuperaton5", "Tavik_Jump/Tavik_Jump_Up2",
    "Tavik_Purification/Tavik_Purification_1", "Tavik_Purification/Tavik_Purification_2",
    "Tavik_Purification/Tavik_Purification_Loop", "Tavik_Purification/Tavik_Purification_Start",
    "Tavik_Purification/Tavik_The_Call_Hit", "Tavik_Purification/Tavik_The_Call_Loop", "Tavik_Run", "Tavik_Shield",
    "Tavik_Walk"};
// Applies to the test box only. The player's figure in the data folder sets its lengths key by
// key.
constexpr double kTavikSeconds = 0.5;

// One animation for WriteBoxCharacter. The name is a borrowed pointer, so the text must outlive
// the entry; the lists here use string literals.
struct TimedAnimation
{
    const char* name;
    // Becomes the time of the last key and so the animation's length. It must be above zero, or
    // both keys would fall on the same time.
    double seconds;
};

// One box on one bone, the animations turning it slightly over their lengths; stem names the
// files, animFolder the folder of the ".anim" paths under data/Animations. The box stands 40 x 80
// on the position, as a figure on a scale-1 object.
bool WriteBoxCharacter(const std::string& folder, const std::string& stem, const std::string& animFolder,
                       const std::vector<TimedAnimation>& list, const uint8_t* colour)
{
    using Json = nlohmann::ordered_json;
    // At the importer's 0.01 scale, 4000 x 8000 gives 40 x 80. The body bone sits at half the
    // height, so the box's bottom edge rests on the root.
    const Json width = 4000, height = 8000, bodyY = 4000;
    // Starts as an object so that an empty list still writes {} and not null. A name listed twice
    // keeps its last length.
    Json animations = Json::object();
    for (const TimedAnimation& animation : list)
        animations[animation.name] = {
            {"bones", {{"body", {{"rotate", Json::array({{{"time", 0}, {"angle", 0}}, {{"time", animation.seconds}, {"angle", 2}}})}}}}}};
    Json bones = Json::array({{{"name", "root"}}, {{"name", "body"}, {"parent", "root"}, {"y", bodyY}}});
    Json skeleton = {{"skeleton", {{"spine", "3.8.99"}}},
                     {"bones", bones},
                     {"slots", Json::array({{{"name", "body"}, {"bone", "body"}, {"attachment", "body"}}})},
                     {"skins", Json::array({{{"name", "default"},
                                             {"attachments", {{"body", {{"body", {{"width", width}, {"height", height}}}}}}}}})},
                     {"animations", animations}};
    // The region takes the left 8 x 16 pixels, the same 1 to 2 proportion as the drawn box.
    Image page(16, 16);
    page.fill(0, 0, 8, 16, colour);
    // The .anim paths are built from animFolder and stem, not from the folder written to. The stem
    // also names the page inside the atlas, so all four files must keep it.
    const std::string data = "./data/Animations/" + animFolder + "/" + stem;
    return WritePng(folder + "/" + stem + ".png", page) &&
           FileSystem::WriteFileAtomic(folder + "/" + stem + ".atlas",
                                       "\n" + stem + ".png\nsize: 16,16\nformat: RGBA8888\nfilter: Linear,Linear\n"
                                       "repeat: none\nbody\n  rotate: false\n  xy: 0, 0\n  size: 8, 16\n"
                                       "  orig: 8, 16\n  offset: 0, 0\n  index: -1\n") &&
           WriteJson(folder + "/" + stem + ".json", skeleton) &&
           FileSystem::WriteFileAtomic(folder + "/" + stem + ".anim", data + ".json\n" + data + ".atlas\n");
}

bool WriteTavik(const std::string& folder)
{
    // Gives each name the same length, so the test figure differs from animation to animation only
    // by name.
    std::vector<TimedAnimation> list;
    for (const char* animation : kTavikAnimations)
        list.push_back({animation, kTavikSeconds});
    return WriteBoxCharacter(folder, "tavik", "Tavik", list, Purple);
}

// The basic enemy: every animation its states play; the death lasts longer than the rest, so a
// test tells the two apart.
constexpr double kBasicSeconds = 0.5;
// The only length in the list below that differs from kBasicSeconds.
constexpr double kBasicDeathSeconds = 0.75;
// Built during static initialisation, before main runs, so it must not be used from another
// global's constructor.
const std::vector<TimedAnimation> kBasicAnimations = {
    {"Basic_Attack", kBasicSeconds}, {"Basic_Damage", kBasicSeconds}, {"Basic_Death", kBasicDeathSeconds},
    {"Basic_Idle01", kBasicSeconds}, {"Basic_Idle02", kBasicSeconds}, {"Basic_Walk", kBasicSeconds}};

bool WriteBasicEnemy(const std::string& folder)
{
    return WriteBoxCharacter(folder, "basic", "Basic", kBasicAnimations, Orange);
}

// The common length for both enemies below; entries with a plain number depart from it.
constexpr double kEnemySeconds = 0.5;

// The bird's anticipation and the toad's attack and death have lengths of their own, so a test
// tells them apart from the rest.
const std::vector<TimedAnimation> kFlyingAnimations = {
    {"Flying_Attack_Anticipation", 0.4}, {"Flying_Attack_Loop", kEnemySeconds}, {"Flying_Idle", kEnemySeconds}};
// Jump names keep their Gas_Jump/ prefix as part of the animation's key.
const std::vector<TimedAnimation> kGasAnimations = {
    {"Gas_Attack", 0.6},           {"Gas_Damage", kEnemySeconds},  {"Gas_Death", 0.75},
    {"Gas_Idle", kEnemySeconds},   {"Gas_Jump/Gas_Jump_Anticip", kEnemySeconds},
    {"Gas_Jump/Gas_Jump_Down", kEnemySeconds}, {"Gas_Jump/Gas_Jump_Hold", kEnemySeconds},
    {"Gas_Jump/Gas_Jump_Recup", kEnemySeconds}, {"Gas_Jump/Gas_Jump_Up", kEnemySeconds}};

// The toad is written only if the flyer succeeded.
bool WriteFlyingAndGas(const std::string& folder)
{
    return WriteBoxCharacter(folder, "FlyingEnemy", "FlyingEnemy", kFlyingAnimations, Blue) &&
           WriteBoxCharacter(folder, "GasEnemy", "GasEnemy", kGasAnimations, Green);
}

// The game's player figure: legs, body, head and a sword arm on a hip, with every animation the
// player plays; the moves the tutorials demonstrate (dash, jump, combos, blaster, slam) move the
// hip and swing the arm; loops last a second and the moves played once are short, since the
// player's states wait for their ends; the rest breathe like the idle. Pixel sizes times 100,
// like the default character.
bool WriteTavikFigure(const std::string& folder)
{
    using Json = nlohmann::ordered_json;
    const uint8_t Coat[4] = {60, 90, 170, 255}, Skin[4] = {235, 195, 155, 255}, Sleeve[4] = {40, 60, 120, 255},
                  Blade[4] = {220, 230, 240, 255}, Boots[4] = {50, 40, 40, 255};
    // Parts are laid out lying down, with their length along x as on their bones. The body is 28
    // long and 16 thick here and needs no -90 turn on its attachment, unlike the default
    // character's.
    Image page(64, 64);
    page.fill(0, 0, 28, 16, Coat);
    page.fill(30, 0, 14, 14, Skin);
    page.fill(0, 20, 16, 6, Sleeve);
    page.fill(20, 20, 24, 3, Blade);
    page.fill(0, 30, 24, 7, Boots);
    std::string atlas = "\nTavik.png\nsize: 64,64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    // The same rectangles as the fills above. The atlas text is generated from this table, so a
    // part that moves must change in both places.
    const struct
    {
        const char* name;
        int x, y, w, h;
    } regions[] = {{"body", 0, 0, 28, 16}, {"head", 30, 0, 14, 14}, {"arm", 0, 20, 16, 6}, {"sword", 20, 20, 24, 3}, {"leg", 0, 30, 24, 7}};
    // Size and orig are equal and the offset is zero, meaning no region is trimmed.
    for (const auto& r : regions)
        atlas += std::string(r.name) + "\n  rotate: false\n  xy: " + std::to_string(r.x) + ", " + std::to_string(r.y) +
                 "\n  size: " + std::to_string(r.w) + ", " + std::to_string(r.h) + "\n  orig: " + std::to_string(r.w) +
                 ", " + std::to_string(r.h) + "\n  offset: 0, 0\n  index: -1\n";
    // The root's scale makes the figure as tall as the player's 80-unit box.
    Json bones = Json::array({{{"name", "root"}, {"scaleX", 1.2}, {"scaleY", 1.2}},
                              {{"name", "hip"}, {"parent", "root"}, {"y", 2400}},
                              {{"name", "torso"}, {"parent", "hip"}, {"rotation", 90}, {"length", 2800}},
                              {{"name", "head"}, {"parent", "torso"}, {"x", 2800}},
                              {{"name", "arm"}, {"parent", "torso"}, {"x", 2400}, {"rotation", -150}, {"length", 1600}},
                              {{"name", "leg_back"}, {"parent", "hip"}, {"rotation", -100}},
                              {{"name", "leg_front"}, {"parent", "hip"}, {"rotation", -80}}});
    // Drawn from back to front. The sword spans 1400 to 3800 along the arm bone and the arm 0 to
    // 1600, so drawing the arm last lets the hand cover the hilt.
    Json slots = Json::array({{{"name", "leg_back"}, {"bone", "leg_back"}, {"attachment", "leg"}},
                              {{"name", "leg_front"}, {"bone", "leg_front"}, {"attachment", "leg"}},
                              {{"name", "body"}, {"bone", "torso"}, {"attachment", "body"}},
                              {{"name", "head"}, {"bone", "head"}, {"attachment", "head"}},
                              {{"name", "sword"}, {"bone", "arm"}, {"attachment", "sword"}},
                              {{"name", "arm"}, {"bone", "arm"}, {"attachment", "arm"}}});
    // Shared by both leg slots. The centre at 1200 is half the length, so the leg starts at the
    // hip and swings around it.
    const Json leg = {{"leg", {{"x", 1200}, {"width", 2400}, {"height", 700}}}};
    // Each x except the sword's is half the part's width, which puts the part's near end on its
    // bone. Upright, the figure reaches 2400 for the hip, 2800 for the body and 1400 for the head:
    // 6600 * 1.2 * 0.01 = 79.2 units.
    Json attachments = {{"leg_back", leg},
                        {"leg_front", leg},
                        {"body", {{"body", {{"x", 1400}, {"width", 2800}, {"height", 1600}}}}},
                        {"head", {{"head", {{"x", 700}, {"width", 1400}, {"height", 1400}}}}},
                        {"arm", {{"arm", {{"x", 800}, {"width", 1600}, {"height", 600}}}}},
                        {"sword", {{"sword", {{"x", 2600}, {"width", 2400}, {"height", 300}}}}}};
    // Keys of one bone timeline: {time, value} pairs, value an angle or a (x, y) offset.
    auto rotate = [](std::vector<std::pair<double, double>> keys) {
        // Keys are written in the order given, so callers must list them by rising time. Angles
        // add to the bone's setup rotation.
        Json out = Json::array();
        for (const auto& [time, angle] : keys)
            out.push_back({{"time", time}, {"angle", angle}});
        return out;
    };
    auto move = [](std::vector<std::tuple<double, double, double>> keys) {
        // Offsets add to the bone's setup position and are then enlarged by the root's 1.2, so
        // 3000 on the hip moves the figure 3000 * 1.2 * 0.01 = 36 units.
        Json out = Json::array();
        for (const auto& [time, x, y] : keys)
            out.push_back({{"time", time}, {"x", x}, {"y", y}});
        return out;
    };
    // Only torso and hip are keyed, but the legs, head and arm hang from them and follow. It
    // starts and ends on the setup pose, so it loops.
    const Json breathe = {{"bones",
                           {{"torso", {{"rotate", rotate({{0, 0}, {0.5, 3}, {1.0, 0}})}}},
                            {"hip", {{"translate", move({{0, 0, 0}, {0.5, 0, -100}, {1.0, 0, 0}})}}}}}};
    // Moves the whole figure, since every visible part descends from the hip. The lambda refers to
    // move by reference, so it must not outlive this function.
    auto hip = [&](std::vector<std::tuple<double, double, double>> keys) { return Json{{"bones", {{"hip", {{"translate", move(keys)}}}}}}; };
    // Arm angles add to the setup's -150 on a torso standing at 90, with the torso unleaned: 0
    // points the arm down and forward at -60 degrees, 60 levels it at 0, and 160 raises it to 100,
    // just past straight up.
    auto swing = [&](std::vector<std::pair<double, double>> arm, std::vector<std::pair<double, double>> torso = {},
                     std::vector<std::tuple<double, double, double>> at = {}) {
        Json timelines = {{"arm", {{"rotate", rotate(arm)}}}};
        // An empty list adds no timeline at all, leaving that bone in its setup pose. A call
        // passes {} for the torso when it needs only the hip.
        if (!torso.empty())
            timelines["torso"] = {{"rotate", rotate(torso)}};
        if (!at.empty())
            timelines["hip"] = {{"translate", move(at)}};
        return Json{{"bones", timelines}};
    };
    // A pose held for a length: the states that wait for an animation's end wait that long.
    auto hold = [&](double seconds, double lean) {
        // The lean peaks halfway and the last key sits at seconds, which sets the length:
        // hold(0.4, 20) has keys at 0, 0.2 and 0.4. A positive lean tips the figure backwards,
        // away from the arm's side.
        return Json{{"bones",
                     {{"torso", {{"rotate", rotate({{0, 0}, {seconds * 0.5, lean}, {seconds, 0}})}}},
                      {"hip", {{"translate", move({{0, 0, 0}, {seconds * 0.5, 0, -150}, {seconds, 0, 0}})}}}}}};
    };
    // Every name in the table first gets the breathing motion, and the assignments below replace
    // some of them. This order matters: run later, the loop would wipe out the specific moves. A
    // name left alone below lasts one second.
    Json animations = Json::object();
    // Loops (idle, run, crouch, the hoverboard's ride, the purification and call loops) last a
    // second.
    for (const char* animation : kTavikAnimations)
        animations[animation] = breathe;
    // The legs swing in opposition. With setup angles of -100 and -80, they stand at -70 and -110
    // at time 0 and have swapped sides by 0.5. The torso stays tipped forward throughout.
    const Json stride = {{"bones",
                          {{"leg_back", {{"rotate", rotate({{0, 30}, {0.5, -30}, {1.0, 30}})}}},
                           {"leg_front", {{"rotate", rotate({{0, -30}, {0.5, 30}, {1.0, -30}})}}},
                           {"torso", {{"rotate", rotate({{0, -8}, {0.5, -12}, {1.0, -8}})}}}}}};
    animations["Tavik_Run"] = stride;
    animations["Tavik_Walk"] = stride;
    // The hip stays low for the whole loop, between 700 and 800 below its setup height, and does
    // not pass through the standing pose.
    animations["Tavik_Crouch"] = hip({{0, 0, -700}, {0.5, 0, -800}, {1.0, 0, -700}});
    // Played once: the hit reaction and the attacks are short, since their states wait for them.
    animations["Tavik_Damaged"] = hold(0.4, 20);
    // Ends lying down and does not return. The torso's 90 adds to its setup 90, laying it flat,
    // and the hip sinks from 2400 to 800, half the body's thickness of 1600, so the body rests on
    // the ground line.
    animations["Tavik_Death"] = {{"bones",
                                  {{"torso", {{"rotate", rotate({{0, 0}, {0.8, 80}, {1.2, 90}})}}},
                                   {"hip", {{"translate", move({{0, 0, 0}, {0.8, 0, -1400}, {1.2, 0, -1600}})}}}}}};
    // The arm is up by 0.1 and the repeated 80 at 0.4 holds it there while extending the length.
    animations["Tavik_Shield"] = swing({{0, 0}, {0.1, 80}, {0.4, 80}}, {{0, 0}, {0.4, -10}});
    // Two equal arm keys keep the arm level, while the hip kicks back 300 and recovers as recoil.
    animations["Tavik_Blaster"] = swing({{0, 60}, {0.4, 60}}, {}, {{0, 0, 0}, {0.1, -300, 0}, {0.4, 0, 0}});
    // Wind-up to 160 by 0.2, then a slower cut down through 190 degrees by 0.5, with the torso
    // following.
    animations["Tavik_Heavy_Sword"] = swing({{0, -20}, {0.2, 160}, {0.5, -30}}, {{0, 0}, {0.2, 10}, {0.5, -15}});
    animations["Tavik_Heavy_Sword_2"] = swing({{0, 170}, {0.25, -40}, {0.5, 0}}, {{0, 0}, {0.25, -20}, {0.5, 0}});
    // The hip ends 1200 up and does not come down within the animation.
    animations["Tavik_Combo_Frames/Tavik_Combo_Heavy_Jump"] = swing({{0, -30}, {0.4, 170}}, {}, {{0, 0, 0}, {0.4, 0, 1200}});
    // Returns to 150 after a second, so the raised sword can be held for as long as the state
    // loops it.
    animations["Tavik_Combo_Frames/Tavik_Combo_GroundSlam_Anticipation"] = swing({{0, 150}, {0.5, 170}, {1.0, 150}});
    animations["Tavik_Combo_Frames/Tavik_Combo_GroundSlam_Hit"] = swing({{0, -40}, {0.3, -20}}, {}, {{0, 0, -500}, {0.3, 0, 0}});
    // This name and Tavik_Jump_Recuperaton5 below differ by one letter and are both in the table.
    // Lookups use the exact string, so both stay and carry the same keys.
    animations["Tavik_Jump/Tavik_Jump_Recuperation5"] = hip({{0, 0, 0}, {0.12, 0, -500}, {0.25, 0, 0}});
    // The two anticipations lean in opposite directions: -15 forward here and 15 back for the one
    // going down.
    animations["Tavik_Hoverboard/Tavik_Hoverboard_Up_Anticipation"] = hold(0.3, -15);
    animations["Tavik_Hoverboard/Tavik_Hoverboard_Down_Anticipation"] = hold(0.3, 15);
    animations["Tavik_Hoverboard/Tavik_Hoverboard_Down_Recuperation"] = hold(0.3, -10);
    animations["Tavik_Purification/Tavik_Purification_Start"] = hold(0.3, -10);
    animations["Tavik_Purification/Tavik_Purification_2"] = hold(0.6, -15);
    // The arm shoots up by 0.15 and stays up, while the torso keeps leaning until 0.6.
    animations["Tavik_Purification/Tavik_The_Call_Hit"] = swing({{0, 0}, {0.15, 170}, {0.6, 170}}, {{0, 0}, {0.6, -20}});
    // The hip covers its 3000 by 0.3 and stays there, so the figure ends the animation 36 units
    // ahead of its root. The torso straightens only in the last 0.15 seconds, and both timelines
    // end at 0.75.
    animations["Tavik_Dash"] = {{"bones",
                                 {{"hip", {{"translate", move({{0, 0, 0}, {0.3, 3000, 0}, {0.75, 3000, 0}})}}},
                                  {"torso", {{"rotate", rotate({{0, 0}, {0.15, -25}, {0.6, -25}, {0.75, 0}})}}}}}};
    // The jump's parts join at the hip when played in number order: this one ends at -600 where
    // Up2 starts, Up2 and Peak3 end at 3500 where the next starts, and Down4 lands on 0. Changing
    // one end height means changing the following start.
    animations["Tavik_Jump/Tavik_Jump_Anticipation1"] = hip({{0, 0, 0}, {0.25, 0, -600}});
    animations["Tavik_Jump/Tavik_Jump_Up2"] = hip({{0, 0, -600}, {0.5, 0, 3500}});
    animations["Tavik_Jump/Tavik_Jump_Peak3"] = hip({{0, 0, 3500}, {0.12, 0, 3800}, {0.25, 0, 3500}});
    animations["Tavik_Jump/Tavik_Jump_Down4"] = hip({{0, 0, 3500}, {0.5, 0, 0}});
    animations["Tavik_Jump/Tavik_Jump_Recuperaton5"] = hip({{0, 0, 0}, {0.12, 0, -500}, {0.25, 0, 0}});
    // Ends with the arm at 110, where Light02 begins, so the second hit continues the first
    // without a jump.
    animations["Tavik_Combo_Frames/Tavik_Combo_Light01"] = swing({{0, 0}, {0.25, 110}});
    animations["Tavik_Combo_Frames/Tavik_Combo_Light02"] = swing({{0, 110}, {0.25, -20}});
    animations["Tavik_Combo_Frames/Tavik_Combo_Downwards_Heavy"] = swing({{0, 150}, {0.25, -30}}, {{0, 0}, {0.25, -15}});
    // The arm rises steadily for the full 0.65 while the hip hops 800 and is back down at the end.
    animations["Tavik_Combo_Frames/Tavik_Combo_Heavy_Upwards"] = swing({{0, -30}, {0.65, 170}}, {}, {{0, 0, 0}, {0.3, 0, 800}, {0.65, 0, 0}});
    // The wind-up to 200 carries the arm behind the figure: -150 + 200 leaves it 50 degrees past
    // the torso's line.
    animations["Tavik_Combo_Frames/Tavik_Combo_Heavier_Heavy"] = swing({{0, 0}, {0.35, 200}, {0.75, -40}}, {{0, 0}, {0.35, 10}, {0.75, -25}});
    // The recoil is over by 0.4. The second arm key at 1.0 is what makes the animation last a
    // second.
    animations["Tavik_Blaster_Combo"] = swing({{0, 60}, {1.0, 60}}, {}, {{0, 0, 0}, {0.1, -400, 0}, {0.4, 0, 0}});
    // The hip hangs at 3500, the jump's peak height, until 0.3 and then drops in 0.2 seconds. The
    // arm finishes at -40, where GroundSlam_Hit picks it up.
    animations["Tavik_Combo_Frames/Tavik_Combo_GroundSlam"] = swing({{0, 150}, {0.5, -40}}, {}, {{0, 0, 3500}, {0.3, 0, 3500}, {0.5, 0, 0}});
    Json skeleton = {{"skeleton", {{"spine", "3.8.99"}}},
                     {"bones", bones},
                     {"slots", slots},
                     {"skins", Json::array({{{"name", "default"}, {"attachments", attachments}}})},
                     {"animations", animations}};
    // The .atlas begins with the page name Tavik.png, so the page file must keep that exact
    // spelling.
    return WritePng(folder + "/Tavik.png", page) && FileSystem::WriteFileAtomic(folder + "/Tavik.atlas", atlas) &&
           WriteJson(folder + "/Tavik.json", skeleton) &&
           FileSystem::WriteFileAtomic(folder + "/Tavik.anim", "./data/Animations/Tavik/Tavik.json\n"
                                                               "./data/Animations/Tavik/Tavik.atlas\n");
}

} // namespace

// Both arguments are optional, but the data folder can be given only after an output folder.
// Relative paths start from the working directory.
int main(int argc, char** argv)
{
    std::string folder = argc > 1 ? argv[1] : "tests/fixtures/spine";
    // The || chain runs left to right and stops at the first failure, so no writer runs unless the
    // folder exists.
    if (!FileSystem::CreateDirectories(folder) || !WriteCharacter(folder) || !WriteChain(folder) || !WriteTavik(folder))
    {
        std::fprintf(stderr, "spinegen: could not write to %s\n", folder.c_str());
        return 1;
    }
    // Built from the data folder argument; the .anim texts keep ./data whatever is passed here.
    const std::string boy = std::string(argc > 2 ? argv[2] : "data") + "/Animations/Spine-boy";
    const std::string tavik = std::string(argc > 2 ? argv[2] : "data") + "/Animations/Tavik";
    // Each folder is created just before its writer. A failure on the player's figure leaves the
    // default character's files in place.
    if (!FileSystem::CreateDirectories(boy) || !WriteSpineBoy(boy) || !FileSystem::CreateDirectories(tavik) ||
        !WriteTavikFigure(tavik))
    {
        std::fprintf(stderr, "spinegen: could not write under %s\n", argc > 2 ? argv[2] : "data");
        return 1;
    }
    // Goes to the fixtures folder, which was created at the start, so no folder is made here.
    if (!WriteBasicEnemy(folder) || !WriteFlyingAndGas(folder))
    {
        std::fprintf(stderr, "spinegen: could not write the enemies' test skeletons\n");
        return 1;
    }
    // Receives the data folder itself, not a folder below it as the two character writers do.
    if (!WriteFigures(argc > 2 ? argv[2] : "data"))
    {
        std::fprintf(stderr, "spinegen: could not write the enemies' figures\n");
        return 1;
    }
    // Reached only when every writer returned true, so exit code 0 means a complete set.
    std::printf("spinegen: wrote character, chain40, tavik, basic, FlyingEnemy and GasEnemy to %s, the default "
                "character, the player's figure and the enemies' figures under %s\n",
                folder.c_str(), argc > 2 ? argv[2] : "data");
    return 0;
}
