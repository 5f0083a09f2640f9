/*
 * Reads typed values out of JSON into fields that already hold their defaults, and writes vectors
 * and object references back in the shape the readers accept. The readers share one path: Find
 * looks the key up, a null result ends the call silently, a type mismatch goes to Report, and only
 * a value that passed its check reaches the field. References differ in that the slot is not
 * filled here but registered with the space.
 */
#include "Game/Camera/JsonFields.h"

#include <nlohmann/json.hpp>

#include "Core/GameObject.h"
#include "Engine/Console.h"
#include "Engine/Timer.h"
#include "Space/Space.h"

namespace
{
// Gives null both for an absent key and for a parent that is not an object, so callers can pass
// any JSON value. The pointer refers into j and is valid only while j is unchanged.
const nlohmann::json* Find(const nlohmann::json& j, const char* key)
{
    if (!j.is_object())
        return nullptr;
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

// Returns void, which lets the readers report and leave in one return statement.
void Report(const char* owner, const char* key, const char* expected)
{
    Console::Instance()->Print("%s: \"%s\" is not %s; the default is kept.\n", owner, key, expected);
}
} // namespace

void JsonFields::ReadFloat(const nlohmann::json& j, const char* key, float& field, const char* owner)
{
    const nlohmann::json* value = Find(j, key);
    if (!value)
        return;
    // Integers pass as well, so a typed 3 is accepted for a float field.
    if (!value->is_number())
        return Report(owner, key, "a number");
    field = value->get<float>();
}

void JsonFields::ReadInt(const nlohmann::json& j, const char* key, int& field, const char* owner)
{
    const nlohmann::json* value = Find(j, key);
    if (!value)
        return;
    // Stricter than ReadFloat: 2.0 is stored as a floating-point number and is refused.
    if (!value->is_number_integer())
        return Report(owner, key, "an integer");
    field = value->get<int>();
}

void JsonFields::ReadBool(const nlohmann::json& j, const char* key, bool& field, const char* owner)
{
    const nlohmann::json* value = Find(j, key);
    if (!value)
        return;
    if (!value->is_boolean())
        return Report(owner, key, "a boolean");
    field = value->get<bool>();
}

void JsonFields::ReadString(const nlohmann::json& j, const char* key, std::string& field, const char* owner)
{
    const nlohmann::json* value = Find(j, key);
    if (!value)
        return;
    if (!value->is_string())
        return Report(owner, key, "a string");
    field = value->get<std::string>();
}

void JsonFields::ReadVec2(const nlohmann::json& j, const char* key, glm::vec2& field, const char* owner)
{
    const nlohmann::json* value = Find(j, key);
    if (!value)
        return;
    // The size test must precede the indexing, because reading past the end of a const JSON array
    // is undefined. The field is assigned only once both elements have passed, so it is never half
    // updated.
    if (!value->is_array() || value->size() < 2 || !(*value)[0].is_number() || !(*value)[1].is_number())
        return Report(owner, key, "an array of two numbers");
    field = {(*value)[0].get<float>(), (*value)[1].get<float>()};
}

void JsonFields::ReadTimer(const nlohmann::json& j, const char* key, Timer& timer, const char* owner)
{
    const nlohmann::json* value = Find(j, key);
    if (!value)
        return;
    // Only the outer type is checked here; what the object contains is left to the timer.
    if (!value->is_object())
        return Report(owner, key, "an object");
    timer.FromJson(*value);
}

void JsonFields::WriteVec2(nlohmann::json& j, const char* key, const glm::vec2& value)
{
    // The two doubles in braces become a JSON array, which is the form ReadVec2 expects.
    j[key] = {static_cast<double>(value.x), static_cast<double>(value.y)};
}

void JsonFields::ReadVec3(const nlohmann::json& j, const char* key, glm::vec3& field, const char* owner)
{
    const nlohmann::json* value = Find(j, key);
    if (!value)
        return;
    if (!value->is_array() || value->size() < 3 || !(*value)[0].is_number() || !(*value)[1].is_number() ||
        !(*value)[2].is_number())
        return Report(owner, key, "an array of three numbers");
    field = {(*value)[0].get<float>(), (*value)[1].get<float>(), (*value)[2].get<float>()};
}

void JsonFields::WriteVec3(nlohmann::json& j, const char* key, const glm::vec3& value)
{
    j[key] = {static_cast<double>(value.x), static_cast<double>(value.y), static_cast<double>(value.z)};
}

void JsonFields::ReadReference(const nlohmann::json& j, const char* key, GameObject** slot, Space* space,
                               const char* owner)
{
    const nlohmann::json* value = Find(j, key);
    if (!value)
        return;
    // Find copes with a value that is not an object, so a plain number or string under the key
    // ends in the message below.
    const nlohmann::json* uid = Find(*value, "UID");
    const nlohmann::json* objectName = Find(*value, "Name");
    // The library keeps signed and unsigned integers apart; a non-negative signed one is accepted
    // too, while -1 is refused.
    const bool validUid = uid && (uid->is_number_unsigned() || (uid->is_number_integer() && uid->get<int64_t>() >= 0));
    if (!validUid || !objectName || !objectName->is_string())
    {
        Console::Instance()->Print("%s: \"%s\" needs a \"UID\" and a \"Name\"; not linked.\n", owner, key);
        return;
    }
    // The space receives the slot's address, so the slot must stay in place until the reference is
    // resolved. Without a space nothing is registered and the slot keeps its value.
    if (space)
        space->AddPendingReference(slot, uid->get<uint32_t>(), objectName->get<std::string>());
}

void JsonFields::WriteReference(nlohmann::json& j, const char* key, const GameObject* object)
{
    if (object)
        j[key] = {{"UID", static_cast<uint64_t>(object->GetUID())}, {"Name", object->GetName()}};
}
