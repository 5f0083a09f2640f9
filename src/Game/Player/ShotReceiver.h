#pragma once
#include "Engine/LogicComponent.h"

// Marks an object the player's blaster can hit; the shot sets the flag and the object's own logic
// reacts to it and clears it.
class ShotReceiver : public LogicComponent
{
    VORLUNE_TYPE(ShotReceiver, "LogicComponent")

public:
    ShotReceiver() : LogicComponent("ShotReceiver") {}

    bool IsHit() const { return mShot; }
    void SetHit(bool value) { mShot = value; }

    bool mShot = false;
};
