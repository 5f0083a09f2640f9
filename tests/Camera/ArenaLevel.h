#pragma once
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "Support/SteppedEngine.h"

class GameObject;
class Health;
class TransformComponent;

// Pieces of the arena and boss-fight levels: the camera with its machine, a plain player with a
// Health (no movement machine), enemies that are only a transform and a Health, and the archetypes
// the arenas make, as files in the temporary data folder.
class ArenaLevel
{
public:
    using Json = nlohmann::json;

    // "Camera": transform, camera component and a brain with the "CameraMachine".
    static Json Camera();
    // "Player", tagged: a weightless body and a 40 x 80 box that reports contacts, a Health.
    static Json Player(const glm::vec2& at, float health = 100.0f);
    // A transform and, unless none is given, a Health of that value.
    static Json Enemy(const std::string& name, uint32_t uid, std::optional<float> health = 10.0f);

    // An archetype file under data/Archetypes/; held ones are listed to load at start.
    static void AddArchetype(SteppedEngine::Extras& extras, const std::string& name, std::vector<Json> components,
                             bool held);
    // "ArenaBlock" (20 x 200, held), and when asked the boss fight's own: "Plattform", "Spike" and
    // "Exclamation" (held), "Rock", "LaserCool", "Basic_Enemy", "Charger_Enemy" and "Turret_Enemy"
    // (read when made). Every one a 10 x 10 box unless said.
    static SteppedEngine::Extras Archetypes(bool withBlock = true, bool withBoss = false);

    static GameObject* Find(const std::string& name) { return SteppedEngine::Find(name); }
    static Health* HealthOf(const GameObject* object);
    static TransformComponent* TransformOf(const GameObject* object);
    static glm::vec3 PositionOf(const GameObject* object);
    static void MoveTo(const std::string& name, const glm::vec3& at);
    // Objects of the first space made from the archetype.
    static std::vector<GameObject*> OfArchetype(const std::string& archetypeName);
};
