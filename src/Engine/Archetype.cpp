/*
 * Reads archetype files into a prototype object, copies that prototype into spaces, and writes a
 * live object back as an archetype. Loading goes from text to a JSON document, through a check
 * that names wrongly typed keys, and then into the object's own reader. The two instantiating
 * functions copy the prototype held by the resource manager; they differ in whether they ask for a
 * load first. Saving an already listed archetype ends in an event that carries the held prototype.
 */
#include "Engine/Archetype.h"

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Core/ArchetypeUpdated.h"
#include "Core/EventDispatcher.h"
#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Core/IComp.h"
#include "Core/ICreator.h"
#include "Engine/Console.h"
#include "Engine/Resource.h"
#include "Engine/ResourceManager.h"
#include "Engine/TransformComponent.h"
#include "Platform/FileSystem.h"
#include "Platform/JsonFile.h"
#include "Space/Space.h"

// The document is allocated for the archetype's whole life, so ReadInto can dereference it without
// a check.
Archetype::Archetype() : mDocument(std::make_unique<nlohmann::json>())
{
    name = "Archetype";
}

Archetype::~Archetype()
{
    DestroyDetachedObject(mPrototype);
}

// The pointer is taken by reference and nulled, so a second call on the same variable does
// nothing. Shutdown runs while the object is still whole, before the delete.
void DestroyDetachedObject(GameObject*& object)
{
    if (!object)
        return;
    object->Shutdown();
    delete object;
    object = nullptr;
}

namespace
{
// What a reader tells apart. A flag where a number is written is no fault: the integer readers
// take true and false as 1 and 0.
enum class Kind
{
    // As the expected kind this means that nothing is known about the value, and Fits then accepts
    // whatever is found.
    Null,
    Object,
    Array,
    Text,
    Number,
    Flag,
};

Kind KindOf(const nlohmann::json& value)
{
    if (value.is_object())
        return Kind::Object;
    if (value.is_array())
        return Kind::Array;
    if (value.is_string())
        return Kind::Text;
    if (value.is_boolean())
        return Kind::Flag;
    if (value.is_number())
        return Kind::Number;
    return Kind::Null;
}

const char* KindName(Kind kind)
{
    switch (kind)
    {
    case Kind::Object:
        return "an object";
    case Kind::Array:
        return "an array";
    case Kind::Text:
        return "text";
    case Kind::Number:
        return "a number";
    case Kind::Flag:
        return "true or false";
    case Kind::Null:
        break;
    }
    return "null";
}

// The flag exception works one way: true passes where a number is wanted, but 1 where a flag is
// wanted is noted. A null in the file fits only where null was expected.
bool Fits(Kind expected, Kind found)
{
    return expected == Kind::Null || expected == found || (expected == Kind::Number && found == Kind::Flag);
}

// The keys of an archetype document whose value is of another kind than the object and its
// components write there. The readers skip most such keys without a word (a list that is not a
// list) or stop at them; this names them. A component's keys are compared with what a new
// component of that type writes.
class KeyKinds
{
public:
    // The prefix is empty for the document itself and ends in a dot for a child, so a nested key
    // reads as "children[0].name". Children recurse through this same method.
    void CheckObject(const nlohmann::json& object, const std::string& at)
    {
        static const std::vector<std::pair<const char*, Kind>> kObjectKeys = {
            {"name", Kind::Text},          {"enabled", Kind::Flag},      {"mUID", Kind::Number},
            {"tags", Kind::Array},         {"deleted", Kind::Flag},      {"spaceId", Kind::Number},
            {"ArchetypeName", Kind::Text}, {"components", Kind::Array}, {"children", Kind::Array},
        };
        for (const auto& [key, kind] : kObjectKeys)
        {
            auto it = object.find(key);
            // A key that is absent is no fault; only a present one of the wrong kind is noted.
            if (it == object.end())
                continue;
            if (!Fits(kind, KindOf(*it)))
            {
                Note(at + key, kind, KindOf(*it));
                continue;
            }
            if (kind != Kind::Array)
                continue;
            for (size_t i = 0; i < it->size(); ++i)
            {
                const nlohmann::json& entry = (*it)[i];
                const std::string where = at + key + "[" + std::to_string(i) + "]";
                const Kind wanted = std::string(key) == "tags" ? Kind::Text : Kind::Object;
                if (!Fits(wanted, KindOf(entry)))
                    Note(where, wanted, KindOf(entry));
                else if (std::string(key) == "components")
                    CheckComponent(entry, where);
                else if (std::string(key) == "children")
                    CheckObject(entry, where + ".");
            }
        }
    }

    // One line for the file, naming every key found; false when there was none.
    bool Report(const std::string& path) const
    {
        if (mFound.empty())
            return false;
        std::string list;
        for (const std::string& entry : mFound)
            list += (list.empty() ? "" : ", ") + entry;
        Console::Instance()->Print("%s: wrongly typed, not read: %s\n", path.c_str(), list.c_str());
        return true;
    }

private:
    void CheckComponent(const nlohmann::json& entry, const std::string& at)
    {
        // A component without a usable type name has nothing to be compared with, so that single
        // note stands for the whole entry. A missing "_type" is reported as null.
        auto type = entry.find("_type");
        if (type == entry.end() || !type->is_string())
        {
            Note(at + "._type", Kind::Text, type == entry.end() ? Kind::Null : KindOf(*type));
            return;
        }
        const nlohmann::json* reference = ReferenceFor(type->get<std::string>());
        if (!reference)
            return; // an unknown type: the object reader names it
        // Keys that the reference does not write are passed over, since no kind is known for them.
        for (const auto& item : entry.items())
            if (auto it = reference->find(item.key()); it != reference->end())
                CheckValue(*it, item.value(), at + "." + item.key());
    }

    void CheckValue(const nlohmann::json& reference, const nlohmann::json& value, const std::string& at)
    {
        const Kind wanted = KindOf(reference);
        if (!Fits(wanted, KindOf(value)))
        {
            Note(at, wanted, KindOf(value));
            return;
        }
        if (wanted == Kind::Object)
        {
            for (const auto& item : value.items())
                if (auto it = reference.find(item.key()); it != reference.end())
                    CheckValue(*it, item.value(), at + "." + item.key());
            return;
        }
        // An empty list in the reference shows nothing about what its entries should be.
        if (wanted != Kind::Array || reference.empty())
            return;
        // A list whose written entries are all of one kind wants that kind in every entry.
        const Kind entries = KindOf(reference[0]);
        for (const nlohmann::json& written : reference)
            if (KindOf(written) != entries)
                return;
        // The first written entry stands for all of them, however long the file's list is. With a
        // reference of [0, 0], the list [1, "x", true] gets one note, at "[1]", because true fits
        // a number.
        for (size_t i = 0; i < value.size(); ++i)
            CheckValue(reference[0], value[i], at + "[" + std::to_string(i) + "]");
    }

    // What a new component of the type writes; null for a type that is not a component. Made
    // through its creator alone, so no uid is used up.
    const nlohmann::json* ReferenceFor(const std::string& typeName)
    {
        auto cached = mReferences.find(typeName);
        if (cached != mReferences.end())
            return cached->second.is_null() ? nullptr : &cached->second;
        // Indexing stores a null before the type is known to be a component. The early returns
        // below leave that null behind, and the lookup above then answers null for the type
        // without creating anything again.
        nlohmann::json& reference = mReferences[typeName];
        const auto& creators = Factory::Instance()->mCreators;
        auto creator = creators.find(typeName);
        if (creator == creators.end() || !creator->second)
            return nullptr;
        std::unique_ptr<IBase> made(creator->second->Create());
        if (!dynamic_cast<IComp*>(made.get()))
            return nullptr;
        // Set to an object first, so that a component that writes no keys is still told apart from
        // the cached null.
        reference = nlohmann::json::object();
        made->ToJson(reference);
        return &reference;
    }

    // An entry reads like "children[0].name" (a number, not text), with the quotes around the key.
    void Note(const std::string& key, Kind wanted, Kind found)
    {
        mFound.push_back("\"" + key + "\" (" + KindName(found) + ", not " + KindName(wanted) + ")");
    }

    // Kept for one checker, which ReadInto makes anew for each file. Map nodes stay in place on
    // insertion, so a pointer handed out by ReferenceFor survives later types.
    std::map<std::string, nlohmann::json> mReferences;
    std::vector<std::string> mFound;
};
} // namespace

void Archetype::ReadInto(GameObject* object, const std::string& path)
{
    std::string text;
    mFileFound = FileSystem::ReadFile(path, text);
    // The parse is skipped when the file was not found, so both flags are then false. The second
    // flag tells only that the text was JSON: a file holding a list counts as read.
    mDocumentRead = mFileFound && JsonFile::Parse(text, path, *mDocument);
    // Drops whatever an earlier read or a failed parse left, so the object is not filled from
    // stale content.
    if (!mDocumentRead)
        *mDocument = nullptr;
    bool reported = false;
    if (!mDocument->is_null() && !mDocument->is_object())
    {
        Console::Instance()->Print("%s: an archetype is a JSON object, not %s; nothing read\n", path.c_str(),
                                   KindName(KindOf(*mDocument)));
        reported = true;
    }
    else if (mDocument->is_object())
    {
        KeyKinds kinds;
        kinds.CheckObject(*mDocument, "");
        reported = kinds.Report(path);
    }
    try
    {
        // Runs even after a complaint above, so the well-typed keys read before a throw still
        // reach the object.
        object->FromJson(*mDocument);
    }
    catch (const std::exception& error)
    {
        // What was read before the bad key stays; the file itself is left alone. A key already
        // named above is not named again in the library's words.
        if (!reported)
            Console::Instance()->Print("%s: %s\n", path.c_str(), error.what());
    }
}

// Replaces the prototype with a new object, so pointers to the former one are dead afterwards.
// Reload keeps the same object instead.
void Archetype::Load(const std::string& path)
{
    DestroyDetachedObject(mPrototype);
    mPrototype = Factory::Instance()->Create<GameObject>();
    ReadInto(mPrototype, path);
    // Comes after the read, so that a subscription made while reading would be dropped as well.
    mPrototype->UnsubscribeFromArchetype();
}

void Archetype::Reload(const std::string& path)
{
    if (!mPrototype)
    {
        Load(path);
        return;
    }
    // The object is shut down and filled again at the same address, so pointers to the prototype
    // stay valid.
    mPrototype->Shutdown();
    ReadInto(mPrototype, path);
}

// Only joins the parts. The functions below that load or save a file check the name first.
std::string Archetype::PathFor(const std::string& archetypeName)
{
    return std::string(kFolder) + archetypeName + kExtension;
}

bool Archetype::IsSafeFileName(const std::string& fileName, const char* what)
{
    // The length of 3 keeps the zero character in the search set; without it the string would end
    // before it. Two dots are refused anywhere, so "a..b" fails as well as "a/b" and the empty
    // name, while "Crate" passes.
    const bool bad = fileName.empty() || fileName.find_first_of(std::string("/\\\0", 3)) != std::string::npos ||
                     fileName.find("..") != std::string::npos;
    if (bad)
        Console::Instance()->Print("%s name \"%s\" refused: it must be a plain file name\n", what,
                                   fileName.substr(0, fileName.find('\0')).c_str());
    return !bad;
}

namespace
{
Archetype* HeldArchetype(const std::string& path)
{
    Resource<Archetype>* resource = FindResource<Archetype>(path);
    return resource ? resource->Get() : nullptr;
}

GameObject* HeldPrototype(const std::string& path)
{
    Archetype* archetype = HeldArchetype(path);
    return archetype ? archetype->GetPrototype() : nullptr;
}

// Components added during the walk are not in the copy, so this loop does not initialize them.
void InitializeComponents(GameObject* object)
{
    // A component's Initialize may add components: walk a copy.
    const std::vector<IComp*> components = object->GetComponents();
    for (IComp* component : components)
        component->Initialize();
}
} // namespace

// Works from an archetype that is already held and gives null when there is none, without a
// message.
GameObject* InstantiateArchetype(const std::string& archetypeName, Space* space, const glm::vec3& position)
{
    GameObject* prototype = HeldPrototype(Archetype::PathFor(archetypeName));
    if (!prototype || !space)
        return nullptr;
    GameObject* object = Factory::Instance()->Create<GameObject>();
    object->CopyFrom(prototype);
    // The position is set before the object joins the space, so the other components initialize
    // with the final place. The transform's Initialize runs again in InitializeComponents and has
    // to bear that.
    if (auto* transform = object->GetComponent<TransformComponent>())
    {
        transform->SetWorldPosition(position);
        transform->Initialize();
        transform->Update();
    }
    space->AddObject(object);
    InitializeComponents(object);
    object->mSerializable = false;
    return object;
}

GameObject* LoadAndInstantiateArchetype(const std::string& archetypeName, Space* space)
{
    if (!space || !Archetype::IsSafeFileName(archetypeName, "Archetype"))
        return nullptr;
    const std::string path = Archetype::PathFor(archetypeName);
    // The outcome is judged by looking the archetype up afterwards and by its two read flags.
    ResourceManager::Instance()->Load(path);
    Archetype* archetype = HeldArchetype(path);
    // The one line for every caller; text that is no JSON has had its own line from the reader.
    if (!archetype || !archetype->WasFileFound())
        Console::Instance()->Print("Could no find %s.archetype\n", archetypeName.c_str());
    // A prototype exists even after a failed read, so its presence alone proves nothing; the
    // document must have parsed too.
    GameObject* prototype = archetype && archetype->WasDocumentRead() ? archetype->GetPrototype() : nullptr;
    if (!prototype)
        return nullptr;
    // No position is given here, so the copy keeps the one from its prototype.
    GameObject* object = Factory::Instance()->Create<GameObject>();
    object->CopyFrom(prototype);
    space->AddObject(object);
    InitializeComponents(object);
    return object;
}

bool SaveObjectAsArchetype(GameObject* object)
{
    if (!object || !Archetype::IsSafeFileName(object->GetName(), "Archetype"))
        return false;
    const std::string path = Archetype::PathFor(object->GetName());
    // Set before the save, so the object already carries its archetype name when it is written.
    object->SetArchetypeName(object->GetName());
    if (!object->SaveToFile(path))
        return false;
    ResourceManager* resources = ResourceManager::Instance();
    const std::vector<std::string>& known = resources->ArchetypePaths();
    // A path not listed yet is registered and loaded, and no update event is sent for it.
    if (std::find(known.begin(), known.end(), path) == known.end())
    {
        resources->AddArchetypePath(path);
        resources->Load(path);
        return true;
    }
    resources->Load(path);
    // Looked up after the load, because the event passes on this very pointer. The event itself
    // lives on the stack, so a receiver must not keep its address.
    if (GameObject* prototype = HeldPrototype(path))
    {
        ArchetypeUpdated updated(prototype);
        EventDispatcher::Instance()->Dispatch(&updated);
    }
    // The file was written by now, so the save counts as done even when no prototype is held.
    return true;
}
