#pragma once
#include <cstdint>

#include "Core/EventHandler.h"
#include "Core/IBase.h"
#include "Core/Listener.h"

class DumpResource;
class GameObject;

// Base of every component. Owned by its GameObject; listens to DumpResource from construction to
// destruction. May be deleted through its IBase or its Listener part.
class IComp : public IBase, public Listener
{
    VORLUNE_TYPE(IComp, "IBase")

public:
    IComp();
    // For the derived classes: the default name is normally the class name.
    explicit IComp(const char* defaultName);
    // Copies uid, name, flag, owner and key; the copy gets its own handler and subscription.
    IComp(const IComp& other);
    IComp& operator=(const IComp&) = delete;
    ~IComp() override;

    // Called by the factory right after creation, before the component has an owner.
    virtual void OnCreate() {}
    // Joins the system that updates it; the component has an owner and a space.
    virtual void Initialize() {}
    virtual void Update() {}
    // Only the menu pass after rendering calls it.
    virtual void LateUpdate() {}
    // Leaves its system; always called before the component is destroyed.
    virtual void Shutdown() {}
    // A new component of this one's own class with its settings (through the factory and JSON),
    // the same uid, name, flag, owner and key. The caller owns it.
    virtual IComp* CloneComponent() const;
    // The inspector; true when an edit has just ended.
    virtual bool Edit() { return false; }
    virtual void OnCollisionStarted(GameObject* /*other*/) {}
    virtual void OnCollisionPersisted(GameObject* /*other*/) {}
    virtual void OnCollisionEnded(GameObject* /*other*/) {}
    // Bits of the three collision callbacks above that this component's class overrides. The
    // others do nothing, so the contacts may skip them (and objects with none of them at all).
    enum : uint8_t
    {
        kHearsStarted = 1,
        kHearsPersisted = 2,
        kHearsEnded = 4,
        kHearsAll = 7
    };
    uint8_t CollisionCallbacksOverridden() const;
    virtual void OnDumpResource(DumpResource* /*event*/) {}

    void OnEvent(Event* event) override;

    GameObject* GetOwner() const { return mOwner; }
    void SetOwner(GameObject* owner) { mOwner = owner; }
    int32_t GetCompKey() const { return mCompKey; }
    void SetCompKey(int32_t key) { mCompKey = key; }
    EventHandler& GetEventHandler() { return mEventHandler; }

    EventHandler mEventHandler;
    GameObject* mOwner = nullptr;
    int32_t mCompKey = 0;

private:
    void Listen();
};
