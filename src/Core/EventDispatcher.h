#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "Core/IBase.h"
#include "Core/Singleton.h"

class Event;
class Listener;

// Engine-wide publish and subscribe by event kind. Holds plain listener pointers. Main thread only
// (no lock); subscribing and unsubscribing from inside a dispatch is allowed.
class EventDispatcher : public IBase, public Singleton<EventDispatcher>
{
    VORLUNE_TYPE(EventDispatcher, "IBase")
    friend Singleton<EventDispatcher>;

public:
    ~EventDispatcher() override;

    // A null listener or one already subscribed to the kind changes nothing.
    void Subscribe(Listener* listener, const Event& sample);
    void Unsubscribe(Listener* listener, const Event& sample);
    // Unsubscribe for destructors: does nothing once the dispatcher is gone, so objects that
    // outlive it at shutdown do not make a new one.
    static void Leave(Listener* listener, const Event& sample);
    // Calls every subscriber of the event's own class in subscription order. Listeners subscribed
    // during the walk are not called by it; those unsubscribed before their turn are skipped.
    void Dispatch(Event* event);

    // The subscribers of a kind, in order (empty when none).
    std::vector<Listener*> Subscribers(const Event& sample) const;

private:
    EventDispatcher() = default;

    // A running walk over one list; Unsubscribe shifts it so no one is skipped or repeated.
    struct Walk
    {
        const std::vector<Listener*>* list;
        size_t next;
        size_t end;
    };

    std::map<std::string, std::vector<Listener*>> mListeners;
    std::vector<Walk*> mWalks;
};
