/*
 * Builds level files from the inside out: fields become a component, components an object, objects
 * a space, and the spaces a level dumped as text. Ids and tags are filled in at the last stage,
 * when the objects are all known. The functions at the end work on other things: the game's
 * collision files on disk, and the player's state machine in the level that is running.
 */
#include "PropsLevel.h"

#include "Core/GameObject.h"
#include "Engine/BrainComponent.h"
#include "Engine/State.h"
#include "Engine/StateMachine.h"
#include "Platform/FileSystem.h"
#include "Support/SteppedEngine.h"

using Json = nlohmann::json;

Json PropsLevel::Transform(const glm::vec3& position, const glm::vec2& scale)
{
    return Component("TransformComponent",
                     {{"world_transform",
                       {{"Orientation", 0.0}, {"Position", {position.x, position.y, position.z}}, {"Scale", {scale.x, scale.y}}}}});
}

Json PropsLevel::Body()
{
    return Component("RigidBody", {{"InvMass", 0.0}, {"gravity", {0.0, 0.0}}});
}

Json PropsLevel::Box(int group, bool ignored)
{
    // A local transform at the origin with scale 1 makes the box the size of its object, so the
    // object's scale alone sets it.
    const Json unit = {{"Orientation", 0.0}, {"Position", {0.0, 0.0, 0.0}}, {"Scale", {1.0, 1.0}}};
    return Component("Collider", {{"Shape", 1}, {"TypeOfObject", group}, {"isignored", ignored}, {"local_transform", unit}});
}

Json PropsLevel::Brain(const std::vector<std::string>& machines)
{
    // Made an array outright, so that an empty list is written as [] and not as null.
    Json states = Json::array();
    for (const std::string& machine : machines)
        states.push_back({{"name", machine}, {"enabled", true}});
    return Component("BrainComponent", {{"states", states}});
}

Json PropsLevel::Sprite(const std::string& texture, bool bloom)
{
    Json fields = {{"Bloom", bloom}};
    // With no texture the key is left out altogether instead of being written as an empty string.
    if (!texture.empty())
        fields["CurrentTex"] = texture;
    return Component("Renderable", fields);
}

// The three keys set here replace any of the same name in the fields, so passing "enabled" as
// false has no effect. The fields must be a JSON object.
Json PropsLevel::Component(const std::string& type, Json fields)
{
    fields["_type"] = type;
    fields["name"] = type;
    fields["enabled"] = true;
    return fields;
}

Json PropsLevel::Object(const std::string& name, std::vector<Json> components, std::vector<std::string> tags,
                        uint32_t uid)
{
    Json object = {{"_type", "GameObject"}, {"name", name},       {"enabled", true},
                   {"deleted", false},      {"ArchetypeName", ""}, {"components", components}};
    if (!tags.empty())
        object["tags"] = tags;
    // A uid of 0 means none was given: the key stays out and LevelOfSpaces assigns one.
    if (uid)
        object["mUID"] = uid;
    return object;
}

Json PropsLevel::Player(const glm::vec2& position)
{
    // Moving, so the collision pass tests it against the props; weightless, so it stays where put.
    Json body = Body();
    body["InvMass"] = 1.0;
    return Object("Player", {Transform({position, 0.0f}, {40.0f, 80.0f}), body, Box(2, true), Brain({"MovementMachine"})},
                  {"Player"});
}

// Takes the spaces by value because it writes space ids and uids into their objects.
std::string PropsLevel::LevelOfSpaces(Spaces spaces)
{
    // Starts well above the space ids, which count from 1. A uid set by hand from 1000 up could
    // meet one handed out here.
    uint32_t next = 1000;
    Json level = {{"name", ""}, {"enabled", true}, {"mUID", 4294967295u}, {"spaces", Json::array()}};
    std::vector<std::string> tags;
    for (size_t i = 0; i < spaces.size(); ++i)
    {
        const uint32_t spaceId = static_cast<uint32_t>(i + 1);
        Json objects = Json::array();
        for (Json& object : spaces[i].second)
        {
            object["spaceId"] = spaceId;
            // An object gets its number before its components: with two components the first
            // object takes 1000, they take 1001 and 1002, and the next object 1003.
            if (!object.contains("mUID"))
                object["mUID"] = next++;
            for (Json& component : object["components"])
                if (!component.contains("mUID"))
                    component["mUID"] = next++;
            // Repeats are kept, so a tag on two objects is listed twice.
            for (const std::string& tag : object.value("tags", std::vector<std::string>{}))
                tags.push_back(tag);
            objects.push_back(object);
        }
        level["spaces"].push_back({{"name", spaces[i].first},
                                   {"mUID", spaceId},
                                   {"Order", i},
                                   {"enabled", true},
                                   {"mSpacePartitioningEnabled", false},
                                   {"objects", objects}});
    }
    level["AllTags"] = tags;
    return level.dump(4);
}

std::vector<std::pair<std::string, std::string>> PropsLevel::GameCollisionFiles()
{
    std::vector<std::pair<std::string, std::string>> files;
    // Keep the groups first; a test replaces that entry by its index.
    for (const char* file : {"data/CollisionGroups.txt", "data/CollisionTable.txt"})
    {
        std::string text;
        FileSystem::ReadFile(std::string(VORLUNE_SOURCE_DIR) + "/" + file, text);
        files.emplace_back(file, text);
    }
    return files;
}

StateMachine* PropsLevel::PlayerMachine()
{
    GameObject* player = SteppedEngine::Find("Player");
    auto* brain = player ? player->GetComponent<BrainComponent>() : nullptr;
    return brain ? brain->FindMachine("MovementMachine") : nullptr;
}

StateMachine* PropsLevel::SetPlayerState(const std::string& stateName)
{
    StateMachine* machine = PlayerMachine();
    if (!machine)
        return nullptr;
    // The state is added just once; a later call with the same name finds it again.
    if (!machine->FindState(stateName))
        machine->AddState(new State(stateName.c_str()));
    // Set directly, without going through a state change. Clearing the next state drops a pending
    // change that would otherwise replace this one.
    machine->mCurrentState = machine->FindState(stateName);
    machine->mNextState = nullptr;
    return machine;
}
