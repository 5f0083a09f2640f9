/*
 * Checks text from the font bake to the lit pixels. The main fixture puts a TrueType font into a
 * temporary data folder before the render manager starts; the bake turns it into a glyph atlas and
 * a PNG. The tests then compare layouts, frames and JSON with the atlas's own glyph metrics, so
 * few numbers depend on the font. Scene, Menus and the render manager are shared singletons, so
 * the test that turns their GL flags off turns them on again before it draws. Bakes without a
 * usable font and a bake over an old image come last.
 */
#include <string>
#include <vector>

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb/stb_image.h>

#include "DrawFrameSupport.h"
#include "Graphics/FontAtlas.h"
#include "Graphics/Mesh.h"
#include "Graphics/Shader.h"
#include "Graphics/TextRenderable.h"
#include "Graphics/Texture.h"
#include "Space/LoadingScreen.h"

namespace
{
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf";

// The check is an EXPECT because gtest's fatal assertions can't be used in a function that returns
// a value. A missing font therefore fails here first and then again in the tests that use the
// bytes.
std::string SystemFont()
{
    std::string bytes;
    EXPECT_TRUE(FileSystem::ReadFile(kSystemFont, bytes)) << "fonts-dejavu-core is installed";
    return bytes;
}

// The render manager starts with the game's font in the data folder, as datagen puts it there.
class TextTest : public DrawFrameTest
{
protected:
    // The bake runs inside the render manager's start, so the font has to be in place by then;
    // without it the atlas stays empty.
    void BeforeRendererStarts() override { mData.Write(FontAtlas::kFontPath, SystemFont()); }

    const FontAtlas& Atlas() const { return *RenderManager::Instance()->GetFontAtlas(); }

    // Attaches the label, fills it and then calls Initialize. The pointer is borrowed: the object
    // holds the label, and it goes when the object is destroyed.
    TextRenderable* AddText(const std::string& text, const glm::vec3& position, const glm::vec4& colour)
    {
        GameObject* object = AddObject("Text", position);
        auto* label = Factory::Instance()->Create<TextRenderable>();
        object->AddComponent(label);
        label->mTextColor = colour;
        label->SetText(text);
        label->Initialize();
        return label;
    }
};

// The codes each quad of a layout shows, found by its texture corner.
std::vector<uint32_t> QuadCodes(const FontAtlas& atlas, Mesh& mesh)
{
    // Works backwards from the texture: vertex 0 of a quad carries the glyph's left and top uv,
    // vertex 5 its right uv. A quad that matches no glyph adds nothing, so the list comes out too
    // short and the caller's comparison fails.
    std::vector<uint32_t> codes;
    // Adding on the left keeps an empty mesh out of the loop; size() - 6 would wrap round, being
    // unsigned.
    for (size_t q = 0; q + 6 <= mesh.mVertices.size(); q += 6)
        for (const GlyphInfo& glyph : atlas.mGlyphs)
            if (glyph.mULeft == mesh.mVertices[q].mUv.x && glyph.mVTop == mesh.mVertices[q].mUv.y &&
                glyph.mURight == mesh.mVertices[q + 5].mUv.x && glyph.mRight != glyph.mLeft)
            {
                codes.push_back(static_cast<uint32_t>(glyph.mCode));
                break;
            }
    return codes;
}
} // namespace

TEST_F(TextTest, TheBakeCoversLatin1WithEveryGlyphPlaced)
{
    const FontAtlas& atlas = Atlas();
    // 32 up to but not including 256 gives 256 - 32 = 224 glyphs.
    ASSERT_EQ(atlas.mGlyphCount, 224);
    EXPECT_EQ(atlas.mFirstChar, 32);
    EXPECT_EQ(atlas.mEndChar, 256);
    EXPECT_FLOAT_EQ(atlas.mFontSize, 48.0f);
    EXPECT_GT(atlas.mLineHeight, 47.99f) << "ascent - descent plus the line gap, at 48 px";
    EXPECT_LT(atlas.mLineHeight, 60.0f);
    for (uint32_t code : {uint32_t('A'), uint32_t('V'), 0xE1u, 0xE9u, 0xEDu, 0xF3u, 0xFAu, 0xF1u, 0xFCu, 0xD1u})
    {
        const GlyphInfo* glyph = atlas.Find(code);
        ASSERT_NE(glyph, nullptr) << code;
        EXPECT_EQ(glyph->mCode, static_cast<int32_t>(code));
        EXPECT_LT(glyph->mLeft, glyph->mRight) << code;
        EXPECT_LT(glyph->mBottom, glyph->mTop) << code;
        EXPECT_LT(glyph->mULeft, glyph->mURight) << code;
        // v grows upward like y here, so the bottom edge has the smaller value.
        EXPECT_LT(glyph->mVBottom, glyph->mVTop) << code;
        EXPECT_GT(glyph->mAdvance, 0.0f) << code;
    }
    // A glyph that did not fit the image would be zeros: every one fits.
    for (const GlyphInfo& glyph : atlas.mGlyphs)
        EXPECT_GT(glyph.mAdvance, 0.0f) << glyph.mCode;
    const GlyphInfo* space = atlas.Find(' ');
    EXPECT_FLOAT_EQ(space->mRight, 2.0f * space->mAdvance);
    EXPECT_LT(atlas.Kerning('A', 'V'), 0.0f) << "the pair moves closer";
    EXPECT_EQ(atlas.Find(31), nullptr);
    EXPECT_EQ(atlas.Find(256), nullptr);

    // The image written at start-up is what the texture was read from: 512 x 256, one grey channel.
    int w = 0, h = 0, channels = 0;
    const std::string png = mData.Read(FontAtlas::kImagePath);
    ASSERT_TRUE(stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(png.data()), static_cast<int>(png.size()), &w, &h, &channels));
    EXPECT_EQ(w, 512);
    EXPECT_EQ(h, 256);
    EXPECT_EQ(channels, 1);
    ASSERT_NE(RenderManager::Instance()->GetFontTexture(), nullptr);
    EXPECT_NE(RenderManager::Instance()->GetFontTexture()->GetId(), 0u);
}

TEST_F(TextTest, LayoutsDrawOneQuadPerDrawnCharacter)
{
    const FontAtlas& atlas = Atlas();
    const GlyphInfo& a = *atlas.Find('A');
    const GlyphInfo& v = *atlas.Find('V');
    const GlyphInfo& b = *atlas.Find('B');
    struct Case
    {
        std::string text;
        std::vector<uint32_t> codes;
    };
    std::string controls;
    // Starts at 1 since a zero would end the C string, and leaves out the newline, which moves the
    // pen instead of being dropped.
    for (char c = 1; c < 32; ++c)
        if (c != '\n')
            controls += c;
    // Two bytes decode as in C3 B1: 3 * 64 + 0x31 = 0xF1. The overlong C0 A1 would come to 0x21,
    // an exclamation mark, if it were accepted. Two literals are split because a hex escape takes
    // in all the hex digits that follow, and the a or b would become part of it.
    const std::vector<Case> cases = {
        {"AV", {'A', 'V'}},
        {"A\nB", {'A', 'B'}},
        {"\n\n", {}},
        {"", {}},
        {"\xC3\xB1\xC3\xA1", {0xF1, 0xE1}},           // ñá
        {"\xC3", {}},                                 // a sequence cut short
        {"x\xC3", {'x'}},                             // cut by the typing prefix
        {controls + "\xFF\x7F\xC2\x85", {}},          // controls, an invalid byte, DEL, a C1 control
        {"\xE2\x82\xAC" "a", {'a'}},                  // € is not baked
        {"\xC0\xA1" "b", {'b'}},                      // an overlong form
    };
    for (const Case& c : cases)
    {
        Mesh mesh;
        BuildTextMesh(c.text.c_str(), &atlas, &mesh);
        EXPECT_EQ(mesh.mVertices.size(), 6 * c.codes.size()) << c.text;
        ASSERT_EQ(mesh.mIndices.size(), mesh.mVertices.size()) << c.text;
        // Indices just count up: no vertex is shared, not even by the two triangles of a quad.
        for (size_t i = 0; i < mesh.mIndices.size(); ++i)
            EXPECT_EQ(mesh.mIndices[i], i);
        for (const MeshVertex& vertex : mesh.mVertices)
            EXPECT_FLOAT_EQ(vertex.mPosition.z, 19.0f);
        EXPECT_EQ(QuadCodes(atlas, mesh), c.codes) << c.text;
    }

    // V starts after A's advance and the pair's kerning; B sits one line down at the margin.
    Mesh pair;
    BuildTextMesh("AV", &atlas, &pair);
    // Vertex 0 is the first quad's top-left corner; vertex 6 opens the second quad and vertex 11
    // closes it at its right edge.
    EXPECT_FLOAT_EQ(pair.mVertices[0].mPosition.x, a.mLeft);
    EXPECT_FLOAT_EQ(pair.mVertices[0].mPosition.y, a.mTop);
    EXPECT_FLOAT_EQ(pair.mVertices[6].mPosition.x, a.mAdvance + atlas.Kerning('A', 'V') + v.mLeft);
    EXPECT_FLOAT_EQ(pair.mVertices[11].mPosition.x, a.mAdvance + atlas.Kerning('A', 'V') + v.mRight);
    Mesh lines;
    BuildTextMesh("A\nB", &atlas, &lines);
    // The line break puts the pen back at x 0, so A's advance must not show here, and going down
    // subtracts from y.
    EXPECT_FLOAT_EQ(lines.mVertices[6].mPosition.x, b.mLeft);
    EXPECT_FLOAT_EQ(lines.mVertices[6].mPosition.y, b.mTop - atlas.mLineHeight);
    Mesh gap;
    BuildTextMesh("A\n\nB", &atlas, &gap);
    EXPECT_FLOAT_EQ(gap.mVertices[6].mPosition.y, b.mTop - 2.0f * atlas.mLineHeight);

    // Nothing without a text, an atlas or a mesh.
    Mesh none;
    BuildTextMesh(nullptr, &atlas, &none);
    BuildTextMesh("A", nullptr, &none);
    BuildTextMesh("A", &atlas, nullptr);
    EXPECT_TRUE(none.mVertices.empty());
}

TEST_F(TextTest, HiDrawsInItsColourAndAScaleOfTwoHalvesIt)
{
    TextRenderable* label = AddText("Hi", {-30.0f, -10.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 1.0f});
    ASSERT_NE(label->mMesh, nullptr);
    RenderFrame();
    // x and y are the lowest lit column and row, z and w the highest, in world units; all four are
    // -1 when nothing is lit.
    const glm::ivec4 box = LitBox();
    const GlyphInfo& h = *Atlas().Find('H');
    // H's left stem: its whole height is drawn in the text's colour.
    const int stemX = -30 + static_cast<int>(h.mLeft) + 2;
    EXPECT_EQ(Pixel(stemX, -10 + static_cast<int>(h.mTop / 2)), glm::u8vec4(0, 255, 0, 255));
    EXPECT_NEAR(box.x, -30 + h.mLeft, 1.5);
    EXPECT_NEAR(box.y, -10 + h.mBottom, 1.5);
    EXPECT_NEAR(box.w, -10 + h.mTop, 1.5);
    const int width = box.z - box.x, height = box.w - box.y;

    // Scale 2 in the text transform draws at half size, around the owner.
    label->mTextTransform.mScale = {2.0f, 2.0f, 1.0f};
    RenderFrame();
    const glm::ivec4 half = LitBox();
    EXPECT_NEAR(half.z - half.x, width / 2.0, 2.0);
    EXPECT_NEAR(half.w - half.y, height / 2.0, 2.0);
    // The gap between the owner and the first stem halves as well, so the scale works about the
    // owner's position and not the text's left edge.
    EXPECT_NEAR(half.x, -30 + h.mLeft / 2, 1.5);

    // A position of (10, 0, 0) moves the text 10 units to the left; a zero scale draws nothing
    // rather than NaN vertices.
    label->mTextTransform.mScale = {1.0f, 1.0f, 1.0f};
    label->mTextTransform.mPosition = {10.0f, 0.0f, 0.0f};
    RenderFrame();
    EXPECT_NEAR(LitBox().x, box.x - 10, 1.0);
    label->mTextTransform.mScale = {0.0f, 0.0f, 1.0f};
    RenderFrame();
    EXPECT_EQ(LitBox(), glm::ivec4(-1));
    // A frame of NaN vertices could be blank too, so the matrix itself is checked.
    const glm::mat4 model = label->ModelToWorld(TransformData());
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_FALSE(std::isnan(model[c][r]));
}

TEST_F(TextTest, JsonKeepsTextColourAndTransformButNotTheAlpha)
{
    TextRenderable* label = AddText("Hola", {0.0f, 0.0f, 0.0f}, {0.2f, 0.4f, 0.6f, 0.5f});
    label->mTextTransform.mScale = {2.0f, 3.0f, 1.0f};
    label->mTextTransform.mPosition = {4.0f, 5.0f, 6.0f};
    label->SetVisible(false);
    nlohmann::json written;
    label->ToJson(written);
    EXPECT_EQ(written.at("Text"), "Hola");
    EXPECT_EQ(written.at("IsVisible"), false);
    EXPECT_EQ(written.at("Text_Transform").at("Scale"), nlohmann::json({2.0, 3.0, 1.0}));
    EXPECT_EQ(written.at("Text_Transform").at("Translation"), nlohmann::json({4.0, 5.0, 6.0}));
    // Just the length is compared: 0.2f, 0.4f and 0.6f are not exactly the doubles 0.2, 0.4 and
    // 0.6.
    EXPECT_EQ(written.at("Text_Color").at("Color").size(), 4u);
    EXPECT_FALSE(written.contains("CurrentTex")) << "no Renderable keys";

    auto* read = Factory::Instance()->Create<TextRenderable>();
    // No object holds this label, so the test has to delete it.
    std::unique_ptr<TextRenderable> owned(read);
    read->FromJson(written);
    EXPECT_EQ(read->GetText(), "Hola");
    EXPECT_FALSE(read->IsVisible());
    EXPECT_EQ(read->mTextTransform.mScale, glm::vec3(2.0f, 3.0f, 1.0f));
    EXPECT_EQ(read->mTextTransform.mPosition, glm::vec3(4.0f, 5.0f, 6.0f));
    EXPECT_FLOAT_EQ(read->mTextColor.g, 0.4f);
    EXPECT_FLOAT_EQ(read->mTextColor.a, 1.0f) << "the stored alpha is not read";
    ASSERT_NE(read->mMesh, nullptr);
    EXPECT_EQ(read->mMesh->mVertices.size(), 24u) << "the mesh follows the text";

    struct Case
    {
        const char* json;
        glm::vec3 scale, position;
        glm::vec4 colour;
    };
    const glm::vec3 s(2, 3, 1), p(4, 5, 6);
    const glm::vec4 c = read->mTextColor;
    // The rows run on the same object and build on one another. A scale, position or colour that
    // is too short changes nothing. The fifth row moves the text to (7, 8, 9) and ignores the
    // extra 10, so the sixth expects that position; the sixth row's alpha of 0 is ignored as well.
    const std::vector<Case> shortArrays = {
        {R"({"Text_Transform": {"Scale": [9, 9]}})", s, p, c},
        {R"({"Text_Transform": {"Translation": [7]}})", s, p, c},
        {R"({"Text_Transform": {}})", s, p, c},
        {R"({"Text_Color": {"Color": [1, 1, 1]}})", s, p, c},
        {R"({"Text_Transform": {"Translation": [7, 8, 9, 10]}})", s, {7, 8, 9}, c},
        {R"({"Text_Color": {"Color": [1, 0, 1, 0]}})", s, {7, 8, 9}, {1, 0, 1, c.a}},
    };
    for (const Case& k : shortArrays)
    {
        read->FromJson(nlohmann::json::parse(k.json));
        EXPECT_EQ(read->mTextTransform.mScale, k.scale) << k.json;
        EXPECT_EQ(read->mTextTransform.mPosition, k.position) << k.json;
        EXPECT_EQ(read->mTextColor, k.colour) << k.json;
    }
    // Unlike a short array, a wrong type is thrown to the caller, even when the array has the
    // right length and just one element is a string.
    for (const char* wrong : {R"({"Text": 5})", R"({"IsVisible": "yes"})", R"({"Text_Color": [1, 0, 0, 1]})",
                              R"({"Text_Transform": 3})", R"({"Text_Transform": {"Scale": ["a", 1, 1]}})"})
        EXPECT_THROW(read->FromJson(nlohmann::json::parse(wrong)), nlohmann::json::exception) << wrong;
}

// The copy's type is the base class, so what TextRenderable adds is not on it, while the text
// shader carries over. The clone belongs to the caller, hence the unique_ptr.
TEST_F(TextTest, ACloneIsAPlainRenderableWithTheTextShader)
{
    TextRenderable* label = AddText("clone", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
    std::unique_ptr<IComp> clone(label->CloneComponent());
    EXPECT_EQ(clone->GetType()->name, "Renderable");
    auto* copy = dynamic_cast<Renderable*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetShader(), RenderManager::Instance()->GetShader("text.shader"));
}

// Text made while GL work is not allowed waits in a list. Both rows have the menus' flag off, and
// the scene's flag decides the list: off puts the label in the scene's, on leaves it to the
// menus'.
TEST_F(TextTest, MeshesPutOffDuringALoadAreMadeAfterItAndDrawNothingBefore)
{
    struct Case
    {
        bool sceneFlag, menusFlag;
        bool inSceneList;
    };
    for (const Case& c : {Case{false, false, true}, Case{true, false, false}})
    {
        Scene* scene = Scene::Instance();
        scene->mGLWorkAllowed = c.sceneFlag;
        Menus::Instance()->mGLWorkAllowed = c.menusFlag;
        TextRenderable* label = AddText("Hi", {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 1.0f});
        EXPECT_EQ(label->mMesh, nullptr);
        EXPECT_EQ(label->GetText(), "Hi") << "the text is kept for later";
        // One entry, although AddText calls both SetText and Initialize.
        EXPECT_EQ(scene->mTextAwaitingMesh.size(), c.inSceneList ? 1u : 0u);
        EXPECT_EQ(Menus::Instance()->mDeferredRenderables.size(), c.inSceneList ? 0u : 1u);
        scene->mGLWorkAllowed = Menus::Instance()->mGLWorkAllowed = true;
        RenderFrame();
        EXPECT_EQ(LitBox(), glm::ivec4(-1)) << "nothing before its mesh";

        // Takes the scene's lists as arguments, yet the menus' list is expected to be emptied by
        // it too.
        FinishDeferredMeshes(scene->mTextAwaitingMesh, scene->mSpacesAwaitingLineMesh);
        EXPECT_TRUE(scene->mTextAwaitingMesh.empty());
        EXPECT_TRUE(Menus::Instance()->mDeferredRenderables.empty());
        ASSERT_NE(label->mMesh, nullptr);
        EXPECT_EQ(label->mMesh->mVertices.size(), 12u);
        RenderFrame();
        EXPECT_NE(LitBox(), glm::ivec4(-1));
        // The next row expects a dark frame at first, so this label has to be gone by then; Update
        // carries out the queued destruction.
        mSpace->DestroyObject(label->GetOwner());
        mSpace->Update();
    }
}

TEST(FontBake, AFontThatCannotBeReadGivesAnEmptyAtlasAndOneLine)
{
    GLTestContext gl;
    TempDataDir data;
    const std::string font = SystemFont();
    struct Case
    {
        const char* label;
        std::string bytes; // empty: no file
    };
    // Besides a missing file, these go from bytes that are no font to a real one cut after its
    // first 3000 or 12 bytes. An empty string picks the branch that removes the file.
    const std::vector<Case> cases = {
        {"missing", ""},
        {"not a font", std::string(4096, 'x')},
        {"cut short", font.substr(0, 3000)},
        {"a header only", font.substr(0, 12)},
    };
    for (const Case& c : cases)
    {
        if (!c.bytes.empty())
            data.Write(FontAtlas::kFontPath, c.bytes);
        else
            std::remove(FontAtlas::kFontPath);
        // A marker that tells a failed bake which rewrites the image from one that leaves it
        // alone.
        data.Write(FontAtlas::kImagePath, "old");
        FontAtlas atlas;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(BakeFontAtlasToPng(atlas)) << c.label;
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find(FontAtlas::kFontPath), std::string::npos) << c.label << ": " << out;
        EXPECT_TRUE(atlas.Empty()) << c.label;
        EXPECT_NE(data.Read(FontAtlas::kImagePath), "old") << c.label << ": rewritten, blank";
        Mesh mesh;
        BuildTextMesh("Hola", &atlas, &mesh);
        EXPECT_TRUE(mesh.mVertices.empty()) << c.label;
    }
}

// Without the font the render manager still starts and a text draws nothing.
class NoFontTest : public DrawFrameTest
{
};

TEST_F(NoFontTest, TheStartSucceedsAndTextDrawsNothing)
{
    // Empty rather than null: code that asks for the atlas still gets one.
    ASSERT_NE(RenderManager::Instance()->GetFontAtlas(), nullptr);
    EXPECT_TRUE(RenderManager::Instance()->GetFontAtlas()->Empty());
    GameObject* object = AddObject("Text", {0.0f, 0.0f, 0.0f});
    auto* label = Factory::Instance()->Create<TextRenderable>();
    object->AddComponent(label);
    label->SetText("Hola");
    label->Initialize();
    RenderFrame();
    EXPECT_EQ(LitBox(), glm::ivec4(-1));
}

// Every start bakes the image anew, over whatever the file held.
TEST_F(TextTest, TheImageIsRewrittenAtEveryStart)
{
    // The same font has to give the same bytes, so the first start's image serves as the expected
    // result.
    const std::string first = mData.Read(FontAtlas::kImagePath);
    mData.Write(FontAtlas::kImagePath, "stale");
    RenderManager::Instance()->Shutdown();
    ASSERT_TRUE(RenderManager::Instance()->Initialize());
    EXPECT_EQ(mData.Read(FontAtlas::kImagePath), first);
}
