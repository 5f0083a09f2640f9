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
    std::vector<Listener*>& list = mListeners[EventKey(typeid(sample))];
    if (std::find(list.begin(), list.end(), listener) == list.end())
        list.push_back(listener);
}

void EventDispatcher::Unsubscribe(Listener* listener, const Event& sample)
{
    auto entry = mListeners.find(EventKey(typeid(sample)));
    if (entry == mListeners.end())
        return;
    std::vector<Listener*>& list = entry->second;
    auto it = std::find(list.begin(), list.end(), listener);
    if (it == list.end())
        return;
    const size_t at = static_cast<size_t>(it - list.begin());
    list.erase(it);
    for (Walk* walk : mWalks)
    {
        if (walk->list != &list)
            continue;
        if (at < walk->next)
            --walk->next;
        if (at < walk->end)
            --walk->end;
    }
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
    const std::vector<Listener*>& list = entry->second;
    Walk walk{&list, 0, list.size()};
    mWalks.push_back(&walk);
    while (walk.next < walk.end)
    {
        Listener* listener = list[walk.next++];
        listener->OnEvent(event);
    }
    mWalks.erase(std::find(mWalks.begin(), mWalks.end(), &walk));
}

std::vector<Listener*> EventDispatcher::Subscribers(const Event& sample) const
{
    auto entry = mListeners.find(EventKey(typeid(sample)));
    return entry == mListeners.end() ? std::vector<Listener*>{} : entry->second;
}
