#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Core/RegistryNames.h"
#include "Core/Serializable.h"

// Kind codes of the property records ("Type").
namespace PropertyKind
{
inline constexpr int kInt = 0;
inline constexpr int kFloat = 1;
inline constexpr int kString = 2;
inline constexpr int kBool = 3;
} // namespace PropertyKind

template <class T>
struct PropertyTraits;
template <>
struct PropertyTraits<int>
{
    static constexpr int kKind = PropertyKind::kInt;
    static constexpr const char* kRegistryName = "Property<int>";
};
template <>
struct PropertyTraits<float>
{
    static constexpr int kKind = PropertyKind::kFloat;
    static constexpr const char* kRegistryName = "Property<float>";
};
template <>
struct PropertyTraits<std::string>
{
    static constexpr int kKind = PropertyKind::kString;
    static constexpr const char* kRegistryName = RegistryNames::kStringProperty;
};
template <>
struct PropertyTraits<bool>
{
    static constexpr int kKind = PropertyKind::kBool;
    static constexpr const char* kRegistryName = "Property<bool>";
};

// The record writers: "Data" (the bare value) and "Type" (its kind code) into j.
void WritePropertyRecord(nlohmann::json& j, int value);
void WritePropertyRecord(nlohmann::json& j, float value);
void WritePropertyRecord(nlohmann::json& j, const std::string& value);
void WritePropertyRecord(nlohmann::json& j, bool value);

// One named value of a property bag; the bag's key is its name, so its own name stays empty.
template <class T>
class Property : public Serializable
{
public:
    static std::string StaticTypeName() { return PropertyTraits<T>::kRegistryName; }
    static TypeInfo* StaticType() { return RegisterType(StaticTypeName(), "Serializable"); }
    TypeInfo* GetType() const override { return StaticType(); }

    // Writes the record only, without the IBase keys.
    void ToJson(nlohmann::json& j) const override { WritePropertyRecord(j, mValue); }
    // A property never reads itself: the bag stores what it reads.
    void FromJson(const nlohmann::json& /*j*/) override {}

    T mValue{};
};
