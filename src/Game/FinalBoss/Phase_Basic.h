/*
 * Adds only a display name and an editor heading to the base wave machine.
 */
#pragma once
#include "Game/FinalBoss/Phase.h"

// Waves only.
class Phase_Basic : public Phase
{
public:
    static constexpr const char* kDisplayName = "Basic Phase";

    void Edit() override;
};
