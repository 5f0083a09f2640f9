#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Core/TypeInfo.h"

// Root of every engine object: a uid, a name and an enabled flag that go to and from JSON.
class IBase
{
public:
    static constexpr uint32_t kNoUID = 0xFFFFFFFFu;

    IBase() = default;
    static std::string StaticTypeName() { return "IBase"; }
    static TypeInfo* StaticType() { return RegisterType("IBase", nullptr); }

    virtual TypeInfo* GetType() const { return StaticType(); }
    virtual ~IBase() = default;
    virtual void SetEnabled(bool enabled);
    // Writes "enabled", "mUID" and "name" into j, replacing keys of those names.
    virtual void ToJson(nlohmann::json& j) const;
    // Reads each present key; a value of the wrong JSON type throws the library's type error.
    virtual void FromJson(const nlohmann::json& j);
    // Always a plain IBase with the same three fields, whatever the object's class.
    virtual IBase* Clone() const;

    const std::string& GetName() const { return name; }
    void SetName(const std::string& newName) { name = newName; }
    uint32_t GetUID() const { return mUID; }
    bool IsEnabled() const { return enabled; }

    uint32_t mUID = kNoUID;
    std::string name;
    bool enabled = true;
};
