#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <unordered_map>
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

    // The subscribers of one kind in subscription order. Leaving marks the slot empty (so a walk in
    // progress never skips or repeats anyone) and the slots are packed again when no walk runs:
    // subscribing and leaving stay constant time however many objects a level holds.
    struct KindList
    {
        std::vector<Listener*> slots;
        std::unordered_map<Listener*, size_t> index;
        int walks = 0;
        void Pack();
    };

    std::map<std::string, KindList> mListeners;
};
