/*
 * Plays a small level through the engine's own frames and checks where its moving things end up.
 * SetUp builds the level as JSON, writes it to a temporary data folder, loads it into the scene
 * and starts the game; the test then runs frames of a fixed length, with a key press sent through
 * SDL between them. The spline's playback state is static, shared by the whole process, so it is
 * reset on both sides of the test.
 */
#include <algorithm>
#include <iterator>
#include <string>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Core/Singleton.h"
#include "Engine/InputManager.h"
#include "Engine/LogicSystem.h"
#include "Engine/MainEngine.h"
#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "Graphics/ParticleEmitter.h"
#include "Physics/SplineComp.h"
#include "Platform/JsonFile.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Support/TempDataDir.h"

namespace
{
constexpr double kFrame = 1.0 / 60.0;

nlohmann::json Transform(float x, float y, float z)
{
    return {{"_type", "TransformComponent"},
            {"world_transform", {{"Position", {x, y, z}}, {"Scale", {1.0, 1.0}}, {"Orientation", 0.0}}}};
}

nlohmann::json Object(const char* objectName, nlohmann::json components)
{
    return {{"_type", "GameObject"}, {"name", objectName}, {"components", std::move(components)}};
}

// A level with a camera on a brain, a rail, a moving platform and a burst of sparks, read by the
// level reader and played by the engine's own frames; M is pressed through SDL's event queue.
class PathsInPlayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Fresh singletons: an earlier test of the process may have left some behind.
        DeleteAllSingletons();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
        // Events left in the queue would otherwise reach the first frame as input.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        Factory::Instance()->RegisterAll();
        Settings* settings = Settings::Instance();
        settings->mPaused = settings->mInEditor = settings->mSpacePartitioning = false;
        InputManager* input = InputManager::Instance();
        std::fill(std::begin(input->mKeys), std::end(input->mKeys), false);
        std::fill(std::begin(input->mPrevKeys), std::end(input->mPrevKeys), false);
        SplineComp::sSplinePlaying = false;
        SplineComp::sSplineDistance = 0.0f;

        SplineComp rail;
        // Evenly spaced on a line: the curve's parameter runs with the distance.
        for (const glm::vec2 p : {glm::vec2(-400, 0), glm::vec2(0, 0), glm::vec2(400, 0), glm::vec2(800, 0)})
            rail.AddPoint({p, 0.0f});
        // Distance 0 lies at the second point, x = 0, so a distance along this rail is also the
        // camera's x.
        rail.ComputeLengths();
        nlohmann::json railJson;
        rail.ToJson(railJson);
        railJson["_type"] = "SplineComp";

        // Coordinates are one flat list, three to a point: (0, 0, 0) at time 0 and (60, 30, 5) at
        // time 1, so x grows by one unit a frame at 60 frames a second.
        nlohmann::json path = {{"_type", "Path2D"},
                               {"Total Points: ", 2},
                               {"Points", {{"Point", {0, 0, 0, 60, 30, 5}}, {"time", {0, 1}}}}};
        // A life of 100 far outlasts the 22 frames played, so the live count can be compared with
        // the full number of particles.
        nlohmann::json sparks = {{"_type", "ParticleEmitter"}, {"ActiveSystem", true},
                                 {"NumberOfParticles", 10}, {"LifeTime", 100.0}};
        const nlohmann::json level = {
            {"spaces",
             {{{"name", "Main"},
               {"objects",
                {Object("Camera", {Transform(0, 0, 20), {{"_type", "BrainComponent"}, {"states", {{{"name", "CameraMachine"}}}}}}),
                 Object("Rail", {railJson}), Object("Platform", {Transform(-7, -7, -7), path}),
                 Object("Sparks", {Transform(300, 200, 0), sparks})}}}}}};
        mDir.Write("data/Levels/Rails.lvl", JsonFile::Dump(level));
        ASSERT_TRUE(Scene::Instance()->LoadLevel("./data/Levels/Rails.lvl"));
        mEngine = MainEngine::Instance();
        mEngine->mRunning = true;
        // Keeps the checkpoint folder inside the test's temporary directory.
        mEngine->mCheckpointFolder = mDir.Root() + "/Documents/VorlunesCheckpoints/";
        mEngine->StartGame();
    }
    void TearDown() override
    {
        // The systems are cleared while the scene's objects still exist; the scene goes after
        // them.
        mEngine->ClearSystems();
        Scene::Instance()->Clear();
        SplineComp::sSplinePlaying = false;
        SplineComp::sSplineDistance = 0.0f;
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    // Only queues the event: the key state changes when a later engine frame reads the queue. SDL
    // copies the event, so a local one is enough.
    static void Key(SDL_Scancode key, bool down)
    {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = key;
        SDL_PushEvent(&event);
    }
    // The object must be in the first space and have a transform, which Rail does not.
    static glm::vec3 WorldOf(const char* objectName)
    {
        GameObject* object = Scene::Instance()->GetFirstSpace()->FindObjectByName(objectName);
        return object->GetComponent<TransformComponent>()->GetWorldPosition();
    }

    TempDataDir mDir;
    MainEngine* mEngine = nullptr;
};

TEST_F(PathsInPlayTest, TheCameraRidesTheRailAfterMAndThePlatformFollowsItsPath)
{
    mEngine->RunFrames(2, kFrame);
    EXPECT_EQ(WorldOf("Camera"), glm::vec3(0, 0, 20)) << "no playback before M";
    EXPECT_FALSE(SplineComp::sSplinePlaying);

    Key(SDL_SCANCODE_M, true);
    mEngine->RunFrames(1, kFrame);
    Key(SDL_SCANCODE_M, false);
    EXPECT_TRUE(SplineComp::sSplinePlaying);
    // The frame that saw M already moved the distance on, so 1 + 19 frames at 5 units make 100.
    // Each frame places the camera before adding its step, which leaves the camera at 95. The
    // release queued above does not stop the playback.
    mEngine->RunFrames(19, kFrame);
    EXPECT_FLOAT_EQ(SplineComp::sSplineDistance, 100.0f) << "five units a frame";
    const glm::vec3 camera = WorldOf("Camera");
    EXPECT_NEAR(camera.x, 95.0f, 0.1f) << "95 units along the rail: placed before the last step";
    EXPECT_NEAR(camera.y, 0.0f, 1e-3f);
    // The rail's points have depth 0, yet the camera keeps its own depth.
    EXPECT_EQ(camera.z, 20.0f);

    // 22 frames of the path at 1/60 s: the platform went past halfway (time 1 at 60 frames).
    const glm::vec3 platform = WorldOf("Platform");
    // The tolerance covers a path that has made 21 or 22 updates, x 21 or 22. Depth 0 shows it is
    // still between its points, as the last one has depth 5.
    EXPECT_NEAR(platform.x, 60.0f * 21.0f / 60.0f, 1.5f);
    EXPECT_EQ(platform.z, 0.0f);

    // The render manager steps the emitters in game frames.
    GameObject* sparks = Scene::Instance()->GetFirstSpace()->FindObjectByName("Sparks");
    auto* emitter = sparks->GetComponent<ParticleEmitter>();
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->GetLiveCount(), 10);
    EXPECT_NEAR(emitter->mLiveList[0]->mPosition.x, 300.0f, 2.0f);
}
} // namespace
