#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "Support/InputFrame.h"
#include "Support/SteppedEngine.h"

class CallBars;
class GameObject;
class Health;
class MovementMachine;
class TransformComponent;

// A row of a player script: hold the input for that many frames, then the player is in the state
// and, when given, plays the animation on track 0.
struct ScriptRow
{
    ScriptRow(int rowFrames, InputFrame rowInput, std::string rowState, std::string rowAnimation = "")
        : frames(rowFrames), input(std::move(rowInput)), state(std::move(rowState)), animation(std::move(rowAnimation))
    {
    }

    int frames;
    InputFrame input;
    std::string state;
    std::string animation;
};

// The player fixture level in the stepped engine: "Player" with every component of its machine,
// "Camera" with its camera machine, a "Platform" floor and a ledge, a "Wall", an "Enemy" dummy and
// the "HUD" space with its "CallBars"; the "Hitbox", "DashBar" and "Laser" archetypes, the
// player's skeleton (every "Tavik_..." animation, kAnimationSeconds each) and the game's particle
// files of the player and the checkpoints beside it. The player's cluster holds two emitters, and
// a plain Renderable shows its damage flash.
// Positions: the floor's top is at y = -80, the player (40 x 80) stands on it at (0, -40).
class PlayerRig
{
public:
    using Edit = std::function<void(nlohmann::json& level)>;
    static constexpr const char* kLevelFile = "PlayerRig.lvl";
    static constexpr const char* kSkeleton = "./data/Animations/Tavik/Tavik.anim";
    // Length of every animation of the player's test skeleton.
    static constexpr float kAnimationSeconds = 0.5f;

    // Collision groups of the game's table.
    static constexpr int kDefaultGroup = 1, kPlayerGroup = 2, kPlatformGroup = 8, kWallGroup = 32, kEnemyGroup = 64;

    // edit changes the fixture level before it is written; the archetype files can be left out.
    // archetypes (objects as Archetype makes them) are written beside the level and loaded at start.
    explicit PlayerRig(const Edit& edit = {}, bool withArchetypes = true,
                       const std::vector<nlohmann::json>& archetypes = {});
    // The same with further files and resources (an enemy's skeleton, its debris archetypes).
    PlayerRig(const Edit& edit, const SteppedEngine::Extras& more);
    ~PlayerRig();
    PlayerRig(const PlayerRig&) = delete;
    PlayerRig& operator=(const PlayerRig&) = delete;

    static nlohmann::json Fixture();
    // Pieces of fixture levels in the rig's layout (the level's spaces have ids 1 "Main", 2 "HUD").
    static nlohmann::json Component(const std::string& type, uint32_t uid, nlohmann::json fields = nlohmann::json::object());
    static nlohmann::json Transform(uint32_t uid, float x, float y, float w, float h, float z = 0.0f);
    static nlohmann::json Body(uint32_t uid, float invMass, float gravityY);
    // A box collider the size of its owner.
    static nlohmann::json Box(uint32_t uid, int group);
    static nlohmann::json Object(const std::string& objectName, uint32_t uid, uint32_t spaceId, nlohmann::json components,
                                 nlohmann::json tags = nlohmann::json::array());
    // A static box with a body and a collider (uids uid to uid + 3) in "Main", plus extra components.
    static nlohmann::json StaticBox(const std::string& objectName, uint32_t uid, float x, float y, float w, float h,
                                    int group, const std::string& tag, nlohmann::json extra = nlohmann::json::array());
    static nlohmann::json Archetype(const std::string& objectName, nlohmann::json components,
                                    nlohmann::json tags = nlohmann::json::array());
    // Appends the object to the level's space of that name.
    static void AddObject(nlohmann::json& level, const std::string& spaceName, nlohmann::json object);
    // The object of that name in the level JSON's spaces; null when absent.
    static nlohmann::json* FindObject(nlohmann::json& level, const std::string& objectName);
    static void RemoveObject(nlohmann::json& level, const std::string& objectName);
    // The component of that type on the object's JSON; null when absent.
    static nlohmann::json* FindComponent(nlohmann::json& object, const std::string& type);

    bool Started() const { return mEngine && mEngine->Started(); }
    SteppedEngine& Engine() { return *mEngine; }

    // Frames of the same input at a frame time (1/60 s unless told); in slow motion the frame
    // time is clamped as the frame-rate controller does.
    void Step(int frames = 1, const InputFrame& input = {}, double frameTime = SteppedEngine::kFrameTime);
    // Frames of the input until done answers true, at most maxFrames; the failure names what was
    // waited for.
    testing::AssertionResult StepUntil(const std::function<bool()>& done, int maxFrames, const std::string& what,
                                       const InputFrame& input = {});
    // Each row in turn; a failed expectation names the row.
    void RunScript(const std::vector<ScriptRow>& rows);
    // Seeds the random generator now and for the next engine's start (see SteppedEngine).
    static void SeedRandom(unsigned seed);

    static MovementMachine* Machine();
    static GameObject* Player();
    static std::string StateName();
    // Track 0's animation and its loop flag; "" and false without one.
    static std::string Animation();
    static bool AnimationLoops();
    static glm::vec3 PlayerPosition();
    static Health* PlayerHealth();
    static CallBars* Meter();
    static GameObject* FindInSpace(const std::string& spaceName, const std::string& objectName);
    static std::vector<GameObject*> ObjectsOfArchetype(const std::string& spaceName, const std::string& archetypeName);

private:
    PlayerRig(const Edit& edit, bool withArchetypes, const std::vector<nlohmann::json>& archetypes,
              const SteppedEngine::Extras& more);
    std::unique_ptr<SteppedEngine> mEngine;
};
