#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

class GameObject;
class StateMachine;

// Small level files for the platform, level-change, intro and prop tests, built as JSON: objects
// with their components, in one or more spaces; uids are handed out where none is given.
class PropsLevel
{
public:
    using Json = nlohmann::json;

    static Json Transform(const glm::vec3& position, const glm::vec2& scale);
    // A body that stays where it is put: no mass, no gravity.
    static Json Body();
    // A box in the group; ignored colliders report contacts without pushing.
    static Json Box(int group, bool ignored = false);
    static Json Brain(const std::vector<std::string>& machines);
    static Json Sprite(const std::string& texture = "", bool bloom = false);
    static Json Component(const std::string& type, Json fields = Json::object());
    static Json Object(const std::string& name, std::vector<Json> components, std::vector<std::string> tags = {},
                       uint32_t uid = 0);
    // "Player": tagged, a weightless moving body, a 40 x 80 ignored box in group 2 at the position,
    // a "MovementMachine".
    static Json Player(const glm::vec2& position);
    // A level of the spaces (name, objects) in order; space i gets uid i + 1.
    using Spaces = std::vector<std::pair<std::string, std::vector<Json>>>;
    static std::string LevelOfSpaces(Spaces spaces);
    static std::string Level(std::vector<Json> objects) { return LevelOfSpaces(Spaces{{"Main", std::move(objects)}}); }

    // The game's own collision tables, as files for the stepped engine.
    static std::vector<std::pair<std::string, std::string>> GameCollisionFiles();

    // The player's "MovementMachine" with its current state set to a plain state of that name.
    static StateMachine* SetPlayerState(const std::string& stateName);
    static StateMachine* PlayerMachine();
};
