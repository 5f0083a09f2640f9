/*
 * Files listeners under the event's dynamic class and delivers an event by walking that class's
 * slots. Subscribe appends a slot, Unsubscribe blanks one, and Pack closes the gaps once no walk
 * is running. Between calls, each list's index holds exactly its non-null slots at their current
 * positions.
 */
#include "Core/EventDispatcher.h"

#include <algorithm>
#include <typeinfo>

#include "Core/Event.h"
#include "Core/EventKey.h"
#include "Core/Listener.h"

EventDispatcher::~EventDispatcher() = default;

void EventDispatcher::Subscribe(Listener* listener, const Event& sample)
{
    if (!listener)
        return;
    KindList& subscribers = mListeners[EventKey(typeid(sample))];
    // The size before the push is the new slot's position; emplace fails for a known listener, so
    // nothing is appended twice.
    if (subscribers.index.emplace(listener, subscribers.slots.size()).second)
        subscribers.slots.push_back(listener);
}

void EventDispatcher::Unsubscribe(Listener* listener, const Event& sample)
{
    auto entry = mListeners.find(EventKey(typeid(sample)));
    if (entry == mListeners.end())
        return;
    KindList& subscribers = entry->second;
    auto it = subscribers.index.find(listener);
    if (it == subscribers.index.end())
        return;
    subscribers.slots[it->second] = nullptr;
    subscribers.index.erase(it);
    // With 10 listeners left, packing waits for 37 slots, which spreads its linear cost over many
    // departures.
    if (subscribers.walks == 0 && subscribers.slots.size() > 2 * subscribers.index.size() + 16)
        subscribers.Pack();
}

void EventDispatcher::KindList::Pack()
{
    size_t kept = 0;
    for (Listener* listener : slots)
        if (listener)
        {
            // The write position never passes the read position, so compacting in place loses no
            // listener and keeps the order.
            index[listener] = kept;
            slots[kept++] = listener;
        }
    slots.resize(kept);
}

void EventDispatcher::Leave(Listener* listener, const Event& sample)
{
    if (Exists())
        Instance()->Unsubscribe(listener, sample);
}

void EventDispatcher::Dispatch(Event* event)
{
    if (!event)
        return;
    auto entry = mListeners.find(EventKey(typeid(*event)));
    if (entry == mListeners.end())
        return;
    // Map references survive insertions, so a listener may subscribe to a new kind during the
    // walk.
    KindList& subscribers = entry->second;
    // Slots only grow during a walk (packing waits for the last walk), so indices stay valid;
    // those subscribed during the walk lie past its end.
    const size_t end = subscribers.slots.size();
    ++subscribers.walks;
    // Slots are read by index because a subscription during the walk can reallocate the vector.
    for (size_t i = 0; i < end; ++i)
        if (Listener* listener = subscribers.slots[i])
            listener->OnEvent(event);
    // Nested dispatches of one kind each count as a walk, so only the outermost may pack.
    if (--subscribers.walks == 0 && subscribers.slots.size() > 2 * subscribers.index.size() + 16)
        subscribers.Pack();
}

std::vector<Listener*> EventDispatcher::Subscribers(const Event& sample) const
{
    std::vector<Listener*> out;
    auto entry = mListeners.find(EventKey(typeid(sample)));
    if (entry != mListeners.end())
        for (Listener* listener : entry->second.slots)
            if (listener)
                out.push_back(listener);
    return out;
}
