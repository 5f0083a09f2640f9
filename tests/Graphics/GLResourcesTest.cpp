/*
 * Checks shaders, meshes and textures against a real GL context: what builds, what is uploaded and
 * which pixels come out. Each test gets a 64 x 64 context and a temporary data folder with the
 * game's shaders, which it may overwrite or delete. Build failures are seen as console lines, so a
 * test counts the matching lines before an action and compares afterwards. Drawing tests put a
 * program in use before setting its uniforms, then bind a texture, draw a mesh and read back the
 * result. The render manager is a singleton, so it is shut down after each test.
 */
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include "Core/Factory.h"
#include "Engine/Console.h"
#include "Graphics/Mesh.h"
#include "Graphics/RenderManager.h"
#include "Graphics/Shader.h"
#include "Graphics/Texture.h"
#include "Support/GLTestContext.h"
#include "Support/TempDataDir.h"

namespace
{
// Side of the square window. The projections used here span the same 64 units, so one unit is one
// pixel.
constexpr int kSize = 64;

// Counts the console lines that contain the text. The console is shared by the whole process and
// may already hold matching lines, so callers compare with an earlier count instead of expecting a
// fixed number.
size_t LinesWith(const std::string& text)
{
    // Kept in a local so that begin and end below belong to the same container, even if Lines()
    // returns a copy.
    const std::vector<std::string> lines = Console::Instance()->Lines();
    return static_cast<size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != l.npos; }));
}

// A real GL context and the game's shader folder in a temporary data folder.
class GLResourcesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test makes GL calls
        // without a context.
        ASSERT_TRUE(mGL.Ok());
        // Copied before any shader is made, since the tests name shader files by paths relative to
        // the data folder.
        mData.CopyGameFolder("data/shaders");
        Factory::Instance()->RegisterAll();
        glViewport(0, 0, kSize, kSize);
        // With the depth test off, a second quad at the same depth simply covers the first; one
        // test draws the same quad twice and relies on this.
        glDisable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // gtest calls this before the fixture's members are destroyed, so the GL context still exists
    // while the manager shuts down.
    void TearDown() override { RenderManager::Instance()->Shutdown(); }

    glm::u8vec4 Pixel(int x, int y) const
    {
        auto px = mGL.ReadPixels(x, y, 1, 1);
        return {px[0], px[1], px[2], px[3]};
    }
    // Linear filtering mixes in a little of the neighbouring texels away from a texel's centre.
    bool PixelNear(int x, int y, glm::u8vec4 expected) const
    {
        // Widened to signed integers first: in 8 bits 0 - 3 would wrap to 253 and a close match
        // would look far off.
        const glm::ivec4 d = glm::ivec4(Pixel(x, y)) - glm::ivec4(expected);
        // Two texels stretched over 64 pixels have a centre at 16, and pixel 15 is sampled at
        // 15.5. That mixes in 0.5 / 32 of the neighbour, about 4 of 255 along each axis, so 8 is
        // enough.
        return glm::all(glm::lessThanEqual(glm::abs(d), glm::ivec4(8)));
    }

    // Declared first, so it is created before the data folder and destroyed after it.
    GLTestContext mGL{kSize, kSize};
    TempDataDir mData;
};

TEST_F(GLResourcesTest, EveryProgramOfTheTableBuildsWithTheUniformsItIsDrivenBy)
{
    struct Row
    {
        const char* shader;
        std::vector<const char*> uniforms;
    };
    // GL gives -1 for a uniform that is declared but has no effect on the output, so each name
    // listed has to be really used by its program, not just present in the source.
    const std::vector<Row> table = {
        {"gpu_basic.shader", {"CamToProj", "Identity", "Pos", "Scale", "Rotation", "flipX", "flipY", "ModulColor", "texture1"}},
        {"gpu_basic_hdr.shader", {"CamToProj", "Pos", "Scale", "Rotation", "flipX", "flipY", "ModulColor", "texture1"}},
        {"HDR.shader", {"CamToProj", "Pos", "ModulColor", "hdrBuffer", "exposure"}},
        {"HDRBloom.shader", {"scene", "bloomBlur", "exposure"}},
        {"Blur.shader", {"image", "horizontal"}},
        {"basic.shader", {"CamToProj", "Model2World", "texture1"}},
        {"particle.shader", {"CamToProj", "texture1"}},
        {"line.shader", {"CamToProj", "Model2World"}},
        {"spine.shader", {"CamToProj", "Model2World", "FlipMatrix", "ModulColor", "texture1"}},
        {"Load.shader", {"CamToProj", "Model2World", "FlipMatrix", "ModulColor", "texture1"}},
        {"charger.shader", {"CamToProj", "Model2World", "FlipMatrix", "ModulColor", "texture1"}},
        {"text.shader", {"CamToProj", "Model2World", "textColor", "text"}},
        {"Mask.shader", {"z_mask", "scenemask"}},
        {"MaskFiller.shader", {"CamToProj", "Pos", "Scale", "Rotation", "ModulColor", "scenemaskfiller"}},
    };
    // Two texts are counted, one for a failed build and one for an unreadable file; loading the
    // defaults must add neither.
    const size_t failuresBefore = LinesWith("does not build") + LinesWith("cannot read");
    RenderManager* renderer = RenderManager::Instance();
    renderer->LoadDefaultAssets();
    EXPECT_EQ(LinesWith("does not build") + LinesWith("cannot read"), failuresBefore);
    for (const Row& row : table)
    {
        Shader* shader = renderer->GetShader(row.shader);
        // Fatal, because the shader is dereferenced in the checks that follow.
        ASSERT_NE(shader, nullptr) << row.shader;
        EXPECT_EQ(shader->GetName(), row.shader);
        EXPECT_NE(shader->GetProgram(), 0u) << row.shader;
        for (const char* uniform : row.uniforms)
            EXPECT_GE(shader->GetUniformLocation(uniform), 0) << row.shader << " " << uniform;
    }
}

TEST_F(GLResourcesTest, AShaderThatCannotBeBuiltGivesOneLineAndStaysWithoutAProgram)
{
    struct Case
    {
        const char* label;
        const char* vertex;
        const char* fragment;
        const char* writeFragment; // written over data/shaders/bad.frag when set
        const char* expectedText;  // the console line names this
    };
    // The last two cases fail at different steps. An undeclared name stops the fragment stage from
    // compiling, while an input that the vertex stage does not supply compiles alone and fails
    // only when the stages are linked.
    const std::vector<Case> cases = {
        {"missing fragment file", "./data/shaders/basic.vtx", "./data/shaders/absent.frag", nullptr, "absent.frag"},
        {"missing vertex file", "./data/shaders/absent.vtx", "./data/shaders/basic.frag", nullptr, "absent.vtx"},
        {"fragment does not compile", "./data/shaders/basic.vtx", "./data/shaders/bad.frag",
         "#version 400 core\nout vec4 c;\nvoid main() { c = undefinedName; }\n", "FRAGMENT"},
        {"stages do not link", "./data/shaders/basic.vtx", "./data/shaders/bad.frag",
         "#version 400 core\nin vec2 vTint;\nout vec4 c;\nvoid main() { c = vec4(vTint, 0.0, 1.0); }\n",
         "PROGRAM"},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        if (c.writeFragment)
            mData.Write("data/shaders/bad.frag", c.writeFragment);
        // Each case needs a new name, because adding a name that is already registered returns the
        // existing shader and reads no file.
        const std::string shaderName = "broken" + std::to_string(n++) + ".shader";
        const size_t before = LinesWith(shaderName);
        Shader* shader = RenderManager::Instance()->AddShader(shaderName, c.vertex, c.fragment);
        ASSERT_NE(shader, nullptr) << c.label;
        // A shader that fails to build is still registered, so callers get an object with program
        // 0 and not a null pointer.
        EXPECT_EQ(RenderManager::Instance()->GetShader(shaderName), shader) << c.label;
        EXPECT_EQ(shader->GetProgram(), 0u) << c.label;
        // Fatal, since the check of the text below takes the last console line to be the one this
        // case wrote.
        ASSERT_EQ(LinesWith(shaderName), before + 1) << c.label;
        const std::vector<std::string> lines = Console::Instance()->Lines();
        EXPECT_NE(lines.back().find(c.expectedText), std::string::npos) << c.label << ": " << lines.back();
        // Without a program nothing is looked up or set, and nothing is raised in GL.
        shader->Use();
        shader->SetMat4("CamToProj", glm::mat4(1.0f));
        EXPECT_EQ(shader->GetUniformLocation("CamToProj"), -1) << c.label;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.label;
    }
}

// Locations are asked of GL once per program, and a program deleted and made again (GL gives
// its name out again) answers for the new program, whatever the old one held.
TEST_F(GLResourcesTest, UniformLocationsAreTheProgramsOwnAfterItsNameComesBack)
{
    // The sprite programs use Pos, Scale and ModulColor, the text program text and textColor. A
    // location remembered from the previous program would therefore give a wrong answer for some
    // of these.
    const char* uniforms[] = {"Pos", "Scale", "ModulColor", "text", "textColor", "Model2World", "missing"};
    const std::vector<std::pair<const char*, const char*>> programs = {
        {"./data/shaders/gpu_basic.vtx", "./data/shaders/gpu_basic_hdr.frag"},
        {"./data/shaders/text.vtx", "./data/shaders/text.frag"},
        {"./data/shaders/gpu_basic.vtx", "./data/shaders/gpu_basic_hdr.frag"}};
    for (const auto& [vertex, fragment] : programs)
    {
        // Owned by the loop body, so each program is deleted before the next one is made; that is
        // what allows GL to give the same name out again.
        auto shader = std::make_unique<Shader>("probe.shader", vertex, fragment);
        ASSERT_NE(shader->GetProgram(), 0u) << fragment;
        for (const char* uniform : uniforms)
            for (int asked = 0; asked < 2; ++asked)
                EXPECT_EQ(Shader::Location(shader->GetProgram(), uniform),
                          glGetUniformLocation(shader->GetProgram(), uniform))
                    << fragment << " " << uniform;
        EXPECT_EQ(shader->GetUniformLocation("missing"), -1);
    }
    // Program 0 means no program, so there is no location to find.
    EXPECT_EQ(Shader::Location(0, "Pos"), -1);
}

TEST_F(GLResourcesTest, ARegisteredNameReadsNoFileAndDefaultsLoadOnce)
{
    RenderManager* renderer = RenderManager::Instance();
    Shader* first = renderer->AddShader("own.shader", "./data/shaders/basic.vtx", "./data/shaders/Line.frag");
    ASSERT_NE(first->GetProgram(), 0u);
    // With the vertex file gone, a second read would fail and write a console line. The same
    // pointer and an unchanged line count show that no read took place.
    std::remove("data/shaders/basic.vtx");
    const size_t lines = LinesWith("own.shader");
    EXPECT_EQ(renderer->AddShader("own.shader", "./data/shaders/basic.vtx", "./data/shaders/Line.frag"), first);
    EXPECT_EQ(LinesWith("own.shader"), lines);
    // Puts the deleted file back, since the default shaders are about to be loaded from this
    // folder.
    mData.CopyGameFolder("data/shaders");

    renderer->LoadDefaultAssets();
    Mesh* quad = renderer->GetMesh("quad.mesh");
    std::vector<Shader*> shaders;
    for (const char* shaderName : {"gpu_basic.shader", "line.shader", "MaskFiller.shader"})
        shaders.push_back(renderer->GetShader(shaderName));
    // The second load has to keep the very same objects: the pointers taken before are compared
    // with those found after it.
    renderer->LoadDefaultAssets();
    EXPECT_EQ(renderer->GetMesh("quad.mesh"), quad);
    EXPECT_EQ(renderer->GetOrCreateQuadMesh(), quad);
    EXPECT_EQ(quad->GetVertexCount(), 4);
    int i = 0;
    for (const char* shaderName : {"gpu_basic.shader", "line.shader", "MaskFiller.shader"})
        EXPECT_EQ(renderer->GetShader(shaderName), shaders[i++]) << shaderName;
}

TEST_F(GLResourcesTest, UnitQuadReplacesWhatTheMeshHeld)
{
    Mesh mesh;
    // Nine vertices and indices, more than the quad's four and six, so anything left over would
    // show in the counts or in the buffer sizes.
    for (int i = 0; i < 9; ++i)
    {
        mesh.AddVertex(MeshVertex{{1.0f * i, 2, 3}, {4, 5}, {6, 7, 8, 9}});
        mesh.AddIndex(static_cast<uint32_t>(i));
    }
    mesh.Upload();
    mesh.MakeUnitQuad();

    struct Corner
    {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 colour;
    };
    // Top left, top right, bottom left, bottom right. The v coordinate is 1 at the top, and each
    // corner has its own colour, so swapped corners would be noticed.
    const std::vector<Corner> corners = {
        {{-0.5f, 0.5f, 0}, {0, 1}, {1, 0, 0, 1}},
        {{0.5f, 0.5f, 0}, {1, 1}, {0, 1, 0, 1}},
        {{-0.5f, -0.5f, 0}, {0, 0}, {0, 0, 1, 1}},
        {{0.5f, -0.5f, 0}, {1, 0}, {1, 1, 1, 1}},
    };
    ASSERT_EQ(mesh.GetVertexCount(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(mesh.GetVertex(i)->mPosition, corners[i].position) << i;
        EXPECT_EQ(mesh.GetVertex(i)->mUv, corners[i].uv) << i;
        EXPECT_EQ(mesh.GetVertex(i)->mColor, corners[i].colour) << i;
    }
    // Two triangles that share the diagonal from top right to bottom left. Both run
    // counter-clockwise, so they face the same way.
    EXPECT_EQ(mesh.GetIndices(), (std::vector<uint32_t>{1, 0, 2, 1, 2, 3}));

    // What the GPU holds is exactly that, 36 bytes a vertex.
    std::vector<MeshVertex> gpuVertices(4);
    // Three floats of position, two of uv and four of colour make 9 x 4 = 36 bytes. The vertex
    // struct may have no padding, or the bytes read back would not line up with it.
    std::vector<uint32_t> gpuIndices(6);
    GLint vertexBytes = 0, indexBytes = 0;
    // The queries below act on whatever buffers are bound, so the mesh has to be bound while they
    // run.
    mesh.Bind();
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &vertexBytes);
    glGetBufferParameteriv(GL_ELEMENT_ARRAY_BUFFER, GL_BUFFER_SIZE, &indexBytes);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, 4 * 36, gpuVertices.data());
    glGetBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, 6 * 4, gpuIndices.data());
    mesh.Unbind();
    EXPECT_EQ(vertexBytes, 4 * 36);
    EXPECT_EQ(indexBytes, 6 * 4);
    EXPECT_EQ(gpuIndices, mesh.GetIndices());
    // The last vertex is the one compared, because a wrong stride would shift it the furthest.
    EXPECT_EQ(gpuVertices[3].mColor, corners[3].colour);

    // Outside the storage: nothing to read or change.
    EXPECT_EQ(mesh.GetVertex(-1), nullptr);
    EXPECT_EQ(mesh.GetVertex(4), nullptr);
    // Index 4 is one past the last vertex. The setters ignore an index outside the mesh, as
    // GetVertex answers it with null.
    mesh.SetVertexColor(4, {9, 9, 9, 9});
    mesh.SetVertexUv(-1, {9, 9});
    mesh.SetVertexUv(0, {0.25f, 0.75f});
    EXPECT_EQ(mesh.GetVertex(0)->mUv, glm::vec2(0.25f, 0.75f));
    EXPECT_EQ(mesh.GetVertexCount(), 4);
}

TEST_F(GLResourcesTest, LineMeshDrawsEachPairOfIndicesAsOneSegment)
{
    RenderManager::Instance()->LoadDefaultAssets();
    Shader* lines = RenderManager::Instance()->GetShader("line.shader");
    ASSERT_NE(lines->GetProgram(), 0u);
    // In this mode two indices make one segment, so four indices make two segments and not a chain
    // of three.
    Mesh mesh(Mesh::kLines);
    const glm::vec4 red(1, 0, 0, 1);
    // Two horizontal segments on pixel rows 16 and 48, from x 8 to 56: no line joins them.
    for (glm::vec3 p : {glm::vec3(8.5f, 16.5f, 0), glm::vec3(56.5f, 16.5f, 0), glm::vec3(8.5f, 48.5f, 0),
                        glm::vec3(56.5f, 48.5f, 0)})
        mesh.AddVertex({p, {0, 0}, red});
    for (uint32_t i : {0u, 1u, 2u, 3u})
        mesh.AddIndex(i);
    mesh.Upload();
    lines->Use();
    lines->SetMat4("Model2World", glm::mat4(1.0f));
    // One unit is one pixel, and the .5 in the positions puts the lines through pixel centres: y
    // 16.5 is the middle of row 16.
    lines->SetMat4("CamToProj", glm::ortho(0.0f, float(kSize), 0.0f, float(kSize), -1.0f, 1.0f));
    mesh.Draw();
    EXPECT_EQ(Pixel(30, 16), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(Pixel(30, 48), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(Pixel(30, 32), glm::u8vec4(0, 0, 0, 255)) << "the middle pair would join them";
    // Vertices 1 and 3 both lie at x 56.5, so a segment between them would cross this pixel.
    EXPECT_EQ(Pixel(56, 32), glm::u8vec4(0, 0, 0, 255));

    // An empty mesh draws nothing, with or without a count.
    Mesh empty(Mesh::kLines);
    empty.Upload();
    empty.Draw();
    // The count asks for more indices than the mesh holds, which is none; the call must neither
    // draw nor raise a GL error.
    empty.Draw(8);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(Pixel(30, 32), glm::u8vec4(0, 0, 0, 255));
}

TEST_F(GLResourcesTest, InstancedDrawLeavesBlendingOnAndDepthWritesBack)
{
    RenderManager::Instance()->LoadDefaultAssets();
    Mesh* quad = RenderManager::Instance()->GetMesh("quad.mesh");
    // Switched off first, so finding it on afterwards can only be the work of DrawInstanced.
    glDisable(GL_BLEND);
    // Zero instances draw nothing, yet the state changes around the draw still have to be made and
    // undone.
    quad->DrawInstanced(0);
    // Starts as false, so the check passes only if the query really reported that writes are on.
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(depthWrites);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLResourcesTest, AFourColourImageShowsUprightOnTheQuad)
{
    // Top row first in the file: red, green / blue, white.
    const std::vector<uint8_t> file = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    // An empty file is written first so that its folder exists: stbi_write_png opens the path it
    // is given and creates no folders. It then overwrites the file, with 8 bytes to a row of two
    // pixels.
    mData.Write("data/Textures/four.png", "");
    ASSERT_TRUE(stbi_write_png((mData.Root() + "/data/Textures/four.png").c_str(), 2, 2, 4, file.data(), 8));
    Texture texture("data/Textures/four.png");
    ASSERT_TRUE(texture.LoadPixels());
    texture.CreateGlTexture();
    texture.UploadPixels();
    // The pixels in memory can go once GL has its own copy; the size stays known after that.
    texture.FreePixels();
    EXPECT_EQ(texture.GetPixels(), nullptr);
    EXPECT_EQ(texture.GetWidth(), 2);
    ASSERT_NE(texture.GetId(), 0u);

    RenderManager::Instance()->LoadDefaultAssets();
    Shader* sprite = RenderManager::Instance()->GetShader("gpu_basic.shader");
    sprite->Use();
    // The projection spans 64 units and the unit quad is scaled by 64, so the sprite fills the
    // window exactly and each texel covers a 32 x 32 block.
    sprite->SetMat4("CamToProj", glm::ortho(-32.0f, 32.0f, -32.0f, 32.0f, -1.0f, 1.0f));
    sprite->SetMat4("Identity", glm::mat4(1.0f));
    sprite->SetVec3("Pos", 0, 0, 0);
    sprite->SetVec3("Scale", glm::vec3(64, 64, 1));
    sprite->SetFloat("Rotation", 0.0f);
    sprite->SetBool("flipX", false);
    sprite->SetBool("flipY", false);
    sprite->SetVec4("ModulColor", glm::vec4(1.0f));
    // The sampler holds the number of a texture unit, not a texture name; 0 matches the unit made
    // active just below.
    sprite->SetInt("texture1", 0);
    glActiveTexture(GL_TEXTURE0);
    texture.Bind();
    RenderManager::Instance()->GetMesh("quad.mesh")->Draw();
    // Pixel rows are counted from the bottom; pixels 15 and 48 lie near the texel centres.
    EXPECT_TRUE(PixelNear(15, 48, {255, 0, 0, 255})) << "top left";
    EXPECT_TRUE(PixelNear(48, 48, {0, 255, 0, 255})) << "top right";
    EXPECT_TRUE(PixelNear(15, 15, {0, 0, 255, 255})) << "bottom left";
    EXPECT_TRUE(PixelNear(48, 15, {255, 255, 255, 255})) << "bottom right";

    // The tint and the flip reach the sprite: flipped in x, red left out.
    sprite->SetBool("flipX", true);
    // The tint multiplies each channel: red (1, 0, 0) times (0, 1, 1) leaves black, while green
    // keeps its full value.
    sprite->SetVec4("ModulColor", glm::vec4(0, 1, 1, 1));
    RenderManager::Instance()->GetMesh("quad.mesh")->Draw();
    EXPECT_TRUE(PixelNear(15, 48, {0, 255, 0, 255})) << "green, now top left";
    EXPECT_TRUE(PixelNear(48, 48, {0, 0, 0, 255})) << "red, tinted away";
    texture.Unbind();
    texture.DeleteGlTexture();
    EXPECT_EQ(texture.GetId(), 0u);
}

// A 1 x 1 texture of one colour.
struct SolidTexture
{
    // Fills the texture from memory instead of a file. With a single texel, filtering has nothing
    // to mix, so every sample gives exactly this colour.
    explicit SolidTexture(std::vector<uint8_t> rgba) : texel(std::move(rgba))
    {
        texture.SetWidth(1);
        texture.SetHeight(1);
        texture.CreateGlTexture();
        // The pointer is only lent for the upload. The vector owns the bytes, so it is taken back
        // afterwards and the texture is never left holding memory that belongs to someone else.
        texture.mPixels = texel.data();
        texture.UploadPixels();
        texture.mPixels = nullptr;
    }
    // Needs the GL context, so these objects have to be locals that end before the fixture does.
    ~SolidTexture() { texture.DeleteGlTexture(); }
    std::vector<uint8_t> texel;
    Texture texture;
};

// Reads one pixel from an attachment of the framebuffer bound at the time. Floats are read because
// the target can hold values above 1, such as the 2 expected at exposure 2, which 8-bit values
// would cut off.
glm::vec4 ReadTarget(GLenum attachment, int x, int y)
{
    glm::vec4 value;
    glReadBuffer(attachment);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_FLOAT, &value[0]);
    return value;
}

// For float colours; 0.01 allows for rounding, being about two and a half steps of an 8-bit
// channel.
bool Near(const glm::vec4& a, const glm::vec4& b)
{
    return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec4(0.01f)));
}

// What the sprite stages write into the two outputs of an HDR target, and what the composite makes
// of the scene colour at exposure 1.
TEST_F(GLResourcesTest, StagesWriteColourAndBrightOutputsByTheirRules)
{
    RenderManager* renderer = RenderManager::Instance();
    renderer->LoadDefaultAssets();
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    const uint32_t colour = CreateTargetTexture(kSize, kSize);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    const uint32_t bright = CreateTargetTexture(kSize, kSize);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, bright, 0);
    const GLenum both[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    // Sends shader outputs 0 and 1 to the two attachments. A new framebuffer draws to attachment 0
    // only, so without this the bright output would be lost.
    glDrawBuffers(2, both);
    ASSERT_TRUE(CheckFramebuffer("two outputs"));

    struct Case
    {
        const char* shader;
        std::vector<uint8_t> texel;
        glm::vec4 colour; // expected at location 0; the tint is (1, 0.5, 1, 1)
        glm::vec4 bright; // expected at location 1
    };
    // Unlike any colour the opaque cases should produce, so a dropped fragment can be told from
    // one that was written as black.
    const glm::vec4 clearColour(0.2f, 0.2f, 0.2f, 0.2f);
    // White times the tint gives (1, 0.5, 1). HDR.shader also multiplies by the exposure, so 2
    // makes it (2, 1, 2), with alpha left at 1.
    const std::vector<Case> cases = {
        {"gpu_basic.shader", {255, 255, 255, 255}, {1, 0.5f, 1, 1}, {0, 0, 0, 1}},
        {"gpu_basic_hdr.shader", {255, 255, 255, 255}, {1, 0.5f, 1, 1}, {1, 0.5f, 1, 1}},
        {"HDR.shader", {255, 255, 255, 255}, {2, 1, 2, 1}, {0, 0, 0, 1}}, // exposure 2
        {"gpu_basic.shader", {255, 255, 255, 0}, clearColour, clearColour}, // a clear texel is dropped
        {"gpu_basic_hdr.shader", {255, 255, 255, 0}, clearColour, clearColour},
    };
    for (const Case& c : cases)
    {
        glClearColor(clearColour.r, clearColour.g, clearColour.b, clearColour.a);
        // Clears both attachments, since both are set as draw buffers; this is why a dropped texel
        // leaves the clear colour in each.
        glClear(GL_COLOR_BUFFER_BIT);
        SolidTexture texture(c.texel);
        Shader* sprite = renderer->GetShader(c.shader);
        sprite->Use();
        // One block of settings serves all three programs. Not every program has each of these
        // uniforms, and GL ignores a value set at location -1.
        sprite->SetMat4("CamToProj", glm::ortho(-32.0f, 32.0f, -32.0f, 32.0f, -1.0f, 1.0f));
        sprite->SetMat4("Identity", glm::mat4(1.0f));
        sprite->SetVec3("Scale", glm::vec3(64, 64, 1));
        sprite->SetVec4("ModulColor", glm::vec4(1, 0.5f, 1, 1));
        sprite->SetInt("texture1", 0);
        sprite->SetInt("hdrBuffer", 0);
        sprite->SetFloat("exposure", 2.0f);
        glActiveTexture(GL_TEXTURE0);
        texture.texture.Bind();
        renderer->GetMesh("quad.mesh")->Draw();
        EXPECT_TRUE(Near(ReadTarget(GL_COLOR_ATTACHMENT0, 32, 32), c.colour)) << c.shader << " colour";
        EXPECT_TRUE(Near(ReadTarget(GL_COLOR_ATTACHMENT1, 32, 32), c.bright)) << c.shader << " bright";
    }

    // The composite into the window: scene plus glow times the exposure, opaque.
    glClearColor(0.25f, 0.5f, 0.75f, 0.3f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Shader* composite = renderer->GetShader("HDRBloom.shader");
    composite->Use();
    composite->SetInt("scene", 0);
    composite->SetInt("bloomBlur", 1);
    composite->SetFloat("exposure", 1.0f);
    // Black adds nothing to the scene, so at exposure 1 the result must be the scene colour
    // itself.
    SolidTexture noGlow({0, 0, 0, 255});
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colour);
    glActiveTexture(GL_TEXTURE1);
    noGlow.texture.Bind();
    renderer->GetMesh("quad.mesh")->Draw();
    // 0.25, 0.5 and 0.75 of 255 round to 64, 128 and 191. The scene's alpha of 0.3 must not come
    // through, hence 255.
    EXPECT_EQ(Pixel(5, 5), glm::u8vec4(64, 128, 191, 255));
    EXPECT_EQ(Pixel(60, 60), glm::u8vec4(64, 128, 191, 255)) << "the doubled quad fills the window";
    // Binding a texture acts on the active unit, so unit 0 is made active again before anything
    // else binds.
    glActiveTexture(GL_TEXTURE0);

    glDeleteFramebuffers(1, &framebuffer);
    for (GLuint texture : {colour, bright})
        glDeleteTextures(1, &texture);
}

TEST_F(GLResourcesTest, AnImageThatDoesNotDecodeLeavesTheTextureEmpty)
{
    struct Case
    {
        const char* label;
        const char* contents; // nullptr: no file
    };
    const std::vector<Case> cases = {{"no file", nullptr}, {"not an image", "plain text"}, {"empty file", ""}};
    for (const Case& c : cases)
    {
        if (c.contents)
            mData.Write("data/Textures/bad.png", c.contents);
        else
            std::remove("data/Textures/bad.png");
        Texture texture("data/Textures/bad.png");
        EXPECT_FALSE(texture.LoadPixels()) << c.label;
        EXPECT_EQ(texture.GetPixels(), nullptr) << c.label;
        EXPECT_EQ(texture.GetWidth(), 0) << c.label;
        // The GL texture is made even though there are no pixels, to show that the upload itself
        // does nothing in that case.
        texture.CreateGlTexture();
        ASSERT_NE(texture.GetId(), 0u) << c.label;
        texture.UploadPixels();
        GLint width = -1;
        // Asks about the texture that is bound now. A level that was never given an image has
        // width 0, while -1 would mean the query wrote nothing.
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        EXPECT_EQ(width, 0) << c.label << ": nothing uploaded";
        texture.DeleteGlTexture();
    }
    // A texture without a GL texture leaves the binding alone.
    Texture other;
    // Leaves this texture bound, which the check below relies on. Binding the other one, whose id
    // is 0, would otherwise unbind it.
    other.CreateGlTexture();
    Texture none;
    none.Bind();
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), other.GetId());
    other.DeleteGlTexture();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
} // namespace
