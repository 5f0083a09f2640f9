/*
 * Builds enemy levels as JSON for a PlayerRig, then steps the running game and inspects it by
 * object name. The constructor puts the given objects into the level in place of the stock Enemy
 * and adds the files and resources they need. The builders and PlaceInLevel work on JSON before it
 * is loaded, while Place and the queries work on live objects. A missing object yields null, an
 * empty string or the origin instead of a failure.
 */
#include "Support/EnemyRig.h"

#include "Core/GameObject.h"
#include "Engine/BrainComponent.h"
#include "Engine/TransformComponent.h"
#include "Game/Enemies/BasicEnemyMachine.h"
#include "Physics/RigidBody.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
using json = nlohmann::json;
// Minus a quarter turn, in radians.
constexpr float kDown = -1.5707963f;

// Every debris piece an enemy kind bursts into.
const char* const kDebrisArchetypes[] = {
    "BasicArms",  "BasicBody",    "BasicHead",  "BasicLegs",  "ChargerArms", "ChargerBody", "ChargerHead",
    "ChargerLegs", "FlyingLegs",  "FlyingBody", "FlyingHead", "GasArms",     "GasBody",     "GasLegs",
    "TurretBase", "TurretCenter", "TurretHead", "TurretLeg"};
} // namespace

json EnemyRig::Component(const std::string& type, uint32_t uid, json fields)
{
    return PlayerRig::Component(type, uid, std::move(fields));
}

json EnemyRig::Transform(uint32_t uid, float x, float y, float w, float h, float z)
{
    return PlayerRig::Transform(uid, x, y, w, h, z);
}

json EnemyRig::Body(uint32_t uid, float invMass, float gravityY)
{
    return PlayerRig::Body(uid, invMass, gravityY);
}

json EnemyRig::Box(uint32_t uid, int group, bool ignored)
{
    json box = PlayerRig::Box(uid, group);
    box["isignored"] = ignored;
    return box;
}

json EnemyRig::Object(const std::string& objectName, uint32_t uid, json components, json tags)
{
    return PlayerRig::Object(objectName, uid, 1, std::move(components), std::move(tags));
}

json EnemyRig::DownRay(const std::string& rayName, uint32_t uid, float x, float length)
{
    return {{"name", rayName}, {"enabled", true}, {"mUID", uid}, {"mOrigin", {x, 0.0}}, {"mLength", length},
            {"mOrientation", kDown}, {"DrawInGame", false}};
}

// Takes uid + 1 to uid + 11 and uid + 18 to uid + 20, so two enemies in one level need uids at
// least 21 apart. The centre lies half the height above kFloorTop, which puts the feet on the
// floor.
json EnemyRig::BasicEnemy(const std::string& objectName, uint32_t uid, float x, const json& tuning, bool withSkeleton)
{
    json machine = {{"name", "BasicEnemyMachine"}, {"enabled", true}, {"mUID", uid + 20}};
    // Keys in tuning overwrite those set above.
    machine.update(tuning);
    json brain = Component("BrainComponent", uid + 9);
    brain["states"] = json::array({machine});
    const float halfWidth = kBasicWidth * 0.5f;
    json rays = json::array({DownRay("LeftRay", uid + 18, -halfWidth, kBasicHeight),
                             DownRay("RightRay", uid + 19, halfWidth, kBasicHeight)});
    // Both kinds of drawable take uid + 4, so the choice shifts no other uid.
    json drawable = withSkeleton ? Component("SkeletonRenderable", uid + 4, {{"mSpineData", kBasicSkeleton}})
                                 : Component("Renderable", uid + 4);
    return Object(objectName, uid,
                  {Transform(uid + 1, x, kFloorTop + kBasicHeight * 0.5f, kBasicWidth, kBasicHeight),
                   Body(uid + 2, 1.0f, -1000.0f), Box(uid + 3, kEnemyGroup), drawable,
                   Component("RayCaster", uid + 5, {{"rays", rays}}),
                   Component("Health", uid + 6, {{"mHealth", 10.0}, {"can_get_damaged", true}}),
                   Component("Hitbox", uid + 7, {{"mTemplated", true}, {"mTemplate", 1}}),
                   Component("ShotReceiver", uid + 8), brain, Component("SoundEmiter", uid + 10),
                   Component("ParticleEmitter", uid + 11)},
                  {"Enemy"});
}

// The zero inverse mass makes the body static, and its box is marked as ignored.
json EnemyRig::PlayerHitbox(const std::string& objectName, uint32_t uid, float x, float y, float w, float h,
                            const json& hitbox)
{
    json fields = {{"Enemy", false}};
    // Merged last, so hitbox can override Enemy as well as add fields.
    fields.update(hitbox);
    return Object(objectName, uid,
                  {Transform(uid + 1, x, y, w, h), Body(uid + 2, 0.0f, 0.0f), Box(uid + 3, kDefaultGroup, true),
                   Component("Hitbox", uid + 4, fields)},
                  {"Hitbox"});
}

json EnemyRig::Debris(const std::string& archetypeName)
{
    // A static body: the burst's force stays in its accumulator for a test to read.
    return PlayerRig::Archetype(archetypeName, {Transform(1, 0, 0, 20, 20), Body(2, 0.0f, 0.0f), Component("Renderable", 3)});
}

// Must run before the level is loaded, for example from the constructor's edit. It leaves the z
// element alone, and an unknown name or an object without a transform changes nothing.
void EnemyRig::PlaceInLevel(json& level, const std::string& objectName, const glm::vec2& position)
{
    json* object = PlayerRig::FindObject(level, objectName);
    json* transform = object ? PlayerRig::FindComponent(*object, "TransformComponent") : nullptr;
    if (!transform)
        return;
    json& at = (*transform)["world_transform"]["Position"];
    at[0] = position.x;
    at[1] = position.y;
}

SteppedEngine::Extras EnemyRig::Files()
{
    SteppedEngine::Extras extras;
    for (const char* file : {"basic.json", "basic.atlas", "basic.png", "basic.anim"})
        extras.files.push_back({std::string("data/Animations/Basic/") + file, ReadFixture(std::string("spine/") + file)});
    extras.resources.push_back(kBasicSkeleton);
    for (const char* archetype : kDebrisArchetypes)
    {
        const std::string path = std::string("data/Archetypes/") + archetype + ".archetype";
        extras.files.push_back({path, Debris(archetype).dump(4)});
        // The resource name carries a leading ./ that the file's path does not.
        extras.resources.push_back("./" + path);
    }
    return extras;
}

namespace
{
// Takes first by value so that a temporary can be extended and returned in one expression, as the
// member initialiser below needs.
SteppedEngine::Extras Joined(SteppedEngine::Extras first, const SteppedEngine::Extras& more)
{
    first.Append(more);
    return first;
}
} // namespace

// The stock Enemy goes before the objects are added, so a new one may carry that name, and edit
// comes last so that it sees the whole list. The callback refers to the constructor's parameters
// and must not be called after it returns.
EnemyRig::EnemyRig(const std::vector<json>& objects, const PlayerRig::Edit& edit, const SteppedEngine::Extras& more)
    : mRig(
          [&](json& level) {
              PlayerRig::RemoveObject(level, "Enemy");
              json& main = level["spaces"][0]["objects"];
              for (const json& object : objects)
                  main.push_back(object);
              if (edit)
                  edit(level);
          },
          Joined(Files(), more))
{
}

// Only records the position; the player is moved at the next Step.
void EnemyRig::HoldPlayerAt(const glm::vec2& position)
{
    mHolding = true;
    mHold = position;
}

// Runs the frames one at a time because the hold is renewed before each. The player can still move
// within a frame, so it may be a little off mHold afterwards.
void EnemyRig::Step(int frames, const InputFrame& input)
{
    for (int i = 0; i < frames; ++i)
    {
        if (mHolding)
            if (GameObject* player = PlayerRig::Player())
            {
                Place("Player", mHold);
                // Without this, speed gained in the last frame would carry into the next.
                if (auto* body = player->GetComponent<RigidBody>())
                    body->Velocity = glm::vec2(0.0f);
            }
        mRig.Step(1, input);
    }
}

StateMachine* EnemyRig::MachineOf(const std::string& objectName, const std::string& machineName)
{
    GameObject* object = Find(objectName);
    auto* brain = object ? object->GetComponent<BrainComponent>() : nullptr;
    return brain ? brain->FindMachine(machineName) : nullptr;
}

// Null when the object, its brain or the machine is missing, or when the machine is of another
// type.
BasicEnemyMachine* EnemyRig::Basic(const std::string& objectName)
{
    return dynamic_cast<BasicEnemyMachine*>(MachineOf(objectName, "BasicEnemyMachine"));
}

// An empty string means that no machine was found.
std::string EnemyRig::StateOf(const std::string& objectName, const std::string& machineName)
{
    StateMachine* machine = MachineOf(objectName, machineName);
    return machine ? machine->GetCurrentStateName() : std::string();
}

// The origin also stands for a missing object, so that result does not prove one is there.
glm::vec3 EnemyRig::PositionOf(const std::string& objectName)
{
    GameObject* object = Find(objectName);
    auto* transform = object ? object->GetComponent<TransformComponent>() : nullptr;
    return transform ? transform->GetWorldPosition() : glm::vec3(0.0f);
}

// Keeps the object's own z and leaves its velocity alone, which is why Step clears that itself.
void EnemyRig::Place(const std::string& objectName, const glm::vec2& position)
{
    GameObject* object = Find(objectName);
    auto* transform = object ? object->GetComponent<TransformComponent>() : nullptr;
    if (transform)
        transform->SetWorldPosition({position.x, position.y, transform->GetWorldPosition().z});
}

// Looks in the space named Main and matches by archetype, not by object name.
std::vector<GameObject*> EnemyRig::Spawned(const std::string& archetypeName)
{
    return PlayerRig::ObjectsOfArchetype("Main", archetypeName);
}
