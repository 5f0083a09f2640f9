/*
 * Paints the textures of the menus, the HUD, the button prompts and the tutorial signs, and writes
 * them as PNG files under the data folder. Most of them are framed panels with text: a label goes
 * through Panel, which fills the frame and has DrawText stamp each letter from a built-in font
 * into an Image, which then writes itself out. The tick boxes, the cursor and the HUD bars are
 * drawn from plain fills and pixels. Each public function creates its folders first and returns
 * false if one of its writes failed, though the remaining files are still attempted.
 */
#include "MenuTextures.h"

#include <cstdint>
#include <map>
#include <stb_image_write.h>
#include <vector>

#include "Platform/FileSystem.h"

namespace
{
// A 5 × 7 block font: enough for the menus' labels.
const std::map<char, const char*>& Glyphs()
{
    // Each string holds the rows one after another, five characters per row, '#' for a filled
    // cell: 'A' starts with ".###." and then "#...#". DrawText reads indices 0 to 34 without
    // checking the length, so a new entry needs 35 characters. There are no lower-case letters.
    static const std::map<char, const char*> glyphs = {
        {'A', ".###.#...##...#######...##...##...#"}, {'B', "####.#...#####.#...##...##...#####."},
        {'C', ".#####....#....#....#....#.....####"}, {'D', "####.#...##...##...##...##...#####."},
        {'E', "######....####.#....#....#....#####"},  {'F', "######....####.#....#....#....#...."},
        {'G', ".#####....#....#..###...##...#.###."}, {'H', "#...##...#######...##...##...##...#"},
        {'I', "#####..#....#....#....#....#..#####"},  {'J', "..###...#....#....#.#..#.#..#..##.."},
        {'K', "#...##..#.###..#.#..#..#.#...##...#"},  {'L', "#....#....#....#....#....#....#####"},
        {'M', "#...###.###.#.##...##...##...##...#"},  {'N', "#...###..##.#.##..###...##...##...#"},
        {'O', ".###.#...##...##...##...##...#.###."}, {'P', "####.#...##...#####.#....#....#...."},
        {'Q', ".###.#...##...##...##.#.##..#..##.#"},  {'R', "####.#...##...#####.#.#..#..#.#...#"},
        {'S', ".#####....#.....###.....#....#####."}, {'T', "#####..#....#....#....#....#....#.."},
        {'U', "#...##...##...##...##...##...#.###."}, {'V', "#...##...##...##...#.#.#..#.#...#.."},
        {'W', "#...##...##...##.#.##.#.###.###...#"},  {'X', "#...#.#.#...#...#.#.#...##...##...#"},
        {'Y', "#...#.#.#...#....#....#....#....#.."}, {'Z', "#####....#...#...#...#...#....#####"},
        {'0', ".###.#..###.#.###..#.###...#.###..."}, {'1', "..#...##....#....#....#....#...###."},
        {'2', ".###.#...#....#...#...#...#...#####"}, {'3', ".###.#...#....#..##.....##...#.###."},
        {'4', "...#...##..#.#.#..#.#####...#....#."}, {'5', "######....####.....#....##...#.###."},
        {'6', ".###.#....#....####.#...##...#.###."}, {'7', "#####....#...#...#...#....#....#..."},
        {'8', ".###.#...##...#.###.#...##...#.###."}, {'9', ".###.#...##...#.####....#....#.###."},
        {'+', ".......#....#..#####..#....#......."}, {'-', "...............#####..............."},
        {' ', "..................................."}};
    return glyphs;
}

// An RGBA canvas with its origin at the top left, four bytes per pixel, row after row. It starts
// as zeros, so whatever is not painted stays transparent. Painting replaces a pixel, alpha
// included, and does not blend with what was there.
struct Image
{
    int w, h;
    std::vector<uint8_t> px;
    Image(int width, int height) : w(width), h(height), px(static_cast<size_t>(width * height * 4), 0) {}
    void Set(int x, int y, const uint8_t (&c)[4])
    {
        // Clipping here lets the callers draw past the edges: text too wide for its panel loses
        // its ends instead of writing outside px.
        if (x < 0 || y < 0 || x >= w || y >= h)
            return;
        // In an image 64 wide, pixel (2, 1) starts at byte (64 + 2) * 4 = 264.
        uint8_t* p = &px[static_cast<size_t>((y * w + x) * 4)];
        for (int i = 0; i < 4; ++i)
            p[i] = c[i];
    }
    // x1 and y1 are exclusive, so Fill(4, 4, w - 4, h - 4) leaves a border of 4 pixels on all
    // sides.
    void Fill(int x0, int y0, int x1, int y1, const uint8_t (&c)[4])
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                Set(x, y, c);
    }
    bool Write(const std::string& path) const { return stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4) != 0; }
};

// Text in the block font, centred on the line at y, each font pixel a cell of `cell` pixels.
void DrawText(Image& image, const std::string& text, int y, int cell, const uint8_t (&c)[4])
{
    // Five cells of glyph and one of gap. The gap after the last letter is not part of the width,
    // so "START" at cell 5 is 5 * 30 - 5 = 145 wide and begins at x = 87 in a 320 pixel panel.
    const int advance = 6 * cell;
    const int width = static_cast<int>(text.size()) * advance - cell;
    int x = (image.w - width) / 2;
    for (char ch : text)
    {
        // A character the font lacks draws nothing but still advances, so it shows as a space.
        const auto it = Glyphs().find(ch);
        if (it != Glyphs().end())
            for (int gy = 0; gy < 7; ++gy)
                for (int gx = 0; gx < 5; ++gx)
                    if (it->second[gy * 5 + gx] == '#')
                        image.Fill(x + gx * cell, y + gy * cell, x + (gx + 1) * cell, y + (gy + 1) * cell, c);
        x += advance;
    }
}

constexpr uint8_t kPanel[4] = {24, 30, 52, 230};
constexpr uint8_t kEdge[4] = {120, 170, 255, 255};
constexpr uint8_t kLight[4] = {235, 240, 255, 255};
constexpr uint8_t kHot[4] = {255, 210, 90, 255};
constexpr uint8_t kHotPanel[4] = {60, 44, 20, 240};

// A framed panel with lines of text stacked from the top.
Image Panel(int w, int h, const std::vector<std::string>& lines, int cell, bool hot = false)
{
    Image image(w, h);
    image.Fill(0, 0, w, h, hot ? kEdge : kEdge);
    // Replaces the edge colour rather than blending with it, so the inside is slightly see-through
    // while the 4 pixel frame stays opaque.
    image.Fill(4, 4, w - 4, h - 4, hot ? kHotPanel : kPanel);
    const int lineHeight = 10 * cell;
    // Lines are 7 cells high with 3 cells between them. Adding 3 * cell back drops the gap under
    // the last line, which centres the block: one line at cell 5 in a panel 80 high starts at (80
    // - 50 + 15) / 2 = 22 and ends at 57. With no lines only the frame is drawn.
    int y = (h - static_cast<int>(lines.size()) * lineHeight + 3 * cell) / 2;
    for (const std::string& line : lines)
    {
        DrawText(image, line, y, cell, hot ? kHot : kLight);
        y += lineHeight;
    }
    return image;
}

Image Box(bool checked)
{
    Image image(64, 64);
    image.Fill(0, 0, 64, 64, kEdge);
    image.Fill(6, 6, 58, 58, kPanel);
    if (checked)
        for (int i = 0; i < 36; ++i)
        {
            // A tick: down from (14, 32) to (26, 46), then up to (50, 16).
            const int x1 = 14 + i / 3, y1 = 32 + i / 3;
            // Multiplying before dividing matters, as 24 / 36 alone is 0 in integers. At i = 18
            // the long stroke has reached (38, 31). The 6 pixel stamps overlap from step to step,
            // so neither stroke has gaps.
            const int x2 = 26 + i * 24 / 36, y2 = 46 - i * 30 / 36;
            image.Fill(x1 - 3, y1 - 3, x1 + 3, y1 + 3, kHot);
            image.Fill(x2 - 3, y2 - 3, x2 + 3, y2 + 3, kHot);
        }
    return image;
}

Image CursorImage()
{
    Image image(32, 32);
    // Row y is filled from x = 0 to y * 2 / 3, which gives a triangle with its tip at the top left
    // pixel and a bottom row 21 pixels wide. The light colour outlines it.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x <= y * 2 / 3 && x < 32; ++x)
            image.Set(x, y, (x == 0 || x == y * 2 / 3 || y == 31) ? kLight : kHot);
    return image;
}
} // namespace

bool WriteMenuTextures(const std::string& data)
{
    const std::string menu = data + "/Textures/Menu/";
    const std::string settings = data + "/Textures/Settings_Menu/";
    // stbi_write_png does not create folders, so these must exist before the first write.
    FileSystem::CreateDirectories(menu);
    FileSystem::CreateDirectories(settings);
    bool ok = true;
    for (const char* label : {"START", "SETTINGS", "CONTROLS", "CREDITS", "QUIT", "BACK", "RESUME", "MENU",
                              "FULLSCREEN", "VSYNC", "MUTE ALL", "CHECKPOINT", "RESTART"})
    {
        std::string file = label;
        // Only the file name changes: "MUTE ALL" is drawn with its space and saved as MUTE_ALL.png
        // and MUTE_ALL_hot.png.
        for (char& ch : file)
            ch = ch == ' ' ? '_' : ch;
        // The write stands before "&& ok", so it runs even after an earlier one has failed.
        // Swapping the two would skip every file after the first failure.
        ok = Panel(320, 80, {label}, 5).Write(menu + file + ".png") && ok;
        ok = Panel(320, 80, {label}, 5, true).Write(menu + file + "_hot.png") && ok;
    }
    for (const char* label : {"MUSIC", "SFX", "MASTER", "RESOLUTION"})
        ok = Panel(320, 80, {label}, 5).Write(menu + std::string(label) + ".png") && ok;
    ok = Panel(80, 80, {"+"}, 6).Write(menu + "Plus.png") && ok;
    ok = Panel(80, 80, {"-"}, 6).Write(menu + "Minus.png") && ok;
    ok = Panel(480, 120, {"VORLUNE"}, 10).Write(menu + "Title.png") && ok;
    // Every control, keyboard first and the pad after it; the cheats last, marked as such.
    ok = Panel(720, 480,
               {"MOVE  A D  STICK", "CROUCH  S  STICK DOWN", "JUMP  SPACE  A", "DASH  LEFT SHIFT  B",
                "LIGHT ATTACK  LMB  X", "HEAVY ATTACK  RMB  Y", "UPWARD STRIKE  W + ATTACK",
                "GROUND SLAM  IN THE AIR S + RMB", "BLASTER  LMB THEN RMB  X THEN Y", "THE CALL  Q  LB HELD",
                "TALK  PURIFY  LEVER  E  LB", "PAUSE  ESC  START", "CHEAT  1-5  TELEPORT", "CHEAT  LCTRL + I  IMMORTAL"},
               3)
             .Write(menu + "ControlsPanel.png") &&
         ok;
    ok = Panel(640, 360, {"VORLUNE", "MADE BY", "THE VORLUNE TEAM"}, 5).Write(menu + "CreditsPanel.png") && ok;
    ok = Panel(640, 300, {"PAUSED"}, 8).Write(menu + "PausePanel.png") && ok;
    ok = Panel(480, 120, {"GAME OVER"}, 8).Write(menu + "GameOver.png") && ok;
    ok = Panel(400, 480, {}, 5).Write(menu + "PauseFrame.png") && ok;
    ok = CursorImage().Write(menu + "Cursor.png") && ok;
    ok = Box(true).Write(settings + "Box_Check.png") && ok;
    ok = Box(false).Write(settings + "Box_Clear.png") && ok;
    // The HUD's life bar and its end cap.
    const std::string hud = data + "/Textures/HUD/";
    FileSystem::CreateDirectories(hud);
    constexpr uint8_t kLife[4] = {210, 40, 50, 255}, kLifeRim[4] = {120, 16, 24, 255};
    Image bar(64, 16);
    bar.Fill(0, 0, 64, 16, kLifeRim);
    // The rim runs along the top and bottom only, so all columns are alike and stretching the bar
    // sideways does not distort it.
    bar.Fill(0, 3, 64, 13, kLife);
    ok = bar.Write(hud + "LifeBar.png") && ok;
    Image cap(16, 24);
    cap.Fill(0, 0, 16, 24, kEdge);
    cap.Fill(3, 3, 13, 21, kLight);
    ok = cap.Write(hud + "LifeEnd.png") && ok;
    // The call meter: white, so the meter's tint shows as it brightens.
    Image call(64, 12);
    call.Fill(0, 0, 64, 12, kEdge);
    call.Fill(0, 2, 64, 10, kLight);
    ok = call.Write(hud + "CallBar.png") && ok;
    for (const char* size : {"1280x720", "1600x900", "1920x1080"})
    {
        std::string label = size;
        // The font has only the capital X; the file name keeps the small one, as in 1280x720.png.
        for (char& ch : label)
            ch = ch == 'x' ? 'X' : ch;
        ok = Panel(320, 80, {label}, 5).Write(settings + std::string(size) + ".png") && ok;
    }
    return ok;
}

bool WritePromptTextures(const std::string& data)
{
    // Archetype name and key cap label of every purification prompt and invitation.
    static constexpr const char* kPrompts[][2] = {
        {"Space", "SPACE"},        {"Shift", "SHIFT"},           {"LeftClick", "LMB"},         {"RightClick", "RMB"},
        {"W", "W"},                {"S", "S"},                   {"A", "A"},                   {"D", "D"},
        {"Button_A", "A"},         {"Button_B", "B"},            {"Button_X", "X"},            {"Button_Y", "Y"},
        {"Joystick_Up", "UP"},     {"Joystick_Down", "DOWN"},    {"Joystick_Left", "LEFT"},    {"Joystick_Right", "RIGHT"},
        {"E", "E"},                {"Button_LB", "LB"}};
    const std::string folder = data + "/Textures/Prompts/";
    FileSystem::CreateDirectories(folder);
    bool ok = true;
    // The first column names the file, the second is drawn. Five letters are the most that fit:
    // 145 of 160 pixels, while six would need 175 and be cut off.
    for (const auto& prompt : kPrompts)
        ok = Panel(160, 80, {prompt[1]}, 5, true).Write(folder + prompt[0] + ".png") && ok;
    return ok;
}

bool WriteSignTextures(const std::string& data)
{
    // The tutorial's sign boards: the move each one teaches and its keys, lit.
    static constexpr const char* kSigns[][3] = {
        {"Move", "MOVE", "A   D"},          {"Jump", "JUMP", "SPACE"},          {"Dash", "DASH", "SHIFT"},
        {"Combo", "COMBO", "LMB LMB LMB"},  {"Heavy", "HEAVY", "LMB LMB RMB"},  {"Shot", "BLASTER", "LMB RMB"},
        {"Dummy", "DUMMY", "BEAT IT"},      {"WellDone", "WELL DONE", "GO RIGHT"},  {"Slam", "SLAM", "AIR S + RMB"}};
    const std::string folder = data + "/Textures/Signs/";
    FileSystem::CreateDirectories(folder);
    bool ok = true;
    // Two lines at cell 4 start at y = 30 and 70 of 128. A line holds up to 13 characters (308
    // pixels) inside the frame.
    for (const auto& sign : kSigns)
        ok = Panel(320, 128, {sign[1], sign[2]}, 4, true).Write(folder + sign[0] + ".png") && ok;
    return ok;
}
