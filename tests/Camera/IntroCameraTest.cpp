#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "Core/GameObject.h"
#include "Engine/FRC.h"
#include "Engine/TransformComponent.h"
#include "Engine/Window.h"
#include "Game/Camera/GlowEffect.h"
#include "Game/Camera/IntroCamera.h"
#include "Graphics/Renderable.h"
#include "Platform/FileSystem.h"
#include "Platform/Random.h"
#include "PropsLevel.h"
#include "Support/InspectorFrames.h"
#include "Support/SteppedEngine.h"

namespace
{
using Json = nlohmann::json;
using P = PropsLevel;

const std::map<std::string, float> kTargetX = {{"Keldmark", -2000.0f}, {"Tamberlin", 0.0f}, {"Circuit", 2000.0f}};

// The camera and the five objects; sprites (which cost the frames their drawing) only where asked.
enum Sprites
{
    kNoSprites = 0,
    kLogoSprite = 1,
    kAllSprites = 3,
};

std::vector<Json> LogoObjects(Sprites sprites, const std::vector<std::string>& leaveOut = {})
{
    auto kept = [&](const std::string& name) {
        return std::find(leaveOut.begin(), leaveOut.end(), name) == leaveOut.end();
    };
    std::vector<Json> objects = {P::Object("Camera", {P::Transform({0, 0, 20}, {1, 1}), P::Component("CameraComponent"),
                                                      P::Component("IntroCamera")})};
    const std::map<std::string, std::string> textures = {
        {"Keldmark", "./data/Textures/keldmark.png"}, {"Tamberlin", "./data/Textures/tamberlin.png"}, {"Circuit", ""}};
    for (const auto& [name, x] : kTargetX)
        if (kept(name))
        {
            objects.push_back(P::Object(name, {P::Transform({x, 100, 0}, {512, 256})}));
            if (sprites == kAllSprites)
                objects.back()["components"].push_back(P::Sprite(textures.at(name)));
        }
    if (kept("LightSource"))
        objects.push_back(P::Object("LightSource", {P::Transform({2000, 100, -1}, {200, 200})}));
    if (kept("Logo"))
    {
        objects.push_back(P::Object("Logo", {P::Transform({2000, 100, 1}, {64, 64})}));
        if (sprites & kLogoSprite)
            objects.back()["components"].push_back(P::Sprite("", true));
    }
    return objects;
}

SteppedEngine::Files MenuFiles()
{
    SteppedEngine::Files files = {{"data/Levels/MainMenu.lvl", P::Level({P::Object("MenuMarker", {})})}};
    return files;
}

IntroCamera* Intro()
{
    GameObject* camera = SteppedEngine::Find("Camera");
    return camera ? camera->GetComponent<IntroCamera>() : nullptr;
}

bool InMenu()
{
    return SteppedEngine::Find("MenuMarker") != nullptr;
}

// Eighths of a second add up exactly, so the stage limits fall on known frames: 3 s is 24 frames.
constexpr double kDt = 0.125;

// Every frame of the test at dt, the first one too.
void StepAt(SteppedEngine& engine, double dt, int frames = 1)
{
    FRC::Instance()->mDeltaTime = dt;
    engine.Step(frames, dt);
}

struct Press
{
    int frame; // pressed in this frame
    int held;  // frames down
};

struct Check
{
    int frame;
    int stage; // -1: the main menu is in play
};

// Frames 1, 2, ... of kDt with Space (a jump: an action input) pressed as scripted; at each check
// frame the stage, and the camera on the target of the stage the frame began in, at z 20.
void RunScript(SteppedEngine& engine, const std::vector<Press>& presses, const std::vector<Check>& checks,
               float stayX = NAN)
{
    const char* targets[] = {"Keldmark", "Tamberlin", "Circuit"};
    size_t next = 0;
    const int last = checks.back().frame;
    for (int frame = 1; frame <= last; ++frame)
    {
        for (const Press& press : presses)
        {
            if (frame == press.frame)
                engine.KeyDown(SDL_SCANCODE_SPACE);
            if (frame == press.frame + press.held)
                engine.KeyUp(SDL_SCANCODE_SPACE);
        }
        const int stageBefore = Intro() ? Intro()->mStage : -1;
        StepAt(engine, kDt);
        if (next >= checks.size() || checks[next].frame != frame)
            continue;
        const Check& check = checks[next++];
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        if (check.stage < 0)
        {
            EXPECT_TRUE(InMenu());
            continue;
        }
        ASSERT_FALSE(InMenu());
        ASSERT_NE(Intro(), nullptr);
        EXPECT_EQ(Intro()->mStage, check.stage);
        const glm::vec3 at = SteppedEngine::Find("Camera")->GetComponent<TransformComponent>()->GetWorldPosition();
        const bool stays = !std::isnan(stayX) && stageBefore == 1;
        EXPECT_EQ(at.x, stays ? stayX : kTargetX.at(targets[stageBefore]));
        EXPECT_EQ(at.y, 100.0f);
        EXPECT_EQ(at.z, 20.0f);
    }
}
} // namespace

// The stage that reaches its time ends in that frame: 3 s at frame 24, 3 + 3 s at 48, the main
// menu in play after frame 80.
TEST(IntroCamera, StagesRunOutOrAreSkippedOneAtATime)
{
    struct Case
    {
        const char* name;
        std::vector<Press> presses;
        std::vector<Check> checks;
    };
    const std::vector<Case> cases = {
        {"no input: 3 s, 3 s, 4 s, then the main menu",
         {},
         {{23, 0}, {24, 1}, {47, 1}, {48, 2}, {79, 2}, {80, -1}}},
        {"a skip at 1 s leaves the second logo 2 s",
         {{8, 1}},
         {{7, 0}, {8, 1}, {23, 1}, {24, 2}, {55, 2}, {56, -1}}},
        {"one press skips one stage, holding it skips no more",
         {{2, 20}},
         {{1, 0}, {2, 1}, {21, 1}, {23, 1}, {24, 2}}},
        {"a press in each stage", {{2, 1}, {4, 1}, {6, 1}}, {{2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, -1}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SteppedEngine engine("Logos.lvl", P::Level(LogoObjects(kNoSprites)), MenuFiles());
        ASSERT_TRUE(engine.Started());
        RunScript(engine, c.presses, c.checks);
    }
}

// A missing stage target leaves the camera where it was; the missing logo loses its flicker; the
// timing and the main menu stay.
TEST(IntroCamera, MissingObjectsAreNamedOnceAndTheSequenceGoesOn)
{
    SteppedEngine engine("Logos.lvl", P::Level(LogoObjects(kNoSprites, {"Tamberlin", "Logo"})), MenuFiles());
    ASSERT_TRUE(engine.Started());
    const auto lines = SteppedEngine::ConsoleLinesWith("IntroCamera");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"Tamberlin\" \"Logo\""), std::string::npos) << lines[0];
    RunScript(engine, {}, {{23, 0}, {24, 1}, {47, 1}, {48, 2}, {49, 2}, {79, 2}, {80, -1}}, kTargetX.at("Keldmark"));
}

// Stage 2, seeded: the light grows by 8 starting scales a second and restarts past 3000 wide; the
// logo's glow goes out at a draw below 9 and comes back at one below 2.
TEST(IntroCamera, TheLightGrowsAndTheLogoFlickersBySeededDraws)
{
    SteppedEngine engine("Logos.lvl", P::Level(LogoObjects(kLogoSprite)), MenuFiles());
    ASSERT_TRUE(engine.Started());
    RunScript(engine, {{2, 1}, {4, 1}}, {{5, 2}});
    auto* light = SteppedEngine::Find("LightSource")->GetComponent<TransformComponent>();
    auto* logo = SteppedEngine::Find("Logo")->GetComponent<Renderable>();
    const glm::vec2 start(200.0f, 200.0f);
    glm::vec2 expected(light->GetWorldScale());

    Random::Seed(1234);
    std::vector<int> draws(400);
    for (int& draw : draws)
        draw = Random::Next();
    Random::Seed(1234);
    size_t used = 0;
    bool bloom = logo->IsBloom();
    int restarts = 0, outs = 0, backs = 0;
    // 64 frames a second: the light grows 25 a frame and restarts once in 120 frames.
    const double dt = 1.0 / 64.0;
    for (int frame = 0; frame < 120; ++frame)
    {
        SCOPED_TRACE(frame);
        StepAt(engine, dt);
        const glm::vec2 grown = expected + start * (IntroCamera::kLightGrowth * static_cast<float>(dt));
        restarts += grown.x > 3000.0f;
        expected = grown.x > 3000.0f ? start : grown;
        EXPECT_FLOAT_EQ(light->GetWorldScale().x, expected.x);
        EXPECT_FLOAT_EQ(light->GetWorldScale().y, expected.y);
        const int draw = draws[used++] % 100;
        if (bloom && draw < 9)
            bloom = false, ++outs;
        else if (!bloom && draw < 2)
            bloom = true, ++backs;
        ASSERT_EQ(logo->IsBloom(), bloom);
        EXPECT_STREQ(Renderable::ShaderNameFor(logo->IsBloom(), false),
                     bloom ? Renderable::kBloomShader : Renderable::kBasicShader);
    }
    EXPECT_GE(restarts, 1);
    EXPECT_GE(outs, 1);
    EXPECT_GE(backs, 1);
}

// Under Xvfb: the middle of the window shows the red emblem in stage 0 and the green one after a skip.
TEST(IntroCamera, TheWindowShowsTheStagesLogo)
{
    SteppedEngine::Files files = MenuFiles();
    for (const char* texture : {"keldmark.png", "tamberlin.png"})
    {
        std::string bytes;
        ASSERT_TRUE(FileSystem::ReadFile(std::string(VORLUNE_SOURCE_DIR) + "/data/Textures/" + texture, bytes));
        files.emplace_back(std::string("data/Textures/") + texture, bytes);
    }
    SteppedEngine engine("Logos.lvl", P::Level(LogoObjects(kAllSprites)), files);
    ASSERT_TRUE(engine.Started());
    auto centre = [] {
        unsigned char p[4] = {};
        glReadBuffer(GL_BACK);
        glReadPixels(Window::Instance()->GetWidth() / 2, Window::Instance()->GetHeight() / 2, 1, 1, GL_RGBA,
                     GL_UNSIGNED_BYTE, p);
        return glm::ivec3(p[0], p[1], p[2]);
    };
    StepAt(engine, kDt, 3);
    const glm::ivec3 first = centre();
    EXPECT_GT(first.r, 120) << first.r << " " << first.g << " " << first.b;
    EXPECT_LT(first.g, 80);
    engine.KeyDown(SDL_SCANCODE_SPACE);
    StepAt(engine, kDt, 3);
    const glm::ivec3 second = centre();
    EXPECT_GT(second.g, 100) << second.r << " " << second.g << " " << second.b;
    EXPECT_LT(second.r, 80);
}

// Neither writes or reads a key, and neither inspector ends an edit.
TEST(IntroAndGlow, NoKeysAndQuietInspectors)
{
    IntroCamera intro;
    GlowEffect glow;
    for (IComp* component : std::vector<IComp*>{&intro, &glow})
    {
        SCOPED_TRACE(component->GetName());
        Json j = Json::object();
        component->ToJson(j);
        EXPECT_TRUE(j.empty()) << j.dump();
        component->FromJson({{"name", "Renamed"}, {"enabled", false}, {"mUID", 5}});
        EXPECT_NE(component->GetName(), "Renamed");
        EXPECT_TRUE(component->IsEnabled());
        InspectorFrames frames([component] { return component->Edit(); });
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(frames.Frame());
        std::unique_ptr<IComp> copy(component->CloneComponent());
        EXPECT_EQ(copy->GetType(), component->GetType());
    }
}
