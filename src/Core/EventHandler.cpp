/*
 * Looks up an event's run-time class in the handler table and calls the one handler found there.
 */
#include "Core/EventHandler.h"

#include <typeinfo>

#include "Core/Event.h"

EventHandler::~EventHandler()
{
    for (auto& entry : mHandlers)
        delete entry.second;
}

void EventHandler::HandleEvent(Event* event)
{
    if (!event)
        return;
    auto it = mHandlers.find(EventKey(typeid(*event)));
    if (it != mHandlers.end())
        it->second->Call(event);
}
