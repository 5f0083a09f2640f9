#pragma once
#include <string>

#include "Core/TypeInfo.h"
#include "Engine/IResource.h"
#include "Engine/ResourceManager.h"

// A resource with a typed payload. Registry names are the payload's name and ">" ("Texture>").
template <class T>
class Resource : public IResource
{
public:
    static std::string StaticTypeName() { return TypeName<T>() + ">"; }
    static TypeInfo* StaticType() { return RegisterType(StaticTypeName(), "IResource"); }
    TypeInfo* GetType() const override { return StaticType(); }

    explicit Resource(const std::string& path) : IResource(path) {}
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;
    ~Resource() override
    {
        UnloadThroughImporter();
        delete mPayload;
    }

    T* Get() const { return mPayload; }
    // Replaces the payload without destroying the previous one (its owner decides).
    void Set(T* payload) { mPayload = payload; }

    T* mPayload = nullptr;
};

// The resource with payload T held under path; null when nothing or another type is held.
template <class T>
Resource<T>* FindResource(const std::string& path)
{
    return dynamic_cast<Resource<T>*>(ResourceManager::Instance()->Find(path));
}

// Destroys the payload of the T resource held under path; the resource stays, empty.
template <class T>
void DestroyPayload(const std::string& path)
{
    if (Resource<T>* resource = FindResource<T>(path))
    {
        delete resource->Get();
        resource->Set(nullptr);
    }
}
