#pragma once
#include "Core/IBase.h"

class Event;

// One registered event handler; EventHandler owns it.
class HandlerFunction : public IBase
{
public:
    virtual void Call(Event* event) = 0;
};
