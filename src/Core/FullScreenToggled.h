#pragma once
#include "Core/Event.h"

// The window entered or left full screen; mOn is the new state.
class FullScreenToggled : public Event
{
public:
    static constexpr const char* kKindName = "FullScreenToggled";

    explicit FullScreenToggled(bool on) : mOn(on) {}

    bool mOn;
};
