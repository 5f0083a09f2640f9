/*
 * Builds the level JSON, archetypes and skeleton files for tests of flocks, birds and gas toads,
 * and finds their machines and components once the level runs. The same builders serve the
 * archetypes, which number their uids from 0, and objects placed in a level, which number theirs
 * from the caller's uid. Files gathers the skeletons and archetypes, and the constructor passes
 * them to the enemy rig together with the test's own objects.
 */
#include "Support/FlockGasRig.h"

#include "Core/GameObject.h"
#include "Game/Enemies/FlockComp.h"
#include "Game/Enemies/FlyingEnemyMachine.h"
#include "Game/Enemies/GasEnemyMachine.h"
#include "Game/Enemies/GasTicketer.h"

namespace
{
using json = nlohmann::json;
constexpr const char* kFlyingSkeleton = "./data/Animations/FlyingEnemy/FlyingEnemy.anim";
constexpr const char* kGasSkeleton = "./data/Animations/GasEnemy/GasEnemy.anim";
constexpr int kFlyingGroup = 256, kEnemyHitboxGroup = 128;

// The archetype's name may differ from the object's: the "GasCloud" object becomes the archetype
// "GasCloudHitbox".
json Archetype(json object, const std::string& archetypeName)
{
    object["ArchetypeName"] = archetypeName;
    object["spaceId"] = 0;
    return object;
}

json Brain(uint32_t uid, json machine)
{
    json brain = EnemyRig::Component("BrainComponent", uid);
    // The states are a list of machines; json::array keeps it a list even with this single entry.
    brain["states"] = json::array({machine});
    return brain;
}

// Uses uid to uid + 8: the object, its seven components and the machine. Birds placed in one level
// therefore need uids at least nine apart to stay distinct.
json BirdObject(const std::string& objectName, uint32_t uid, float x, float y)
{
    return EnemyRig::Object(
        objectName, uid,
        {EnemyRig::Transform(uid + 1, x, y, FlockGasRig::kBirdSize, FlockGasRig::kBirdSize),
         // A moving body: contacts between two still ones are never looked for.
         EnemyRig::Body(uid + 2, 1.0f, 0.0f), EnemyRig::Box(uid + 3, kFlyingGroup),
         EnemyRig::Component("SkeletonRenderable", uid + 4, {{"mSpineData", kFlyingSkeleton}}),
         EnemyRig::Component("Health", uid + 5, {{"mHealth", 10.0}, {"can_get_damaged", true}}),
         EnemyRig::Component("Hitbox", uid + 6,
                             {{"Enemy", true}, {"Damage", FlockGasRig::kBirdDamage}, {"Knocback", false}}),
         Brain(uid + 7, {{"name", "FlyingEnemyMachine"}, {"enabled", true}, {"mUID", uid + 8}})},
        {"Enemy"});
}

json ToadArchetype(const json& toadMachine)
{
    json machine = {{"name", "GasEnemyMachine"}, {"enabled", true}, {"mUID", 8}};
    // update replaces keys that exist and adds the others, so the test's values win over these
    // defaults.
    machine.update(toadMachine);
    // The toad's centre is at -80 + 40 / 2 = -60, which puts its lower edge on the floor's top.
    // Unlike the bird it has gravity.
    return Archetype(EnemyRig::Object(
        "GasEnemy", 0,
        {EnemyRig::Transform(1, 0, FlockGasRig::kToadY, FlockGasRig::kToadWidth, FlockGasRig::kToadHeight),
         EnemyRig::Body(2, 1.0f, -1000.0f), EnemyRig::Box(3, EnemyRig::kEnemyGroup),
         EnemyRig::Component("SkeletonRenderable", 4, {{"mSpineData", kGasSkeleton}}),
         EnemyRig::Component("Health", 5, {{"mHealth", 10.0}, {"can_get_damaged", true}}),
         EnemyRig::Component("Hitbox", 6, {{"Enemy", true}, {"Damage", 10.0}, {"Knocback", false}}),
         Brain(7, machine)},
        {"Enemy"}), "GasEnemy");
}

// Uses uid to uid + 4. The box is an ignored one, so gas reports contacts without pushing what it
// touches, and keys can override the component's fields.
json GasObject(const std::string& type, const std::string& objectName, uint32_t uid, float x, float y, float size,
               const json& keys)
{
    json component = EnemyRig::Component(type, uid + 4);
    component.update(keys);
    return EnemyRig::Object(objectName, uid,
                            {EnemyRig::Transform(uid + 1, x, y, size, size), EnemyRig::Body(uid + 2, 0.0f, 0.0f),
                             EnemyRig::Box(uid + 3, kEnemyHitboxGroup, true), component});
}

template <class T>
T* ComponentOf(const std::string& objectName)
{
    // A missing object gives null here, so a test can ask for a name that is not in the level.
    GameObject* object = EnemyRig::Find(objectName);
    return object ? object->GetComponent<T>() : nullptr;
}
} // namespace

json FlockGasRig::Flock(const std::string& objectName, uint32_t uid, float x, float y, const json& keys)
{
    json flock = EnemyRig::Component("FlockComp", uid + 2);
    flock.update(keys);
    return EnemyRig::Object(objectName, uid, {EnemyRig::Transform(uid + 1, x, y, 1, 1), flock});
}

json FlockGasRig::Ticketer(const std::string& objectName, uint32_t uid, float x, float y, const json& keys)
{
    // This entry holds just its type, with no uid unless keys brings one.
    json ticketer = {{"_type", "GasTicketer"}};
    ticketer.update(keys);
    return EnemyRig::Object(objectName, uid, {EnemyRig::Transform(uid + 1, x, y, 1, 1), ticketer});
}

json FlockGasRig::Bird(const std::string& objectName, uint32_t uid, float x, float y)
{
    return BirdObject(objectName, uid, x, y);
}

json FlockGasRig::Gas(const std::string& type, const std::string& objectName, uint32_t uid, float x, float y,
                      const json& keys)
{
    // A placed gas object is 60 units wide and high, while those in the archetypes below are 30.
    return GasObject(type, objectName, uid, x, y, 60.0f, keys);
}

SteppedEngine::Extras FlockGasRig::Files(const json& toadMachine, bool gasPools)
{
    SteppedEngine::Extras extras;
    // Two names with four extensions give eight files, each filled from the fixture of the same
    // name and put in the folder that the skeleton paths point to.
    for (const char* stem : {"FlyingEnemy", "GasEnemy"})
        for (const char* extension : {".json", ".atlas", ".png", ".anim"})
            extras.files.push_back({std::string("data/Animations/") + stem + "/" + stem + extension,
                                    ReadFixture(std::string("spine/") + stem + extension)});
    extras.resources.push_back(kFlyingSkeleton);
    extras.resources.push_back(kGasSkeleton);
    const json archetypes[] = {
        Archetype(BirdObject("FlyingEnemy", 0, 0, 0), "FlyingEnemy"), ToadArchetype(toadMachine),
        Archetype(GasObject("GasCloud", "GasCloud", 0, 0, 0, 30.0f, {{"mDamage", kCloudDamage}, {"mLifeTime", 2.0}}),
                  "GasCloudHitbox"),
        Archetype(GasObject("GasExplosion", "GasExplosion", 0, 0, 0, 30.0f,
                            {{"mDamage", kCloudDamage}, {"mLifeTime", 1.0}, {"mVelocity", 10.0}}),
                  "GasExplosion")};
    // Must stay in the same order as archetypes, since one index reads both. The gas pair comes
    // last so that the loop can stop after two entries when gasPools is false.
    const char* files[] = {"FlyingEnemy", "GasEnemy", "GasCloudHitbox", "GasExplosion"};
    for (size_t i = 0; i < (gasPools ? 4u : 2u); ++i)
    {
        // The file entry uses the path as it is, while the resource list names it with "./" in
        // front, like the skeleton paths.
        const std::string path = std::string("data/Archetypes/") + files[i] + ".archetype";
        extras.files.push_back({path, archetypes[i].dump(4)});
        extras.resources.push_back("./" + path);
    }
    return extras;
}

FlockGasRig::FlockGasRig(const std::vector<json>& objects, const json& toadMachine, const PlayerRig::Edit& edit,
                         bool gasPools)
    : mRig(objects, edit, Files(toadMachine, gasPools))
{
}

FlyingEnemyMachine* FlockGasRig::BirdMachine(const GameObject* bird)
{
    return FlyingEnemyMachine::Of(bird);
}

GasEnemyMachine* FlockGasRig::ToadMachine(const GameObject* toad)
{
    return GasEnemyMachine::Of(toad);
}

FlockComp* FlockGasRig::FlockOf(const std::string& objectName)
{
    return ComponentOf<FlockComp>(objectName);
}

GasTicketer* FlockGasRig::TicketerOf(const std::string& objectName)
{
    return ComponentOf<GasTicketer>(objectName);
}
