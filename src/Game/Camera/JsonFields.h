#pragma once
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

class GameObject;
class Space;
class Timer;

// Reading a component's own keys where a level designer may have typed the wrong thing: a key of
// the wrong type or a short array costs one console line (naming the class and the key) and keeps
// the field as it was. Absent keys are silently kept.
class JsonFields
{
public:
    static void ReadFloat(const nlohmann::json& j, const char* key, float& field, const char* owner);
    static void ReadInt(const nlohmann::json& j, const char* key, int& field, const char* owner);
    static void ReadBool(const nlohmann::json& j, const char* key, bool& field, const char* owner);
    static void ReadString(const nlohmann::json& j, const char* key, std::string& field, const char* owner);
    // [x, y]; extra elements are ignored.
    static void ReadVec2(const nlohmann::json& j, const char* key, glm::vec2& field, const char* owner);
    // {"MaximumTime": seconds}, read by the timer itself once it is an object.
    static void ReadTimer(const nlohmann::json& j, const char* key, Timer& timer, const char* owner);
    // [x, y] written as doubles.
    static void WriteVec2(nlohmann::json& j, const char* key, const glm::vec2& value);
    // [x, y, z]; extra elements are ignored.
    static void ReadVec3(const nlohmann::json& j, const char* key, glm::vec3& field, const char* owner);
    static void WriteVec3(nlohmann::json& j, const char* key, const glm::vec3& value);
    // An object reference {"Name": string, "UID": unsigned}, entered as a pending reference of the
    // space (filled once the level has loaded). Without both, one line and the slot is left alone.
    static void ReadReference(const nlohmann::json& j, const char* key, GameObject** slot, Space* space,
                              const char* owner);
    // Written only for an object.
    static void WriteReference(nlohmann::json& j, const char* key, const GameObject* object);
};
