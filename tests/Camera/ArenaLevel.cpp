/*
 * Builds JSON pieces of an arena level and reads the running objects back for the tests. Object
 * makers return JSON for the level text, while the archetypes go into the extras handed to the
 * engine at start, so both must be ready before it runs. The remaining helpers work on live
 * objects: they look up a component or position, or move an object by name, and accept objects
 * that are not there.
 */
#include "ArenaLevel.h"

#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Game/Player/Health.h"
#include "PropsLevel.h"
#include "Space/Scene.h"
#include "Space/Space.h"

using Json = nlohmann::json;
using P = PropsLevel;

Json ArenaLevel::Camera()
{
    return P::Object("Camera", {P::Transform({0, 0, 20}, {1, 1}), P::Component("CameraComponent"), P::Brain({"CameraMachine"})});
}

Json ArenaLevel::Player(const glm::vec2& at, float health)
{
    Json body = P::Body();
    // Set on this copy of the body alone; boxes made from the plain body keep their own value.
    body["InvMass"] = 1.0;
    return P::Object("Player",
                     {P::Transform({at, 0.0f}, {40.0f, 80.0f}), body, P::Box(2, true),
                      P::Component("Health", {{"mHealth", health}})},
                     {"Player"});
}

Json ArenaLevel::Enemy(const std::string& name, uint32_t uid, std::optional<float> health)
{
    std::vector<Json> components = {P::Transform({0, 0, 0}, {10, 10})};
    // Passing std::nullopt leaves the component out altogether, which is different from a Health
    // of 0.
    if (health)
        components.push_back(P::Component("Health", {{"mHealth", *health}}));
    return P::Object(name, components, {}, uid);
}

void ArenaLevel::AddArchetype(SteppedEngine::Extras& extras, const std::string& name, std::vector<Json> components,
                              bool held)
{
    // Components are numbered from 1 in list order, so transform, body and box get 1, 2 and 3. The
    // list is taken by value, so the caller's JSON stays unnumbered.
    uint32_t uid = 1;
    for (Json& component : components)
        component["mUID"] = uid++;
    Json object = P::Object(name, components, {}, 0);
    object["ArchetypeName"] = name;
    object["mUID"] = 0;
    // The file is written in either case; being held only adds its path to the start-up list,
    // there with a leading "./".
    extras.files.push_back({"data/Archetypes/" + name + ".archetype", object.dump(4)});
    if (held)
        extras.resources.push_back("./data/Archetypes/" + name + ".archetype");
}

SteppedEngine::Extras ArenaLevel::Archetypes(bool withBlock, bool withBoss)
{
    SteppedEngine::Extras extras;
    auto box = [](const glm::vec2& scale, bool ignored) {
        return std::vector<Json>{P::Transform({0, 0, 0}, scale), P::Body(), P::Box(1, ignored)};
    };
    if (withBlock)
        AddArchetype(extras, "ArenaBlock", box({20, 200}, false), true);
    // Without the boss the result holds ArenaBlock at most, and nothing when both flags are false.
    if (!withBoss)
        return extras;
    AddArchetype(extras, "Plattform", box({100, 20}, false), true);
    AddArchetype(extras, "Spike", box({40, 30}, true), true);
    AddArchetype(extras, "Exclamation", {P::Transform({0, 0, 0}, {10, 10})}, true);
    AddArchetype(extras, "Rock", {P::Transform({0, 0, 0}, {10, 10}), P::Body()}, false);
    AddArchetype(extras, "LaserCool", box({10, 10}, false), false);
    for (const char* enemy : {"Basic_Enemy", "Charger_Enemy"})
        AddArchetype(extras, enemy, {P::Transform({0, 0, 0}, {10, 10}), P::Component("Health", {{"mHealth", 10.0}})},
                     false);
    AddArchetype(extras, "Turret_Enemy",
                 {P::Transform({0, 0, 0}, {10, 10}), P::Component("Health", {{"mHealth", 10.0}}),
                  P::Brain({"TurretEnemyMachine"})},
                 false);
    return extras;
}

Health* ArenaLevel::HealthOf(const GameObject* object)
{
    // Null is let through so that the result of Find can be passed straight in.
    return object ? object->GetComponent<Health>() : nullptr;
}

TransformComponent* ArenaLevel::TransformOf(const GameObject* object)
{
    return object ? object->GetComponent<TransformComponent>() : nullptr;
}

glm::vec3 ArenaLevel::PositionOf(const GameObject* object)
{
    const TransformComponent* transform = TransformOf(object);
    // A far-off position stands for "no object", so a comparison with a real place fails instead
    // of crashing.
    return transform ? transform->GetWorldPosition() : glm::vec3(-12345.0f);
}

void ArenaLevel::MoveTo(const std::string& name, const glm::vec3& at)
{
    // A name that is not found moves nothing and reports nothing.
    if (TransformComponent* transform = TransformOf(Find(name)))
        transform->SetWorldPosition(at);
}

std::vector<GameObject*> ArenaLevel::OfArchetype(const std::string& archetypeName)
{
    Space* space = Scene::Instance()->GetFirstSpace();
    return space ? space->FindObjectsByArchetype(archetypeName.c_str()) : std::vector<GameObject*>{};
}
