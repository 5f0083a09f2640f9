#pragma once
#include <map>
#include <span>
#include <string>

#include <nlohmann/json_fwd.hpp>

class Serializable;

// Named properties of a component, by ascending name; owns them. Kept in the component's JSON
// under "Properties". T is int, float, std::string or bool.
class PropertyBag
{
public:
    PropertyBag() = default;
    PropertyBag(const PropertyBag&) = delete;
    PropertyBag& operator=(const PropertyBag&) = delete;
    ~PropertyBag();

    // A new factory-made property under the name, unless the name is taken.
    template <class T>
    void AddProperty(const std::string& propertyName);
    // The value of the named property, for reading and writing; never null. A missing name is
    // reported on the console and created with the kind's default; a property of another kind
    // under the name is reported and replaced.
    template <class T>
    T* GetProperty(const std::string& propertyName);
    // The property of that name and kind, or null; never creates one.
    template <class T>
    T* FindProperty(const std::string& propertyName) const;

    // Appends one element per property to j["Properties"]; an empty bag leaves it null.
    void ToJson(nlohmann::json& j) const;
    // Sets the held properties that j["Properties"] names with their own kind; adds only string
    // ones. Entries of another kind than the one held, or malformed ones, are skipped.
    void FromJson(const nlohmann::json& j);
    void Clear();

    // A float field per name in the open ImGui window; true when an edit has just ended.
    bool EditFloats(std::span<const char* const> propertyNames);

    const std::map<std::string, Serializable*>& GetProperties() const { return mProperties; }

private:
    template <class T>
    void ReadEntry(const std::string& propertyName, const nlohmann::json& data);

    std::map<std::string, Serializable*> mProperties;
};
