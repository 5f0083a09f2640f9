#pragma once

class Event;

// Receiver of dispatched events. Destroying a listener does not unsubscribe it: every class that
// subscribes unsubscribes in its own destructor.
class Listener
{
public:
    virtual void OnEvent(Event* event) = 0;
    virtual ~Listener() = default;
};
