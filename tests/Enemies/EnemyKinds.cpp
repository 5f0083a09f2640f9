/*
 * Builds the JSON for enemies, blocks, group leaders and player hits, and the level edit and files
 * a rig needs to run them. The small helpers make single components, the public builders assemble
 * them into objects, Place puts these into the level and Files supplies the matching skeletons and
 * archetypes. Component uids are fixed offsets from the object's uid, so objects in one level need
 * bases far enough apart. TicketMember patches the result of Charger by position, which ties the
 * two together.
 */
#include "EnemyKinds.h"

#include "Core/GameObject.h"
#include "Engine/BrainComponent.h"
#include "Support/EnemyRig.h"

namespace EnemyKinds
{
namespace
{
constexpr int kDefaultGroup = 1, kPlatformGroup = 8, kWallGroup = 32, kEnemyGroup = 64, kEnemyHitGroup = 128;

json Part(const std::string& type, uint32_t uid, json fields = json::object())
{
    return EnemyRig::Component(type, uid, std::move(fields));
}

json Where(uint32_t uid, float x, float y, float w, float h)
{
    return EnemyRig::Transform(uid, x, y, w, h);
}

json Body(uint32_t uid, float invMass, float gravityY)
{
    return EnemyRig::Body(uid, invMass, gravityY);
}

json Shape(uint32_t uid, int group, bool ignored = false)
{
    return EnemyRig::Box(uid, group, ignored);
}

// The brain takes two uids, its own and the next one for the machine, so Charger's brain at uid +
// 9 also uses uid + 10. The three keys are written last and win over the same keys in the caller's
// tuning.
json Brain(uint32_t uid, const std::string& machineName, json machine)
{
    machine["name"] = machineName;
    machine["enabled"] = true;
    machine["mUID"] = uid + 1;
    return Part("BrainComponent", uid, {{"states", json::array({machine})}});
}

json Object(const std::string& objectName, uint32_t uid, json components, json tags = json::array())
{
    return EnemyRig::Object(objectName, uid, std::move(components), std::move(tags));
}

// Turns a placed object into an archetype by clearing its own uid and space; the components keep
// theirs.
json Archetype(json object)
{
    object["mUID"] = 0;
    object["spaceId"] = 0;
    object["ArchetypeName"] = object["name"];
    return object;
}

// Folder and file stem of each kind's skeleton under data/Animations.
const std::pair<const char*, const char*> kSkeletons[] = {
    {"ChargerEnemy", "ChargerEnemy"}, {"TurretEnemy", "TurretEnemy"}, {"Basic", "basic"}, {"Decoy", "Decoy"}};

// Folder and stem can differ in case: "Basic" gives ./data/Animations/Basic/basic.anim. A kind
// outside the table gives an empty string.
std::string Anim(const std::string& kind)
{
    for (const auto& [folder, stem] : kSkeletons)
        if (kind == folder)
            return std::string("./data/Animations/") + folder + "/" + stem + ".anim";
    return {};
}
} // namespace

json Charger(const std::string& objectName, uint32_t uid, float x, json machine)
{
    // The order of this list matters: TicketMember changes the skeleton at index 3 and replaces
    // the brain at index 8.
    return Object(objectName, uid,
                  {Where(uid + 1, x, -40, 40, 80), Body(uid + 2, 1.0f, -900.0f), Shape(uid + 3, kEnemyGroup),
                   Part("SkeletonRenderable", uid + 4, {{"mSpineData", Anim("ChargerEnemy")}}),
                   Part("Health", uid + 5, {{"mHealth", 10.0}, {"can_get_damaged", true}}), Part("SoundEmiter", uid + 6),
                   Part("ParticleEmitter", uid + 7), Part("Hitbox", uid + 8, {{"Enemy", true}, {"Damage", 7.0}}),
                   Brain(uid + 9, "ChargerEnemyMachine", machine)},
                  {"Enemy"});
}

// Unlike Charger it gets zero inverse mass, no gravity and no Hitbox, so the caller chooses y and
// uid + 8 stays unused.
json Turret(const std::string& objectName, uint32_t uid, float x, float y, json machine, float width)
{
    return Object(objectName, uid,
                  {Where(uid + 1, x, y, width, 80), Body(uid + 2, 0.0f, 0.0f), Shape(uid + 3, kEnemyGroup),
                   Part("SkeletonRenderable", uid + 4, {{"mSpineData", Anim("TurretEnemy")}}),
                   Part("Health", uid + 5, {{"mHealth", 10.0}, {"can_get_damaged", true}}), Part("SoundEmiter", uid + 6),
                   Part("ParticleEmitter", uid + 7), Brain(uid + 9, "TurretEnemyMachine", machine)},
                  {"Enemy"});
}

json Dummy(uint32_t uid, float x, float deathSpeed, float health)
{
    return Object("Dummy", uid,
                  {Where(uid + 1, x, -40, 40, 80), Body(uid + 2, 1.0f, -900.0f), Shape(uid + 3, kEnemyGroup),
                   Part("SkeletonRenderable", uid + 4, {{"mSpineData", Anim("Decoy")}}),
                   Part("Health", uid + 5, {{"mHealth", health}, {"can_get_damaged", true}}),
                   Part("TutorialDummy", uid + 6, {{"deathSpeed", deathSpeed}})});
}

json Block(const std::string& objectName, uint32_t uid, float x, float y, float w, float h, const std::string& tag)
{
    // Any other tag falls back to the default group.
    const int group = tag == "Wall" ? kWallGroup : tag == "Platform" ? kPlatformGroup : kDefaultGroup;
    return Object(objectName, uid, {Where(uid + 1, x, y, w, h), Body(uid + 2, 0.0f, 0.0f), Shape(uid + 3, group)}, {tag});
}

json Ticketer(const std::string& objectName, uint32_t uid, const std::string& type, json fields)
{
    return Object(objectName, uid, {Where(uid + 1, 0, -40, 10, 10), Part(type, uid + 2, fields)});
}

json PlayerHit(const std::string& objectName, uint32_t uid, float x, float y, float w, json hitbox)
{
    // Written last, so a caller's own "Enemy" value cannot turn this into an enemy hitbox.
    hitbox["Enemy"] = false;
    return Object(objectName, uid,
                  {Where(uid + 1, x, y, w, 20), Body(uid + 2, 1.0f, 0.0f), Shape(uid + 3, kDefaultGroup, true),
                   Part("Hitbox", uid + 4, hitbox)},
                  {"Hitbox"});
}

json TicketMember(const std::string& objectName, uint32_t uid, float x, json machine)
{
    json member = Charger(objectName, uid, x, machine);
    member["components"][3]["mSpineData"] = Anim("Basic");
    member["components"][8] = Brain(uid + 9, "BasicEnemyTicketMachine", machine);
    // uid + 10 is already taken by the machine inside the brain.
    member["components"].push_back(Part("RayCaster", uid + 11, {{"rays", json::array()}}));
    return member;
}

SteppedEngine::Extras Files(json ticketMember, json chargerMember)
{
    SteppedEngine::Extras extras;
    for (const auto& [folder, stem] : kSkeletons)
    {
        for (const char* extension : {".json", ".atlas", ".png", ".anim"})
            extras.gameFiles.push_back(std::string("data/Animations/") + folder + "/" + stem + extension);
        // All four files are listed, but only the .anim is registered as a resource, under the
        // same path that Anim puts in mSpineData.
        extras.resources.push_back(Anim(folder));
    }
    const json member = TicketMember("BasicEnemyTicket", 0, 0, ticketMember);
    const json bullet = Object("Bullet", 0,
                               {Where(1, 0, 0, 10, 10), Body(2, 0.0f, 0.0f), Shape(3, kEnemyHitGroup, true),
                                Part("BulletTimer", 4), Part("Hitbox", 5, {{"Enemy", true}, {"Damage", 1.0}})},
                               {"Enemy"});
    for (const json& object : {Archetype(Charger("ChargerEnemy", 0, 0, chargerMember)), Archetype(member), Archetype(bullet)})
    {
        const std::string path = "data/Archetypes/" + object["name"].get<std::string>() + ".archetype";
        extras.files.push_back({path, object.dump(4)});
        extras.resources.push_back("./" + path);
    }
    return extras;
}

PlayerRig::Edit Place(std::vector<json> objects)
{
    // The objects are captured by copy because the edit runs after Place has returned. Removing
    // "Enemy" first keeps a placed object of that name from being removed too.
    return [objects](json& level) {
        PlayerRig::RemoveObject(level, "Enemy");
        for (const json& object : objects)
            level["spaces"][0]["objects"].push_back(object);
    };
}

StateMachine* MachineOf(GameObject* object, const std::string& machineName)
{
    // A missing object or brain gives null, which the dynamic_cast in Machine passes on.
    auto* brain = object ? object->GetComponent<BrainComponent>() : nullptr;
    return brain ? brain->FindMachine(machineName) : nullptr;
}
} // namespace EnemyKinds
