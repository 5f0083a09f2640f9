/*
 * These tests drive a camera component through JSON loading and saving, matrix building, cloning
 * and its inspector, then check how screen points become world points. The component cases put a
 * camera beside a transform on one object, set fields, call Update and read the resulting matrices
 * as points rather than raw elements. The conversion cases need a real window, because they divide
 * by its size, and the fixture destroys it afterwards. Settings, the console, the window and the
 * render manager are shared singletons, so cases either reset what they change or measure relative
 * to what was there before.
 */
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/Console.h"
#include "Engine/FRC.h"
#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "Engine/Window.h"
#include "Graphics/CameraComponent.h"
#include "Graphics/EditorCamera.h"
#include "Graphics/RenderManager.h"
#include "Support/TempDataDir.h"

namespace
{
// Compares each component with an inclusive tolerance. A NaN in either point fails the comparison,
// so a broken matrix cannot pass as near.
bool Near(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f)
{
    return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(tolerance)));
}

// The 1 in w makes the matrix translation count. The resulting w is dropped without a divide,
// which is right for the affine and orthographic matrices used here but would not be for a
// perspective one.
glm::vec3 Apply(const glm::mat4& m, const glm::vec3& p)
{
    return glm::vec3(m * glm::vec4(p, 1.0f));
}

// A camera on an object with a transform; the camera is owned by the object.
struct CameraRig
{
    // Registration comes before the first Create, and the transform is attached before the camera
    // that is placed by it. Both pointers are borrowed from the object, so they must not be used
    // after the rig is gone.
    CameraRig()
    {
        Factory::Instance()->RegisterAll();
        transform = Factory::Instance()->Create<TransformComponent>();
        object.AddComponent(transform);
        camera = Factory::Instance()->Create<CameraComponent>();
        object.AddComponent(camera);
    }
    GameObject object;
    TransformComponent* transform = nullptr;
    CameraComponent* camera = nullptr;
};

// The text is spliced in before parsing, so a case can put something other than an object under
// "Camera", such as a plain string.
nlohmann::json CameraJson(const char* cameraObject)
{
    return nlohmann::json::parse(std::string(R"({"name": "CameraComponent", "Camera": )") + cameraObject + "}");
}

TEST(CameraComponentJson, ReadsAndWritesItsFourKeys)
{
    CameraRig rig;
    // The viewport array runs top, left, bottom, right: 0.9 is read as the top and 0.1 as the
    // left. That differs from the brace order of ViewportRect, where the top comes last.
    rig.camera->FromJson(CameraJson(R"({"Viewport": [0.9, 0.1, 0.2, 0.8], "ClearColor": [0.5, 0.25, 0, 1],
                                        "ShouldClear": false, "ViewRectangle": [1600, 900]})"));
    const ViewportRect& v = rig.camera->GetViewport();
    EXPECT_FLOAT_EQ(v.top, 0.9f);
    EXPECT_FLOAT_EQ(v.left, 0.1f);
    EXPECT_FLOAT_EQ(v.bottom, 0.2f);
    EXPECT_FLOAT_EQ(v.right, 0.8f);
    EXPECT_EQ(rig.camera->GetCamera().GetSize(), glm::vec2(1600, 900));
    EXPECT_FALSE(rig.camera->GetCamera().mShouldClear);
    EXPECT_EQ(rig.camera->GetCamera().mClearColor, glm::vec4(0.5f, 0.25f, 0.0f, 1.0f));

    nlohmann::json written;
    rig.camera->ToJson(written);
    const nlohmann::json& camera = written.at("Camera");
    EXPECT_EQ(camera.size(), 4u) << camera.dump();
    // The expected numbers pass through float first. The component stores floats, and 0.9 narrowed
    // to float and widened again is not equal to the double 0.9. The view rectangle needs no such
    // step because 1600 and 900 are exact in both types.
    EXPECT_EQ(camera.at("Viewport"), nlohmann::json::parse("[0.9, 0.1, 0.2, 0.8]").get<std::vector<float>>());
    EXPECT_EQ(camera.at("ViewRectangle"), nlohmann::json::parse("[1600.0, 900.0]"));
    EXPECT_EQ(camera.at("ShouldClear"), false);
    EXPECT_EQ(written.at("name"), "CameraComponent");
    EXPECT_TRUE(written.contains("mUID") && written.contains("enabled"));

    // Read back, it writes the same bytes.
    CameraRig other;
    other.camera->FromJson(written);
    nlohmann::json again;
    other.camera->ToJson(again);
    // Comparing whole dumps also covers mUID and enabled, so the identifier must survive the round
    // trip along with the camera's settings.
    EXPECT_EQ(again.dump(), written.dump());
}

TEST(CameraComponentJson, BadValuesKeepWhatWasThere)
{
    // Arrays that are too short are ignored without a message, while a complete view rectangle
    // with unusable numbers is ignored with one console line. 1e40 is a valid double but lies
    // beyond the float range of about 3.4e38, so it is refused like a zero or negative size.
    struct Case
    {
        const char* label;
        const char* camera;
        bool consoleLine;
    };
    const std::vector<Case> cases = {
        {"three viewport numbers", R"({"Viewport": [0.5, 0.5, 0.5]})", false},
        {"three clear colour numbers", R"({"ClearColor": [1, 1, 1]})", false},
        {"one view number", R"({"ViewRectangle": [640]})", false},
        {"zero width", R"({"ViewRectangle": [0, 360]})", true},
        {"negative height", R"({"ViewRectangle": [640, -360]})", true},
        {"too large to be a float", R"({"ViewRectangle": [1e40, 360]})", true},
        {"nothing under Camera", R"({})", false},
    };
    for (const Case& c : cases)
    {
        // A fresh rig per case means the values expected below are the defaults: 1280 x 720,
        // opaque black and the full viewport.
        CameraRig rig;
        const size_t before = Console::Instance()->Lines().size();
        rig.camera->FromJson(CameraJson(c.camera));
        const Camera& camera = rig.camera->GetCamera();
        EXPECT_EQ(camera.GetSize(), glm::vec2(1280, 720)) << c.label;
        EXPECT_EQ(camera.mClearColor, glm::vec4(0, 0, 0, 1)) << c.label;
        const ViewportRect& v = camera.GetViewport();
        EXPECT_EQ(glm::vec4(v.left, v.bottom, v.right, v.top), glm::vec4(0, 0, 1, 1)) << c.label;
        const std::vector<std::string> lines = Console::Instance()->Lines();
        if (c.consoleLine)
        {
            // The console holds at most 100 lines, so once it is full a new message leaves the
            // count at 100 instead of raising it. The assertion also guarantees that there is a
            // last line to look at.
            ASSERT_EQ(lines.size(), std::min<size_t>(before + 1, 100)) << c.label;
            EXPECT_NE(lines.back().find("ViewRectangle"), std::string::npos) << lines.back();
            EXPECT_EQ(lines.back().back(), '\n');
        }
        else
            EXPECT_EQ(lines.size(), before) << c.label;
    }
}

TEST(CameraComponentJson, WrongTypesThrowToTheLevelBoundary)
{
    // A value of the wrong JSON type is treated differently from a bad number: FromJson lets the
    // library's type_error out to its caller instead of keeping the old value and going on.
    for (const char* camera : {R"({"Viewport": ["top", 0, 0, 1]})", R"({"ShouldClear": 3})", R"("a camera")",
                               R"({"ViewRectangle": ["wide", 720]})"})
    {
        CameraRig rig;
        EXPECT_THROW(rig.camera->FromJson(CameraJson(camera)), nlohmann::json::type_error) << camera;
    }
}

TEST(CameraComponentMatrices, TheOwnersTransformAndTheOffsetsPlaceTheView)
{
    const float quarter = glm::half_pi<float>();
    // Worked from the cases: with the owner at x 100, world x 420 gives (420 - 100) / 640 = 0.5.
    // The position offset is subtracted, so (10, -20) moves the centre from (100, 50) to (90, 70).
    // The two angles act in opposite directions: for a point 64 above the centre, a quarter turn
    // of the owner gives 64 / 640 = 0.1 in x, and a quarter of rotation offset gives -0.1.
    struct Case
    {
        const char* label;
        glm::vec3 owner;
        float ownerAngle;
        glm::vec2 positionOffset;
        float rotationOffset;
        glm::vec3 world;
        glm::vec2 ndc; // x, y of CamToProj applied to world
    };
    // The view is 1280 by 720: x is divided by 640, y by 360.
    const std::vector<Case> cases = {
        {"owner point is the centre", {100, 50, 20}, 0, {0, 0}, 0, {100, 50, 0}, {0, 0}},
        {"to the right", {100, 50, 20}, 0, {0, 0}, 0, {420, 50, 0}, {0.5f, 0}},
        {"the position offset shifts the centre", {100, 50, 20}, 0, {10, -20}, 0, {90, 70, 0}, {0, 0}},
        {"a turned owner turns the view back", {100, 50, 20}, quarter, {0, 0}, 0, {100, 114, 0}, {0.1f, 0}},
        {"the rotation offset adds to the turn", {0, 0, 20}, 0, {0, 0}, quarter, {0, 64, 0}, {-0.1f, 0}},
    };
    for (const Case& c : cases)
    {
        CameraRig rig;
        rig.transform->SetWorldPosition(c.owner);
        rig.transform->SetWorldAngle(c.ownerAngle);
        rig.camera->mPositionOffset = c.positionOffset;
        rig.camera->mRotationOffset = c.rotationOffset;
        // The matrices are built here, so the owner's placement and both offsets have to be set
        // first.
        rig.camera->Update();
        const glm::vec3 ndc = Apply(rig.camera->GetCamToProj(), c.world);
        EXPECT_TRUE(Near({ndc.x, ndc.y, 0}, {c.ndc, 0})) << c.label << ": " << ndc.x << ", " << ndc.y;
        // The owner stands at z 20 and the point at z 0, which gives a depth of about 0.04 -
        // 1.00002 = -0.96, just inside the near limit.
        EXPECT_GT(ndc.z, -1.0f) << c.label << ": between the depth planes";
        EXPECT_LT(ndc.z, 1.0f) << c.label;
        // The projection's own numbers.
        const glm::mat4 p = rig.camera->GetProjection();
        EXPECT_FLOAT_EQ(p[0][0], 2.0f / 1280.0f);
        EXPECT_FLOAT_EQ(p[1][1], 2.0f / 720.0f);
        // These are the depth terms of an orthographic projection with planes at 0.01 and 1000: -2
        // / 999.99 and -1000.01 / 999.99.
        EXPECT_NEAR(p[2][2], -0.0020000201f, 1e-9f);
        EXPECT_NEAR(p[3][2], -1.00002f, 1e-6f);
        // The tolerance is wider because the inverse multiplies x by 640 and depth by about 500,
        // and rounding errors grow with them.
        EXPECT_TRUE(Near(Apply(rig.camera->GetInverseProjection() * p, {3, 4, 5}), {3, 4, 5}, 1e-3f)) << c.label;
        // The owner's transform and its inverse.
        const glm::vec3 placed = Apply(rig.camera->GetOwnerTransform(), {1, 0, 0});
        EXPECT_TRUE(Near(Apply(rig.camera->ComputeOwnerInverseTransform(), placed), {1, 0, 0})) << c.label;
    }
}

TEST(CameraComponentMatrices, WithoutATransformTheViewKeepsItsValue)
{
    Factory::Instance()->RegisterAll();
    GameObject object;
    auto* camera = Factory::Instance()->Create<CameraComponent>();
    object.AddComponent(camera);
    // The view starts as all zeros, not as the identity. Without a transform Update leaves it that
    // way, yet it still computes the projection, so a zero view is the sign of a camera that has
    // no placement.
    EXPECT_EQ(camera->GetView(), glm::mat4(0.0f));
    camera->Update();
    EXPECT_EQ(camera->GetView(), glm::mat4(0.0f));
    EXPECT_FLOAT_EQ(camera->GetProjection()[0][0], 2.0f / 1280.0f);
}

TEST(CameraComponentCopies, CopyAndCloneTakeTheSettingsNotTheMatrices)
{
    CameraRig rig;
    rig.transform->SetWorldPosition({5, 5, 20});
    rig.camera->SetName("Second view");
    rig.camera->GetCamera().SetSize({640, 360});
    rig.camera->GetCamera().mSizeToWindow = {0.5f, 0.5f};
    rig.camera->GetCamera().mUID = 77;
    rig.camera->GetViewport() = {0.1f, 0.2f, 0.3f, 0.4f};
    rig.camera->mPositionOffset = {3, 4};
    rig.camera->mRotationOffset = 0.5f;
    // Fills the source's matrices before cloning. Otherwise the zero matrices expected of the
    // clone would prove nothing.
    rig.camera->Update();

    // The clone is not attached to an object, so the test has to own and delete it.
    std::unique_ptr<CameraComponent> clone(dynamic_cast<CameraComponent*>(rig.camera->CloneComponent()));
    ASSERT_NE(clone, nullptr);
    // The component gets an identifier of its own, while the mUID of the camera inside it is
    // copied as it stands.
    EXPECT_NE(clone->GetUID(), rig.camera->GetUID());
    EXPECT_EQ(clone->GetName(), "Second view");
    EXPECT_EQ(clone->GetCamera().GetSize(), glm::vec2(640, 360));
    EXPECT_EQ(clone->GetCamera().mSizeToWindow, glm::vec2(0.5f, 0.5f));
    EXPECT_EQ(clone->GetCamera().mUID, 77u);
    EXPECT_FLOAT_EQ(clone->GetViewport().top, 0.4f);
    EXPECT_EQ(clone->mPositionOffset, glm::vec2(3, 4));
    EXPECT_FLOAT_EQ(clone->mRotationOffset, 0.5f);
    // A clone has to be updated once before its matrices can be used for drawing.
    EXPECT_EQ(clone->GetView(), glm::mat4(0.0f));
    EXPECT_EQ(clone->GetProjection(), glm::mat4(0.0f));
}

// The inspector in real ImGui frames: a ctrl-click on "X" opens its text field, and typing 1600
// with Enter gives a 16:9 view of 1600 x 900.
TEST(CameraComponentInspector, TheViewWidthSetsA16By9Rectangle)
{
    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // ImGui needs a display size, a time step and a built font atlas before its first frame, and
    // no backend supplies them here. The null ini name keeps it from writing a settings file.
    io.DisplaySize = ImVec2(640, 480);
    io.DeltaTime = 1.0f / 60.0f;
    io.IniFilename = nullptr;
    // Maps Enter to slot 13 of KeysDown, the slot that is pressed further down.
    io.KeyMap[ImGuiKey_Enter] = 13;
    io.Fonts->Build();
    CameraRig rig;
    ImRect widthField;
    auto frame = [&] {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(600, 400));
        ImGui::Begin("Inspector");
        const bool ended = rig.camera->Edit();
        // Recorded in each frame so that the click can be aimed at the field wherever the layout
        // puts it.
        widthField = ImGui::GetCurrentContext()->LastItemData.Rect; // "X" is the last item
        ImGui::End();
        ImGui::Render();
        return ended;
    };
    // The first frame has no input. It lays the widgets out, gives the click its target and shows
    // that drawing the inspector alone changes nothing.
    EXPECT_FALSE(frame());
    EXPECT_EQ(rig.camera->GetCamera().GetSize(), glm::vec2(1280, 720));

    // Ctrl and the button go down in the same frame, since that combination turns the drag field
    // into a text field. Both are released before typing.
    io.MousePos = widthField.GetCenter();
    io.KeyCtrl = true;
    io.MouseDown[0] = true;
    EXPECT_FALSE(frame());
    io.KeyCtrl = false;
    io.MouseDown[0] = false;
    EXPECT_FALSE(frame());
    // The characters are queued and reach the text field in the next frame.
    for (char digit : std::string("1600"))
        io.AddInputCharacter(static_cast<unsigned>(digit));
    EXPECT_FALSE(frame());
    io.KeysDown[13] = true;
    // The end of the edit may be reported in the frame that sees Enter or in the one after, so
    // both results are kept and either will do. The height then follows from the width: 1600 * 9 /
    // 16 = 900.
    const bool endedOnEnter = frame();
    io.KeysDown[13] = false;
    const bool endedAfter = frame();
    EXPECT_TRUE(endedOnEnter || endedAfter);
    EXPECT_EQ(rig.camera->GetCamera().GetSize(), glm::vec2(1600, 900));
    ImGui::DestroyContext(context);
}

// The conversions read the real window's size.
class ScreenConversionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Replaces the frame clock with one whose callback does nothing, and keeps the old one so
        // TearDown can put it back for later tests.
        mPrevious = SetFrameClock({nullptr, [](uint32_t) {}});
        Settings::Instance()->mFullscreen = false;
    }
    void TearDown() override
    {
        // Also removes the window when an assertion has ended a test before its own cleanup.
        Window::Instance()->Destroy();
        SetFrameClock(mPrevious);
    }
    FrameClock mPrevious;
};

// The halves are whole numbers: for a width of 1281 the divisor is 640, so x 640 gives exactly 1.
// Dividing by 640.5 would give 0.9992, which the tolerance of 0.0001 rejects. z passes through
// unchanged.
TEST_F(ScreenConversionTest, ScreenToNdcDividesByTheIntegerHalves)
{
    struct Case
    {
        int width, height;
        glm::vec3 screen;
        glm::vec3 ndc;
    };
    const std::vector<Case> cases = {
        {1280, 720, {640, -360, 3}, {1, -1, 3}},
        {1281, 720, {640, 180, 0}, {1, 0.5f, 0}},
        {1281, 721, {320, 360, 0}, {0.5f, 1, 0}},
        {1, 1, {1, -1, 0}, {1, -1, 0}}, // halves of 0 would divide by zero
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(Window::Instance()->Create(c.width, c.height));
        ASSERT_EQ(Window::Instance()->GetSize(), (std::pair<int32_t, int32_t>{c.width, c.height}));
        const glm::vec3 ndc = ScreenToNdc(c.screen);
        EXPECT_TRUE(Near(ndc, c.ndc)) << c.width << " x " << c.height << ": " << ndc.x << ", " << ndc.y;
        EXPECT_TRUE(std::isfinite(RenderManager::Instance()->GetEditorZoom()));
        Window::Instance()->Destroy();
    }
}

TEST_F(ScreenConversionTest, EditorCameraTurnsScreenPointsIntoTheWorld)
{
    ASSERT_TRUE(Window::Instance()->Create(1280, 720));
    RenderManager* renderer = RenderManager::Instance();
    EditorCamera* camera = renderer->GetEditorCamera();
    // The editor camera belongs to the shared render manager and may still hold an earlier test's
    // state.
    camera->Reset();
    camera->mPosition = {100, 50, 20};
    camera->SetSize({2560, 1440}); // zoomed out twice
    EXPECT_FLOAT_EQ(renderer->GetEditorZoom(), 2.0f);

    struct Case
    {
        const char* label;
        float angle;
        glm::vec3 screen;
        glm::vec3 world;
    };
    // With a zoom of 2, the corner (640, 360) becomes ndc (1, 1), then (1280, 720) in the view,
    // then that far from the camera in the world. In the turned case 64 pixels become 128 units,
    // and the quarter turn points them along y.
    const std::vector<Case> cases = {
        {"the centre is the camera", 0, {0, 0, 0}, {100, 50, 20}},
        {"a corner, zoomed", 0, {640, 360, 0}, {100 + 1280, 50 + 720, 20}},
        {"turned a quarter", glm::half_pi<float>(), {64, 0, 0}, {100, 50 + 128, 20}},
    };
    for (const Case& c : cases)
    {
        camera->mAngle = c.angle;
        const glm::vec3 view = renderer->NdcToEditorView(ScreenToNdc(c.screen));
        const glm::vec3 world = renderer->EditorViewToWorld(view);
        EXPECT_TRUE(Near({world.x, world.y, 0}, {c.world.x, c.world.y, 0}, 1e-2f))
            << c.label << ": " << world.x << ", " << world.y;
        // The view projection brings it back to the screen point.
        const glm::vec3 ndc = Apply(camera->GetViewProjection(), {world.x, world.y, 0});
        EXPECT_TRUE(Near({ndc.x, ndc.y, 0}, ScreenToNdc(c.screen), 1e-4f)) << c.label;
    }

    // Checks the defaults and also leaves the shared camera unzoomed and unturned for other tests.
    camera->Reset();
    EXPECT_EQ(camera->GetSize(), glm::vec2(1280, 720));
    EXPECT_EQ(camera->mPosition, glm::vec3(0, 0, 20));
    EXPECT_EQ(camera->mAngle, 0.0f);
    EXPECT_EQ(camera->GetName(), "Camera");
    EXPECT_EQ(camera->GetType()->name, "EditorCamera");
    EXPECT_EQ(camera->GetType()->parent->name, "Camera");
}

// The ratio is the default 1280 x 720 view over the 640 x 360 window, so 2 on each axis. The
// window must exist before the camera is constructed. The bounds are ordered left, right, bottom,
// top.
TEST_F(ScreenConversionTest, SizeToWindowIsTheViewOverTheWindowAtConstruction)
{
    ASSERT_TRUE(Window::Instance()->Create(640, 360));
    Camera camera;
    EXPECT_EQ(camera.mSizeToWindow, glm::vec2(2, 2));
    EXPECT_EQ(camera.GetOrthoBounds(), glm::vec4(-640, 640, -360, 360));
    // A settings load that goes full screen rescales the editor view by it.
    EditorCamera* editor = RenderManager::Instance()->GetEditorCamera();
    // The shared editor camera may have been measured against another window, so it is measured
    // again before the load. The loaded 800 x 450 times the ratio of 2 gives 1600 x 900.
    editor->MeasureSizeToWindow();
    TempDataDir data;
    data.Write("data/Settings.txt", R"({"fullscreen": true, "current_res.x": 800, "current_res.y": 450})");
    Settings::Instance()->Load();
    EXPECT_EQ(editor->GetSize(), glm::vec2(1600, 900));
    // The settings outlive the test, so the loaded values are undone. The render targets go while
    // the window still exists, before TearDown destroys it.
    Settings::Instance()->mFullscreen = false;
    Settings::Instance()->mCurrentResolution = {1280, 720};
    RenderManager::Instance()->DeleteRenderTargets();
}
} // namespace
