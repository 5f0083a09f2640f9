#pragma once
#include "Engine/LogicComponent.h"

class ShotReceiver;

// An object the player's blaster breaks: gone from the level once its ShotReceiver is shot. Its
// JSON is the base keys only.
class Breakable : public LogicComponent
{
    VORLUNE_TYPE(Breakable, "LogicComponent")

public:
    Breakable() : LogicComponent("Breakable") {}

    // Joins the logic update and finds the owner's ShotReceiver.
    void Initialize() override;
    // Shot: the owner is handed to its space's destruction (gone at the space's next update).
    void Update() override;

    ShotReceiver* mShotReceiver = nullptr;
};
