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

uint8_t IComp::CollisionCallbacksOverridden() const
{
#if defined(__GNUC__) && !defined(__clang__)
    // g++ turns a member function bound to an object into the address its vtable holds: IComp's
    // own exactly when no class on the way down overrides it (an override reached through a thunk,
    // IComp sitting behind another base, has another address too). Exact, and nothing is called.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
    using Callback = void (*)(IComp*, GameObject*);
    IComp* self = const_cast<IComp*>(this);
    uint8_t bits = 0;
    if (reinterpret_cast<Callback>(self->*(&IComp::OnCollisionStarted)) !=
        reinterpret_cast<Callback>(&IComp::OnCollisionStarted))
        bits |= kHearsStarted;
    if (reinterpret_cast<Callback>(self->*(&IComp::OnCollisionPersisted)) !=
        reinterpret_cast<Callback>(&IComp::OnCollisionPersisted))
        bits |= kHearsPersisted;
    if (reinterpret_cast<Callback>(self->*(&IComp::OnCollisionEnded)) !=
        reinterpret_cast<Callback>(&IComp::OnCollisionEnded))
        bits |= kHearsEnded;
    return bits;
#pragma GCC diagnostic pop
#else
    return kHearsAll; // no way to tell: every callback is called
#endif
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
