#include "Engine/Archetype.h"

#include <algorithm>
#include <exception>

#include <nlohmann/json.hpp>

#include "Core/ArchetypeUpdated.h"
#include "Core/EventDispatcher.h"
#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Core/IComp.h"
#include "Engine/Console.h"
#include "Engine/Resource.h"
#include "Engine/ResourceManager.h"
#include "Engine/TransformComponent.h"
#include "Platform/FileSystem.h"
#include "Platform/JsonFile.h"
#include "Space/Space.h"

Archetype::Archetype() : mDocument(std::make_unique<nlohmann::json>())
{
    name = "Archetype";
}

Archetype::~Archetype()
{
    DestroyDetachedObject(mPrototype);
}

void DestroyDetachedObject(GameObject*& object)
{
    if (!object)
        return;
    object->Shutdown();
    delete object;
    object = nullptr;
}

void Archetype::ReadInto(GameObject* object, const std::string& path)
{
    std::string text;
    mFileFound = FileSystem::ReadFile(path, text);
    mDocumentRead = mFileFound && JsonFile::Parse(text, path, *mDocument);
    if (!mDocumentRead)
        *mDocument = nullptr;
    try
    {
        object->FromJson(*mDocument);
    }
    catch (const std::exception& error)
    {
        // What was read before the bad key stays; the file itself is left alone.
        Console::Instance()->Print("%s: %s\n", path.c_str(), error.what());
    }
}

void Archetype::Load(const std::string& path)
{
    DestroyDetachedObject(mPrototype);
    mPrototype = Factory::Instance()->Create<GameObject>();
    ReadInto(mPrototype, path);
    mPrototype->UnsubscribeFromArchetype();
}

void Archetype::Reload(const std::string& path)
{
    if (!mPrototype)
    {
        Load(path);
        return;
    }
    mPrototype->Shutdown();
    ReadInto(mPrototype, path);
}

std::string Archetype::PathFor(const std::string& archetypeName)
{
    return std::string(kFolder) + archetypeName + kExtension;
}

bool Archetype::IsSafeFileName(const std::string& fileName, const char* what)
{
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

void InitializeComponents(GameObject* object)
{
    // A component's Initialize may add components: walk a copy.
    const std::vector<IComp*> components = object->GetComponents();
    for (IComp* component : components)
        component->Initialize();
}
} // namespace

GameObject* InstantiateArchetype(const std::string& archetypeName, Space* space, const glm::vec3& position)
{
    GameObject* prototype = HeldPrototype(Archetype::PathFor(archetypeName));
    if (!prototype || !space)
        return nullptr;
    GameObject* object = Factory::Instance()->Create<GameObject>();
    object->CopyFrom(prototype);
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
    ResourceManager::Instance()->Load(path);
    Archetype* archetype = HeldArchetype(path);
    // The one line for every caller; text that is no JSON has had its own line from the reader.
    if (!archetype || !archetype->WasFileFound())
        Console::Instance()->Print("Could no find %s.archetype\n", archetypeName.c_str());
    GameObject* prototype = archetype && archetype->WasDocumentRead() ? archetype->GetPrototype() : nullptr;
    if (!prototype)
        return nullptr;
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
    object->SetArchetypeName(object->GetName());
    if (!object->SaveToFile(path))
        return false;
    ResourceManager* resources = ResourceManager::Instance();
    const std::vector<std::string>& known = resources->ArchetypePaths();
    if (std::find(known.begin(), known.end(), path) == known.end())
    {
        resources->AddArchetypePath(path);
        resources->Load(path);
        return true;
    }
    resources->Load(path);
    if (GameObject* prototype = HeldPrototype(path))
    {
        ArchetypeUpdated updated(prototype);
        EventDispatcher::Instance()->Dispatch(&updated);
    }
    return true;
}
