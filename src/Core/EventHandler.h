#pragma once
#include <map>
#include <string>

#include "Core/EventKey.h"
#include "Core/IBase.h"
#include "Core/MemberFunctionHandler.h"

class Event;
class HandlerFunction;

// A receiver's table from event kind to the one member function that handles it. Owns its
// handlers, so it is never copied.
class EventHandler : public IBase
{
    VORLUNE_TYPE(EventHandler, "IBase")

public:
    EventHandler() = default;
    EventHandler(const EventHandler&) = delete;
    EventHandler& operator=(const EventHandler&) = delete;
    ~EventHandler() override;

    // The first registration of a kind stays in force; later ones are dropped.
    template <class T, class E>
    void Register(T* object, void (T::*method)(E*))
    {
        const std::string key = EventKeyOf<E>();
        if (mHandlers.count(key))
            return;
        mHandlers[key] = new MemberFunctionHandler<T, E>(object, method);
    }

    // Calls the handler of the event's kind; nothing when none is registered.
    void HandleEvent(Event* event);

    size_t HandlerCount() const { return mHandlers.size(); }

private:
    std::map<std::string, HandlerFunction*> mHandlers;
};
