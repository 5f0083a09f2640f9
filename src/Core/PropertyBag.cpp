/*
 * Maps each name to a heap-allocated Serializable and recovers the value's kind with a
 * dynamic_cast to Property<T>. FindProperty does the lookup and GetProperty builds on it, adding
 * or replacing when the lookup fails. Loading runs from FromJson, which checks an entry and picks
 * the kind, to ReadEntry, which stores the value. Numbers and flags have to be added before
 * loading, since a stored entry creates a property only when it is text.
 */
#include "Core/PropertyBag.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/Property.h"
#include "Engine/Console.h"
#include "Platform/JsonFile.h"

PropertyBag::~PropertyBag()
{
    Clear();
}

void PropertyBag::Clear()
{
    // Swapping first means the bag is already empty while the properties are destroyed, and a
    // second Clear finds nothing to delete.
    std::map<std::string, Serializable*> properties;
    properties.swap(mProperties);
    for (auto& [propertyName, property] : properties)
        delete property;
}

template <class T>
void PropertyBag::AddProperty(const std::string& propertyName)
{
    // A taken name keeps its property even when that is of another kind than T; only GetProperty
    // replaces it.
    if (!mProperties.count(propertyName))
        mProperties[propertyName] = Factory::Instance()->Create<Property<T>>();
}

template <class T>
T* PropertyBag::FindProperty(const std::string& propertyName) const
{
    auto it = mProperties.find(propertyName);
    if (it == mProperties.end())
        return nullptr;
    // The cast gives null for a property of another kind, so the result alone does not tell that
    // case from a missing name.
    auto* property = dynamic_cast<Property<T>*>(it->second);
    return property ? &property->mValue : nullptr;
}

template <class T>
T* PropertyBag::GetProperty(const std::string& propertyName)
{
    if (T* value = FindProperty<T>(propertyName))
        return value;
    // The lookup by kind failed for one of two reasons; this one by name alone tells them apart.
    auto it = mProperties.find(propertyName);
    if (it == mProperties.end())
        Console::Instance()->Print("Could not find %s property.\n", propertyName.c_str());
    else
    {
        // Handing out another kind's storage would corrupt it: the caller's kind wins.
        Console::Instance()->Print("Property %s is of another kind; it is replaced.\n", propertyName.c_str());
        // Pointers handed out earlier for this property are invalid from here on. The entry has to
        // leave the map as well, or AddProperty would find the name taken and add nothing.
        delete it->second;
        mProperties.erase(it);
    }
    AddProperty<T>(propertyName);
    return FindProperty<T>(propertyName);
}

void PropertyBag::ToJson(nlohmann::json& j) const
{
    // Indexing creates the key even if the loop adds nothing, which is how an empty bag comes to
    // store null; the first push_back turns that null into an array.
    nlohmann::json& list = j["Properties"];
    for (const auto& [propertyName, property] : mProperties)
    {
        // An int property "hp" holding 5 becomes the element {"hp": {"Data": 5, "Type": 0}}.
        nlohmann::json record = nlohmann::json::object();
        property->ToJson(record);
        nlohmann::json element = nlohmann::json::object();
        element[propertyName] = std::move(record);
        list.push_back(std::move(element));
    }
}

template <class T>
void PropertyBag::ReadEntry(const std::string& propertyName, const nlohmann::json& data)
{
    T value{};
    if constexpr (std::is_same_v<T, int>)
    {
        // When ReadInt32 returns false, a held property keeps its old value.
        if (!JsonFile::ReadInt32(data, value, "Property " + propertyName))
            return;
    }
    else
        value = data.get<T>();
    auto it = mProperties.find(propertyName);
    if (it == mProperties.end())
    {
        // Only text properties come from the file as found; the others are the component's own.
        if constexpr (std::is_same_v<T, std::string>)
        {
            auto* property = new Property<std::string>();
            property->mValue = value;
            mProperties[propertyName] = property;
        }
        return;
    }
    if (auto* property = dynamic_cast<Property<T>*>(it->second))
        property->mValue = value;
    else
        Console::Instance()->Print("Property %s holds another kind than the stored \"Type\" %d; ignored.\n",
                                   propertyName.c_str(), PropertyTraits<T>::kKind);
}

void PropertyBag::FromJson(const nlohmann::json& j)
{
    if (!j.is_object())
        return;
    auto list = j.find("Properties");
    if (list == j.end() || list->is_null())
        return;
    if (!list->is_array())
    {
        Console::Instance()->Print("\"Properties\" is not a list; the properties keep their values.\n");
        return;
    }
    for (const nlohmann::json& element : *list)
    {
        // The emptiness check also guards begin() below, which needs at least one key. Only the
        // first key of an element is read.
        if (!element.is_object() || element.empty())
        {
            Console::Instance()->Print("A \"Properties\" entry is not a named record; ignored.\n");
            continue;
        }
        const std::string& propertyName = element.begin().key();
        const nlohmann::json& record = element.begin().value();
        // The try sits inside the loop, so a value whose JSON type does not fit, for which
        // get<T>() throws, costs only its own entry.
        try
        {
            if (!record.is_object() || !record.contains("Type") || !record.contains("Data"))
            {
                Console::Instance()->Print("Property %s has no \"Type\" and \"Data\"; ignored.\n", propertyName.c_str());
                continue;
            }
            // No case matches -1, so an entry whose kind stays unread is dropped by the default
            // branch, like one with an unlisted code.
            int32_t kind = -1;
            JsonFile::ReadInt32(record["Type"], kind, "Property " + propertyName + " Type");
            switch (kind)
            {
            case PropertyKind::kInt: ReadEntry<int>(propertyName, record["Data"]); break;
            case PropertyKind::kFloat: ReadEntry<float>(propertyName, record["Data"]); break;
            case PropertyKind::kString: ReadEntry<std::string>(propertyName, record["Data"]); break;
            case PropertyKind::kBool: ReadEntry<bool>(propertyName, record["Data"]); break;
            default: break;
            }
        }
        catch (const nlohmann::json::exception& error)
        {
            Console::Instance()->Print("Property %s could not be read (%s); ignored.\n", propertyName.c_str(), error.what());
        }
    }
}

bool PropertyBag::EditFloats(std::span<const char* const> propertyNames)
{
    bool ended = false;
    for (const char* propertyName : propertyNames)
    {
        // Adding first gives a missing name its 0 without the console message GetProperty would
        // print.
        AddProperty<float>(propertyName);
        ImGui::DragFloat(propertyName, GetProperty<float>(propertyName));
        // ImGui answers for the last item submitted, so this has to follow its own DragFloat
        // directly.
        ended |= ImGui::IsItemDeactivatedAfterEdit();
    }
    return ended;
}

// The template bodies are in this source file, so other files can link only to the kinds
// instantiated here; a new kind needs a line in each group.
template void PropertyBag::AddProperty<int>(const std::string&);
template void PropertyBag::AddProperty<float>(const std::string&);
template void PropertyBag::AddProperty<std::string>(const std::string&);
template void PropertyBag::AddProperty<bool>(const std::string&);
template int* PropertyBag::GetProperty<int>(const std::string&);
template float* PropertyBag::GetProperty<float>(const std::string&);
template std::string* PropertyBag::GetProperty<std::string>(const std::string&);
template bool* PropertyBag::GetProperty<bool>(const std::string&);
template int* PropertyBag::FindProperty<int>(const std::string&) const;
template float* PropertyBag::FindProperty<float>(const std::string&) const;
template std::string* PropertyBag::FindProperty<std::string>(const std::string&) const;
template bool* PropertyBag::FindProperty<bool>(const std::string&) const;
