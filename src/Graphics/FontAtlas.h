#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Graphics/GlyphInfo.h"

class Mesh;

// The font baked at start-up: the glyphs of the codes first to end - 1 and the kerning between
// every pair of them. An atlas whose font could not be read holds no glyph and lays out nothing.
struct FontAtlas
{
    static constexpr float kFontSize = 48.0f;
    static constexpr int32_t kFirstChar = 32;
    // Latin-1 up to ÿ: the dialogues' accented letters lie above 196.
    static constexpr int32_t kEndChar = 256;
    static constexpr int32_t kGlyphCount = kEndChar - kFirstChar;
    static constexpr int kImageWidth = 512;
    static constexpr int kImageHeight = 256;
    static constexpr const char* kFontPath = "data/Fonts/edo.ttf";
    static constexpr const char* kImagePath = "data/Fonts/edo.png";

    // The glyph of a code point, or null when it was not baked.
    const GlyphInfo* Find(uint32_t code) const;
    // Extra advance after first when second follows (both baked), else 0.
    float Kerning(uint32_t first, uint32_t second) const;
    bool Empty() const { return mGlyphs.empty(); }

    float mFontSize = kFontSize;
    float mLineHeight = 0.0f;
    int32_t mFirstChar = kFirstChar;
    int32_t mEndChar = kEndChar;
    int32_t mGlyphCount = 0;
    std::vector<GlyphInfo> mGlyphs;
    // mKerning[i][j]: after glyph i when glyph j follows.
    std::vector<std::vector<float>> mKerning;
};

// Reads the font file and fills the atlas; bitmap gets the 512 x 256 one-byte image (zeros when
// the font could not be read). False, with one console line and an empty atlas, when the file is
// missing, unreadable or no font.
bool BakeFontAtlas(FontAtlas& atlas, std::vector<uint8_t>& bitmap, const std::string& fontPath = FontAtlas::kFontPath);
// The bake, then the image written as PNG to imagePath (atomically: a failed write leaves the old
// file). False when the bake failed; a write that fails is skipped silently.
bool BakeFontAtlasToPng(FontAtlas& atlas, const std::string& fontPath = FontAtlas::kFontPath,
                        const std::string& imagePath = FontAtlas::kImagePath);
// Appends one quad of six vertices per drawn character of the UTF-8 text to the mesh's storage;
// neither clears nor uploads. Nothing when any argument is null.
void BuildTextMesh(const char* text, const FontAtlas* atlas, Mesh* mesh);
// The next code point of UTF-8 text at i (advanced past it). Invalid, overlong or cut sequences
// give 0xFFFFFFFF and skip one byte.
uint32_t NextCodePoint(const std::string& text, size_t& i);
