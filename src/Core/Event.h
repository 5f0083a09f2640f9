#pragma once
#include "Core/IBase.h"

// Base of every engine notice. Events are plain values built by the sender and passed by pointer;
// the kinds keep this GetType and are told apart by their full class names (EventKey).
class Event : public IBase
{
    VORLUNE_TYPE(Event, "IBase")

public:
    ~Event() override = default;
};
