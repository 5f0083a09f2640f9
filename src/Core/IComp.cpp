#include "Core/IComp.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "Core/DumpResource.h"
#include "Core/EventDispatcher.h"
#include "Core/Factory.h"

IComp::IComp()
{
    name = "IComp";
    Listen();
}

IComp::IComp(const char* defaultName)
{
    name = defaultName;
    Listen();
}

IComp::IComp(const IComp& other) : IBase(other), Listener(), mOwner(other.mOwner), mCompKey(other.mCompKey)
{
    Listen();
}

IComp::~IComp()
{
    EventDispatcher::Leave(this, DumpResource());
}

void IComp::Listen()
{
    EventDispatcher::Instance()->Subscribe(this, DumpResource());
    mEventHandler.Register<IComp, DumpResource>(this, &IComp::OnDumpResource);
}

void IComp::OnEvent(Event* event)
{
    mEventHandler.HandleEvent(event);
}

IComp* IComp::CloneComponent() const
{
    // Going through the class's own creator and JSON keeps the copy of a class without a copy of
    // its own in that class: a plain IComp would be saved as "IComp" and the level would lose it.
    const std::string& typeName = GetType()->name;
    std::unique_ptr<IBase> made(typeName == "IComp" ? nullptr : Factory::Instance()->Create(typeName));
    auto* copy = dynamic_cast<IComp*>(made.get());
    if (!copy)
        return new IComp(*this);
    made.release();
    nlohmann::json j;
    ToJson(j);
    copy->FromJson(j);
    copy->mUID = mUID;
    copy->name = name;
    copy->enabled = enabled;
    copy->mOwner = mOwner;
    copy->mCompKey = mCompKey;
    return copy;
}
