/*
 * Builds a small level as JSON, starts the stepped engine on it and gives tests ways to drive and
 * inspect the player. Free helpers make the components, objects and archetypes, and the class's
 * static members forward to them so that tests can build matching pieces. Fixture assembles the
 * level, the caller's edit changes it, and the private constructor hands it to SteppedEngine with
 * the files it needs. From then on data comes from the live scene: the stepping methods hold input
 * and run frames, and the lookups search the scene anew on each call. JSON edits therefore belong
 * in the edit callback, before the engine starts.
 */
#include "Support/PlayerRig.h"


#include <gtest/gtest.h>

#include "Core/GameObject.h"
#include "Engine/BrainComponent.h"
#include "Engine/TransformComponent.h"
#include "Game/Player/CallBars.h"
#include "Game/Player/Health.h"
#include "Game/Player/MovementMachine.h"
#include "Graphics/SkeletonRenderable.h"
#include "Platform/Spine/AnimationState.h"
#include "Platform/Spine/TrackEntry.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
using json = nlohmann::json;

// The four common keys are written over the caller's fields, so a "name" or "enabled" passed in
// fields is replaced. The fields come by value, which leaves the caller's JSON as it was.
json Component(const std::string& type, uint32_t uid, json fields = json::object())
{
    fields["_type"] = type;
    fields["name"] = type;
    fields["enabled"] = true;
    fields["mUID"] = uid;
    return fields;
}

// The position is the centre of the box, not a corner: a floor at y -100 with height 40 has its
// top at -100 + 20 = -80.
json Transform(uint32_t uid, float x, float y, float w, float h, float z = 0.0f)
{
    return Component("TransformComponent", uid,
                     {{"world_transform", {{"Position", {x, y, z}}, {"Scale", {w, h}}, {"Orientation", 0.0}}}});
}

// Takes the inverse of the mass, so 0 stands for a body that forces cannot move; the static boxes
// pass 0 and the player 1.
json Body(uint32_t uid, float invMass, float gravityY)
{
    return Component("RigidBody", uid, {{"InvMass", invMass}, {"gravity", {0.0, gravityY}}, {"Velocity", {0.0, 0.0}}});
}

// A box collider the size of its owner, in the collision group of that id.
json Box(uint32_t uid, int group)
{
    return Component("Collider", uid,
                     {{"Shape", 1},
                      {"TypeOfObject", group},
                      {"local_transform", {{"Position", {0.0, 0.0, 0.0}}, {"Scale", {1.0, 1.0}}, {"Orientation", 0.0}}}});
}

// The space id must equal the "mUID" of the space the object is listed in. "ArchetypeName" stays
// empty here, and Archetype fills it in afterwards.
json Object(const std::string& objectName, uint32_t uid, uint32_t spaceId, json components, json tags = json::array())
{
    return {{"_type", "GameObject"},   {"name", objectName},  {"enabled", true},       {"mUID", uid},
            {"spaceId", spaceId},      {"ArchetypeName", ""}, {"deleted", false},      {"tags", tags},
            {"components", components}};
}

json RayEntry(const std::string& rayName, uint32_t uid, float x, float orientation)
{
    return {{"name", rayName}, {"enabled", true}, {"mUID", uid}, {"mOrigin", {x, 0.0}}, {"mLength", 100.0},
            {"mOrientation", orientation}, {"DrawInGame", false}};
}

// The particle files the player's states and the checkpoints load.
constexpr const char* kEffects[] = {"DustPart",  "DashPart",  "DamagePart2", "CallWrong",   "CallLoad",
                                    "CallEnd",   "GroundSlam", "BlasterPart", "Checkpoint_good"};

// Angles are in radians, counter-clockwise from +x: -pi/2 gives the direction (0, -1) and pi gives
// (-1, 0). The ray to the right uses 0.
constexpr float kDown = -1.5707963f;
constexpr float kLeft = 3.1415927f;

constexpr int kDefaultGroup = PlayerRig::kDefaultGroup, kPlayerGroup = PlayerRig::kPlayerGroup,
              kPlatformGroup = PlayerRig::kPlatformGroup, kWallGroup = PlayerRig::kWallGroup,
              kEnemyGroup = PlayerRig::kEnemyGroup;

// The dust and the dash burst: the two emitters the player's cluster is sure to hold.
json Clusters()
{
    return {{"Total emitters: ", 2}, {"Emitter_0", json::object()}, {"Emitter_1", json::object()}};
}

// Component ids run from 101 to 111, the rays use 151 to 155 and the machine 160, so an object
// added by a test needs ids outside these. The machine's name must stay "MovementMachine", because
// Machine() looks it up by that text.
json PlayerObject()
{
    // With the player at x 0 and 40 wide, the outer downward rays at -15 and 15 start inside its
    // box, whose sides are at -20 and 20.
    json rays = json::array({RayEntry("Down", 151, 0, kDown), RayEntry("Down2", 152, -15, kDown),
                             RayEntry("Down3", 153, 15, kDown), RayEntry("Left", 154, 0, kLeft),
                             RayEntry("Right", 155, 0, 0.0f)});
    json brain = Component("BrainComponent", 106);
    brain["states"] = json::array({{{"name", "MovementMachine"}, {"enabled", true}, {"mUID", 160}}});
    // Health is written by hand rather than through Component, so it carries no name, enabled flag
    // or id.
    json health = {{"_type", "Health"}, {"mHealth", 100.0}, {"can_get_damaged", true}};
    return Object("Player", 100, 1,
                  {Transform(101, 0, -40, 40, 80), Body(102, 1.0f, -900.0f), Box(103, kPlayerGroup),
                   Component("RayCaster", 104, {{"rays", rays}}), Component("SkeletonRenderable", 105, {{"mSpineData", PlayerRig::kSkeleton}}), brain, health,
                   Component("ParticleEmitter", 107), Component("ParticleClustersOwner", 108, Clusters()),
                   Component("SoundEmiter", 109), Component("DmgParticleComponent", 110), Component("Renderable", 111)},
                  {"Player"});
}

json CameraObject()
{
    json brain = Component("BrainComponent", 204);
    brain["states"] = json::array({{{"name", "CameraMachine"}, {"enabled", true}, {"mUID", 205}}});
    return Object("Camera", 200, 1,
                  {Transform(201, 0, 0, 1, 1, 20), Component("CameraComponent", 202,
                                                             {{"Camera", {{"ViewRectangle", {1280.0, 720.0}}}}}),
                   brain});
}

// Uses four ids in a row, so bases must lie at least four apart: "Platform" takes 300 to 303 and
// "Ledge" starts at 310. Extra components bring their own fields and get no id here.
json StaticBox(const std::string& objectName, uint32_t uid, float x, float y, float w, float h, int group,
               const std::string& tag, json extra = json::array())
{
    json components = {Transform(uid + 1, x, y, w, h), Body(uid + 2, 0.0f, 0.0f), Box(uid + 3, group)};
    for (json& component : extra)
        components.push_back(component);
    return Object(objectName, uid, 1, components, {tag});
}

// The space id 2 appears both in the space and in its object and must stay the same in both.
// Meter() depends on the names "HUD" and "CallBars".
json HudSpace()
{
    json bar = Object("CallBars", 600, 2,
                      {Transform(601, -500, 300, 250, 20), Component("Renderable", 602), Component("CallBars", 603)});
    return {{"name", "HUD"}, {"mUID", 2}, {"enabled", true}, {"Order", 1}, {"objects", {bar}}};
}

// An archetype belongs to no level space, so its object and space ids are 0. Its own name also
// becomes the archetype name, the key that ObjectsOfArchetype searches by.
json Archetype(const std::string& objectName, json components, json tags = json::array())
{
    json object = Object(objectName, 0, 0, components, tags);
    object["ArchetypeName"] = objectName;
    return object;
}

// Each archetype's file name comes from its object name, so "Hitbox" is written to
// data/Archetypes/Hitbox.archetype. Renaming the object moves the file, and the resource path
// below must follow.
SteppedEngine::Extras ArchetypeFiles()
{
    SteppedEngine::Extras extras;
    const json hitbox = Archetype("Hitbox",
                                  {Transform(1, 0, 0, 50, 15), Body(2, 0.0f, 0.0f), Box(3, kDefaultGroup),
                                   {{"_type", "Hitbox"}, {"Damage", 0.0}, {"Enemy", false}}},
                                  {"Hitbox"});
    const json dashBar = Archetype("DashBar", {Transform(1, 0, 0, 59, 12), Component("Renderable", 2)});
    const json laser = Archetype("Laser", {Transform(1, 0, 0, 10, 10), Component("Laser", 2)});
    for (const json* archetype : {&hitbox, &dashBar, &laser})
    {
        const std::string path = "data/Archetypes/" + (*archetype)["name"].get<std::string>() + ".archetype";
        extras.files.push_back({path, archetype->dump(4)});
    }
    // Only the attack hitbox must be held at start: the bars and the laser are read when made.
    extras.resources.push_back("./data/Archetypes/Hitbox.archetype");
    return extras;
}

// Looks the player up again on each call instead of keeping a pointer, since the object may be
// gone after a later frame. Null when there is no player or it has no skeleton.
SkeletonRenderable* PlayerSkeleton()
{
    GameObject* player = SteppedEngine::Find("Player");
    return player ? player->GetComponent<SkeletonRenderable>() : nullptr;
}
} // namespace

// The ledge spans x 200 to 400 with its top at y 70, the wall's right face is at x -580, and the
// enemy stands on the floor with its left side at x 380. Tests that walk or jump depend on these
// distances, so moving a box changes how many frames they need.
json PlayerRig::Fixture()
{
    json main = {{"name", "Main"},
                 {"mUID", 1},
                 {"enabled", true},
                 {"Order", 0},
                 {"objects",
                  {CameraObject(), PlayerObject(),
                   StaticBox("Platform", 300, 0, -100, 2000, 40, kPlatformGroup, "Platform"),
                   StaticBox("Ledge", 310, 300, 60, 200, 20, kPlatformGroup, "Platform"),
                   StaticBox("Wall", 320, -600, 100, 40, 400, kWallGroup, "Wall"),
                   StaticBox("Enemy", 330, 400, -40, 40, 80, kEnemyGroup, "Enemy",
                             json::array({{{"_type", "Hitbox"}, {"mTemplated", true}, {"mTemplate", 1}}}))}}};
    return {{"name", ""}, {"enabled", true}, {"mUID", 4294967295u}, {"spaces", {main, HudSpace()}}};
}

json PlayerRig::Component(const std::string& type, uint32_t uid, json fields)
{
    // The leading :: reaches the free helper of the same name. Without it the call would find this
    // static member again and recurse without end; the same holds for the forwarders below.
    return ::Component(type, uid, std::move(fields));
}

json PlayerRig::Transform(uint32_t uid, float x, float y, float w, float h, float z)
{
    return ::Transform(uid, x, y, w, h, z);
}

json PlayerRig::Body(uint32_t uid, float invMass, float gravityY)
{
    return ::Body(uid, invMass, gravityY);
}

json PlayerRig::Box(uint32_t uid, int group)
{
    return ::Box(uid, group);
}

json PlayerRig::Object(const std::string& objectName, uint32_t uid, uint32_t spaceId, json components, json tags)
{
    return ::Object(objectName, uid, spaceId, std::move(components), std::move(tags));
}

json PlayerRig::StaticBox(const std::string& objectName, uint32_t uid, float x, float y, float w, float h, int group,
                          const std::string& tag, json extra)
{
    return ::StaticBox(objectName, uid, x, y, w, h, group, tag, std::move(extra));
}

json PlayerRig::Archetype(const std::string& objectName, json components, json tags)
{
    return ::Archetype(objectName, std::move(components), std::move(tags));
}

void PlayerRig::AddObject(json& level, const std::string& spaceName, json object)
{
    for (json& space : level["spaces"])
        if (space["name"] == spaceName)
        {
            // The target space's id replaces the one the object was built with: a StaticBox made
            // with space id 1 gets 2 when it is added to "HUD".
            object["spaceId"] = space["mUID"];
            space["objects"].push_back(std::move(object));
            // The object has been moved from, so the loop must stop here. When no space has the
            // name, the level stays unchanged.
            return;
        }
}

// Answers the first match, going through the spaces in order. The pointer leads into the level's
// own array, so adding or removing objects in that space can leave it dangling; find the object
// again after such a change.
json* PlayerRig::FindObject(json& level, const std::string& objectName)
{
    for (json& space : level["spaces"])
        for (json& object : space["objects"])
            if (object["name"] == objectName)
                return &object;
    return nullptr;
}

void PlayerRig::RemoveObject(json& level, const std::string& objectName)
{
    for (json& space : level["spaces"])
    {
        json& objects = space["objects"];
        for (auto it = objects.begin(); it != objects.end(); ++it)
            if ((*it)["name"] == objectName)
            {
                // Erasing invalidates the iterator, so the method returns at once. One call
                // removes one object, even when several share the name.
                objects.erase(it);
                return;
            }
    }
}

// The result points into the object's component array, so writing through it edits the level in
// place. It is valid until that array grows or shrinks.
json* PlayerRig::FindComponent(json& object, const std::string& type)
{
    for (json& component : object["components"])
        if (component["_type"] == type)
            return &component;
    return nullptr;
}

PlayerRig::PlayerRig(const Edit& edit, bool withArchetypes, const std::vector<json>& archetypes)
    : PlayerRig(edit, withArchetypes, archetypes, SteppedEngine::Extras{})
{
}

PlayerRig::PlayerRig(const Edit& edit, const SteppedEngine::Extras& more) : PlayerRig(edit, true, {}, more) {}

// Both public constructors end here. The edit runs before the level is turned into text, so it
// sees the whole fixture and its changes reach the engine. An empty edit is skipped, as calling an
// empty std::function would throw.
PlayerRig::PlayerRig(const Edit& edit, bool withArchetypes, const std::vector<json>& archetypes,
                     const SteppedEngine::Extras& more)
{
    json level = Fixture();
    if (edit)
        edit(level);
    // Leaving the archetypes out drops just the built-in three; those passed by the caller are
    // still added below.
    SteppedEngine::Extras extras = withArchetypes ? ArchetypeFiles() : SteppedEngine::Extras{};
    for (const json& archetype : archetypes)
    {
        const std::string path = "data/Archetypes/" + archetype["name"].get<std::string>() + ".archetype";
        extras.files.push_back({path, archetype.dump(4)});
        // The caller's archetypes are also listed as resources, with "./" before the path, while
        // the built-in "DashBar" and "Laser" are written as files without being listed.
        extras.resources.push_back("./" + path);
    }
    extras.Append(more);
    // The player's skeleton (tools/spinegen), under the player's own file name.
    for (const char* file : {"tavik.json", "tavik.atlas", "tavik.png"})
        extras.files.push_back({std::string("data/Animations/Tavik/") + file, ReadFixture(std::string("spine/") + file)});
    // The fixture's lower-case name becomes "Tavik.anim" because kSkeleton, listed next, spells it
    // so, and a case-sensitive file system would not find it otherwise.
    extras.files.push_back({"data/Animations/Tavik/Tavik.anim", ReadFixture("spine/tavik.anim")});
    extras.resources.push_back(kSkeleton);
    extras.gameFiles.insert(extras.gameFiles.end(), {"data/CollisionGroups.txt", "data/CollisionTable.txt"});
    for (const char* effect : kEffects)
        extras.gameFiles.push_back(std::string("data/Particles/") + effect + ".json");
    mEngine = std::make_unique<SteppedEngine>(kLevelFile, level.dump(4), extras);
    // A failed start leaves the engine object in place, so tests must check Started() before they
    // step. Returning here avoids a second failure from the pad.
    if (!mEngine->Started())
        return;
    // The input manager opens the controller when it hears of it, in the next frame's input.
    EXPECT_TRUE(mEngine->PlugPad());
}

PlayerRig::~PlayerRig() = default;

void PlayerRig::SeedRandom(unsigned seed)
{
    SteppedEngine::SeedRandom(seed);
}

testing::AssertionResult PlayerRig::StepUntil(const std::function<bool()>& done, int maxFrames, const std::string& what,
                                             const InputFrame& input)
{
    // The input is set before each frame so that the frame already sees it. Both references are
    // used while this call runs, so a temporary input is fine.
    return Wait::StepUntil(done, maxFrames, what, [this, &input] {
        mEngine->Hold(input);
        SteppedEngine::RunFrame(SteppedEngine::kFrameTime);
    });
}

// At the default 1/60 s, 30 frames make 0.5 s, the length of one test animation. A count of 0 runs
// nothing.
void PlayerRig::Step(int frames, const InputFrame& input, double frameTime)
{
    for (int i = 0; i < frames; ++i)
    {
        mEngine->Hold(input);
        SteppedEngine::RunFrame(frameTime);
    }
}

// The state is checked after a row's last frame, so states passed through in between go unseen. A
// row of 0 frames checks the present state. Failed expectations do not stop the script, and rows
// are counted from 0.
void PlayerRig::RunScript(const std::vector<ScriptRow>& rows)
{
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const ScriptRow& row = rows[i];
        Step(row.frames, row.input);
        EXPECT_EQ(StateName(), row.state) << "script row " << i;
        if (!row.animation.empty())
        {
            EXPECT_EQ(Animation(), row.animation) << "script row " << i;
        }
    }
}

GameObject* PlayerRig::Player()
{
    return SteppedEngine::Find("Player");
}

// Null when the player, its brain or the machine is missing, and also when the machine of that
// name is of another type, which the dynamic_cast catches.
MovementMachine* PlayerRig::Machine()
{
    GameObject* player = Player();
    auto* brain = player ? player->GetComponent<BrainComponent>() : nullptr;
    return brain ? dynamic_cast<MovementMachine*>(brain->FindMachine("MovementMachine")) : nullptr;
}

// An empty name stands for a missing machine, so a comparison in a test fails with a message
// instead of crashing.
std::string PlayerRig::StateName()
{
    MovementMachine* machine = Machine();
    return machine ? machine->GetCurrentStateName() : std::string();
}

std::string PlayerRig::Animation()
{
    SkeletonRenderable* skeleton = PlayerSkeleton();
    return skeleton ? skeleton->GetCurrentAnimationName() : std::string();
}

bool PlayerRig::AnimationLoops()
{
    SkeletonRenderable* skeleton = PlayerSkeleton();
    // Track 0 has no entry while nothing plays on it, so the entry is tested as well as the
    // animation state.
    spine::TrackEntry* entry = skeleton && skeleton->mAnimationState ? skeleton->mAnimationState->getCurrent(0) : nullptr;
    return entry && entry->getLoop();
}

// The zero vector stands for a missing player but is also a possible position; check Player()
// where the difference matters.
glm::vec3 PlayerRig::PlayerPosition()
{
    GameObject* player = Player();
    auto* transform = player ? player->GetComponent<TransformComponent>() : nullptr;
    return transform ? transform->GetWorldPosition() : glm::vec3(0.0f);
}

Health* PlayerRig::PlayerHealth()
{
    GameObject* player = Player();
    return player ? player->GetComponent<Health>() : nullptr;
}

// Searches the running scene in one named space, unlike FindObject, which searches the level's
// JSON.
GameObject* PlayerRig::FindInSpace(const std::string& spaceName, const std::string& objectName)
{
    Space* space = Scene::Instance()->FindSpace(spaceName);
    return space ? space->FindObjectByName(objectName) : nullptr;
}

CallBars* PlayerRig::Meter()
{
    GameObject* bars = FindInSpace("HUD", "CallBars");
    return bars ? bars->GetComponent<CallBars>() : nullptr;
}

// An unknown space gives an empty list, the same answer as a space without such objects.
std::vector<GameObject*> PlayerRig::ObjectsOfArchetype(const std::string& spaceName, const std::string& archetypeName)
{
    Space* space = Scene::Instance()->FindSpace(spaceName);
    return space ? space->FindObjectsByArchetype(archetypeName.c_str()) : std::vector<GameObject*>{};
}
