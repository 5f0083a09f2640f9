/*
 * Bakes a TrueType font into a one-byte image with metrics, and lays out UTF-8 text as quads over
 * that image. The bake checks the font's tables, packs and renders the glyphs, then fills boxes,
 * texture coordinates, advances and kerning, indexed by code minus the first baked code. Layout
 * decodes one code point at a time, looks it up and moves a pen. The two halves share just the
 * FontAtlas, so it has to be baked first; with an empty one each lookup fails and no quad comes
 * out.
 */
#include "Graphics/FontAtlas.h"

#include <cstdlib>

#include <stb_image_write.h>
#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include "Engine/Console.h"
#include "Graphics/Mesh.h"
#include "Platform/FileSystem.h"

// Built into Debian's libstb but declared only inside the implementation part of the header.
extern "C" unsigned char* stbi_write_png_to_mem(const unsigned char* pixels, int strideBytes, int x, int y, int n,
                                                int* outLength);

namespace
{
// Lies above 0x10FFFF, the last Unicode code point, so it can't be mistaken for decoded text.
// Layout also uses it for "no previous glyph".
constexpr uint32_t kInvalid = 0xFFFFFFFFu;
constexpr float kTextDepth = 19.0f;
constexpr int kPadding = 1;

// Font files are big-endian: bytes 01 02 give 258. The cast keeps bytes from 0x80 up from being
// sign-extended where char is signed. The caller ensures that at + 1 lies inside the string.
uint32_t ReadU16(const std::string& bytes, size_t at)
{
    return (static_cast<uint8_t>(bytes[at]) << 8) | static_cast<uint8_t>(bytes[at + 1]);
}

uint32_t ReadU32(const std::string& bytes, size_t at)
{
    return (ReadU16(bytes, at) << 16) | ReadU16(bytes, at + 2);
}

// stb_truetype trusts the file: every table it may read has to lie inside the bytes.
bool TablesInside(const std::string& bytes, int offset)
{
    const size_t start = static_cast<size_t>(offset);
    if (start + 12 > bytes.size())
        return false;
    // The table count sits in the 12-byte header, and one 16-byte record per table follows. With
    // 10 tables the directory needs 12 + 160 = 172 bytes, checked before a record is read.
    const size_t tables = ReadU16(bytes, start + 4);
    if (start + 12 + tables * 16 > bytes.size())
        return false;
    for (size_t t = 0; t < tables; ++t)
    {
        const size_t record = start + 12 + t * 16;
        // 64 bits wide so the sum can't wrap: in 32 bits 0xFFFFFFF0 + 0x20 would come out as 0x10
        // and pass the test.
        const uint64_t at = ReadU32(bytes, record + 8), length = ReadU32(bytes, record + 12);
        if (at + length > bytes.size())
            return false;
    }
    return true;
}

// The packing step: the glyph rectangles of the baked range gathered, packed and rendered into
// bitmap. Glyphs that did not fit are marked in fitted.
void PackFontGlyphs(const stbtt_fontinfo& font, std::vector<uint8_t>& bitmap, std::vector<stbtt_packedchar>& packed,
                    std::vector<bool>& fitted)
{
    stbtt_pack_context context;
    stbtt_PackBegin(&context, bitmap.data(), FontAtlas::kImageWidth, FontAtlas::kImageHeight, FontAtlas::kImageWidth,
                    kPadding, nullptr);
    stbtt_PackSetOversampling(&context, 1, 1);
    stbtt_pack_range range{};
    range.font_size = FontAtlas::kFontSize;
    range.first_unicode_codepoint_in_range = FontAtlas::kFirstChar;
    range.num_chars = FontAtlas::kGlyphCount;
    range.chardata_for_range = packed.data();
    std::vector<stbrp_rect> rects(FontAtlas::kGlyphCount);
    // Gathering, packing and rendering run as separate steps on one rectangle list, because
    // was_packed is set per rectangle; stbtt_PackFontRanges would give a single result for the
    // whole range.
    const int count = stbtt_PackFontRangesGatherRects(&context, &font, &range, 1, rects.data());
    stbtt_PackFontRangesPackRects(&context, rects.data(), count);
    stbtt_PackFontRangesRenderIntoRects(&context, &font, &range, 1, rects.data());
    stbtt_PackEnd(&context);
    for (int i = 0; i < count; ++i)
        fitted[i] = rects[i].was_packed != 0;
}
} // namespace

const GlyphInfo* FontAtlas::Find(uint32_t code) const
{
    if (code < static_cast<uint32_t>(mFirstChar))
        return nullptr;
    // With a first code of 32, 'A' (65) is entry 33, while 256 gives 224, one past the last baked
    // glyph, and so null.
    const uint32_t i = code - static_cast<uint32_t>(mFirstChar);
    return i < mGlyphs.size() ? &mGlyphs[i] : nullptr;
}

float FontAtlas::Kerning(uint32_t first, uint32_t second) const
{
    if (!Find(first) || !Find(second))
        return 0.0f;
    // Both lookups succeeded, so neither subtraction wraps. The table is a separate vector from
    // mGlyphs, hence its own bounds test.
    const size_t i = first - static_cast<uint32_t>(mFirstChar), j = second - static_cast<uint32_t>(mFirstChar);
    return i < mKerning.size() && j < mKerning[i].size() ? mKerning[i][j] : 0.0f;
}

bool BakeFontAtlas(FontAtlas& atlas, std::vector<uint8_t>& bitmap, const std::string& fontPath)
{
    // Both outputs are reset before anything can fail, so a false return can't leave an earlier
    // bake behind.
    atlas = FontAtlas();
    bitmap.assign(static_cast<size_t>(FontAtlas::kImageWidth) * FontAtlas::kImageHeight, 0);
    std::string bytes;
    if (!FileSystem::ReadFile(fontPath, bytes))
    {
        Console::Instance()->Print("Font %s cannot be read: text draws nothing\n", fontPath.c_str());
        return false;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // Index 0 is the first font of a collection or the only one of a plain file. A negative offset
    // means no font was recognised.
    const int offset = bytes.size() >= 12 ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
    stbtt_fontinfo font{};
    // The order matters: stbtt_InitFont follows the table directory, so the directory is checked
    // before it. font keeps pointing into bytes, which therefore has to live until the last metric
    // is read.
    if (offset < 0 || !TablesInside(bytes, offset) || !stbtt_InitFont(&font, data, offset))
    {
        Console::Instance()->Print("Font %s is not a TrueType font: text draws nothing\n", fontPath.c_str());
        return false;
    }

    std::vector<stbtt_packedchar> packed(FontAtlas::kGlyphCount);
    std::vector<bool> fitted(FontAtlas::kGlyphCount, false);
    PackFontGlyphs(font, bitmap, packed, fitted);

    atlas.mGlyphCount = FontAtlas::kGlyphCount;
    atlas.mGlyphs.assign(FontAtlas::kGlyphCount, GlyphInfo());
    atlas.mKerning.assign(FontAtlas::kGlyphCount, std::vector<float>(FontAtlas::kGlyphCount, 0.0f));
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &lineGap);
    // Font units to pixels, the same scale the packer derives from a positive font size, so boxes
    // match the rendered glyphs. descent is normally negative: ascent 1600 and descent -400 give
    // 48 / 2000 = 0.024, and with a line gap of 100 the line height is 38.4 + 9.6 + 2.4 = 50.4.
    const float s = ascent != descent ? FontAtlas::kFontSize / static_cast<float>(ascent - descent) : 0.0f;
    atlas.mLineHeight = static_cast<float>(ascent) * s - static_cast<float>(descent) * s + static_cast<float>(lineGap) * s;

    // Looked up once here, since the kerning loop needs the index of both glyphs for each of up to
    // 224 x 224 pairs.
    std::vector<int> glyphIndex(FontAtlas::kGlyphCount);
    for (int i = 0; i < FontAtlas::kGlyphCount; ++i)
        glyphIndex[i] = stbtt_FindGlyphIndex(&font, FontAtlas::kFirstChar + i);
    int unfitted = 0;
    for (int i = 0; i < FontAtlas::kGlyphCount; ++i)
    {
        GlyphInfo& glyph = atlas.mGlyphs[i];
        glyph.mCode = FontAtlas::kFirstChar + i;
        if (!fitted[i])
        {
            // Left as zeros: nothing drawn, no advance, rather than a quad over stray texels.
            ++unfitted;
            continue;
        }
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0, advance = 0, bearing = 0;
        // A glyph without an outline, such as a space, has no box; it gets an empty one and still
        // keeps its advance.
        if (!stbtt_GetGlyphBox(&font, glyphIndex[i], &x0, &y0, &x1, &y1))
            x0 = y0 = x1 = y1 = 0;
        stbtt_GetGlyphHMetrics(&font, glyphIndex[i], &advance, &bearing);
        glyph.mLeft = static_cast<float>(x0) * s;
        glyph.mBottom = static_cast<float>(y0) * s;
        glyph.mRight = static_cast<float>(x1) * s;
        glyph.mTop = static_cast<float>(y1) * s;
        const stbtt_packedchar& place = packed[i];
        glyph.mULeft = static_cast<float>(place.x0) / FontAtlas::kImageWidth;
        // The packer counts rows from the top while v grows upwards, so both are flipped. A glyph
        // in rows 64 to 96 of 256 gets mVTop 0.75 and mVBottom 0.625.
        glyph.mVBottom = 1.0f - static_cast<float>(place.y1) / FontAtlas::kImageHeight;
        glyph.mURight = static_cast<float>(place.x1) / FontAtlas::kImageWidth;
        glyph.mVTop = 1.0f - static_cast<float>(place.y0) / FontAtlas::kImageHeight;
        glyph.mAdvance = static_cast<float>(advance) * s;
        // Widens the quad of a space without an outline; the pen still moves by mAdvance alone. An
        // advance of 500 units at 0.024 gives mRight 24 and mAdvance 12.
        if (glyph.mCode == ' ' && x0 == 0 && x1 == 0)
            glyph.mRight = 2.0f * static_cast<float>(advance) * s;
        for (int j = 0; j < FontAtlas::kGlyphCount; ++j)
            atlas.mKerning[i][j] = static_cast<float>(stbtt_GetGlyphKernAdvance(&font, glyphIndex[i], glyphIndex[j])) * s;
    }
    if (unfitted > 0)
        Console::Instance()->Print("Font %s: %d glyphs do not fit the %d x %d atlas and draw nothing\n",
                                   fontPath.c_str(), unfitted, FontAtlas::kImageWidth, FontAtlas::kImageHeight);
    return true;
}

bool BakeFontAtlasToPng(FontAtlas& atlas, const std::string& fontPath, const std::string& imagePath)
{
    std::vector<uint8_t> bitmap;
    // A failed bake still leaves a full-size image of zeros, so the encoder has valid pixels in
    // either case; the result is just passed on at the end.
    const bool baked = BakeFontAtlas(atlas, bitmap, fontPath);
    int length = 0;
    unsigned char* png = stbi_write_png_to_mem(bitmap.data(), FontAtlas::kImageWidth, FontAtlas::kImageWidth,
                                               FontAtlas::kImageHeight, 1, &length);
    // No folder to write into is skipped without a word, as a file that cannot be opened.
    const size_t slash = imagePath.find_last_of('/');
    // A path without a slash lies in the working directory and needs no folder test.
    const bool folder = slash == std::string::npos || FileSystem::IsDirectory(imagePath.substr(0, slash));
    if (png && length > 0 && folder)
        FileSystem::WriteFileAtomic(imagePath, std::string(reinterpret_cast<const char*>(png), static_cast<size_t>(length)));
    std::free(png); // stb_image_write allocates with malloc
    return baked;
}

// Needs i below text.size(). Each path moves i by at least one byte, which is what ends the loop
// in BuildTextMesh.
uint32_t NextCodePoint(const std::string& text, size_t& i)
{
    const auto byte = [&text](size_t at) { return static_cast<uint8_t>(text[at]); };
    const uint8_t lead = byte(i);
    size_t length = 0;
    uint32_t code = 0, minimum = 0;
    if (lead < 0x80)
    {
        ++i;
        return lead;
    }
    // The lead byte's high bits give the length and its low bits start the code; minimum is the
    // smallest code that needs that many bytes. C3 A9 starts with 3, then (3 << 6) | 0x29 gives
    // 0xE9, é.
    if ((lead & 0xE0) == 0xC0)
        length = 2, code = lead & 0x1F, minimum = 0x80;
    else if ((lead & 0xF0) == 0xE0)
        length = 3, code = lead & 0x0F, minimum = 0x800;
    else if ((lead & 0xF8) == 0xF0)
        length = 4, code = lead & 0x07, minimum = 0x10000;
    else
    {
        ++i;
        return kInvalid;
    }
    if (i + length > text.size())
    {
        ++i;
        return kInvalid;
    }
    for (size_t k = 1; k < length; ++k)
    {
        const uint8_t next = byte(i + k);
        // A continuation byte has the form 10xxxxxx. Skipping just the lead on a mismatch keeps
        // the next character: C3 41 gives one invalid code, then 'A'.
        if ((next & 0xC0) != 0x80)
        {
            ++i;
            return kInvalid;
        }
        code = (code << 6) | (next & 0x3F);
    }
    // Refuses overlong forms (C0 80 decodes to 0, below 0x80), values past Unicode's end and the
    // UTF-16 surrogates.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    {
        ++i;
        return kInvalid;
    }
    i += length;
    return code;
}

void BuildTextMesh(const char* text, const FontAtlas* atlas, Mesh* mesh)
{
    if (!text || !atlas || !mesh)
        return;
    const std::string bytes(text);
    float x = 0.0f, y = 0.0f;
    // Indices count from the start of the mesh, so text continues after what it already holds:
    // with 12 vertices present, the first glyph uses 12 to 17.
    uint32_t base = static_cast<uint32_t>(mesh->mVertices.size());
    // Kerning only joins two drawn glyphs: a newline or a byte that draws nothing breaks the pair.
    uint32_t previous = kInvalid;
    for (size_t i = 0; i < bytes.size();)
    {
        const uint32_t code = NextCodePoint(bytes, i);
        if (code == '\n')
        {
            x = 0.0f;
            y -= atlas->mLineHeight;
            previous = kInvalid;
            continue;
        }
        const GlyphInfo* glyph = atlas->Find(code);
        // DEL and the C1 controls have no letters: no box of the missing glyph for them.
        if (!glyph || (code >= 0x7F && code < 0xA0))
        {
            previous = kInvalid;
            continue;
        }
        // Kerning moves the pen before the quad is placed, so it shifts this glyph and all that
        // follow on the line.
        if (previous != kInvalid)
            x += atlas->Kerning(previous, code);
        const glm::vec4 white(1.0f);
        const MeshVertex p1{{x + glyph->mLeft, y + glyph->mTop, kTextDepth}, {glyph->mULeft, glyph->mVTop}, white};
        const MeshVertex p2{{x + glyph->mLeft, y + glyph->mBottom, kTextDepth}, {glyph->mULeft, glyph->mVBottom}, white};
        const MeshVertex p3{{x + glyph->mRight, y + glyph->mBottom, kTextDepth}, {glyph->mURight, glyph->mVBottom}, white};
        const MeshVertex p4{{x + glyph->mRight, y + glyph->mTop, kTextDepth}, {glyph->mURight, glyph->mVTop}, white};
        // Two counter-clockwise triangles, top left, bottom left, bottom right and top left,
        // bottom right, top right. Shared corners are stored twice, so the indices simply count
        // up.
        for (const MeshVertex* v : {&p1, &p2, &p3, &p1, &p3, &p4})
            mesh->AddVertex(*v);
        for (uint32_t k = 0; k < 6; ++k)
            mesh->AddIndex(base + k);
        base += 6;
        x += glyph->mAdvance;
        previous = code;
    }
}
