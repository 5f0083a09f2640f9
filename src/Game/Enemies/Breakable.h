#pragma once
#include "Engine/LogicComponent.h"

class ShotReceiver;

// An object the player's blaster breaks: gone from the level once its ShotReceiver is shot,
// bursting into pieces of the "BreakableDebris" archetype (none when it is not loaded). Its JSON
// is the base keys only.
class Breakable : public LogicComponent
{
    VORLUNE_TYPE(Breakable, "LogicComponent")

public:
    Breakable() : LogicComponent("Breakable") {}

    // Joins the logic update and finds the owner's ShotReceiver.
    void Initialize() override;
    // Shot: the pieces fly and the owner is handed to its space's destruction (gone at the
    // space's next update).
    void Update() override;

    static constexpr const char* kDebrisArchetype = "BreakableDebris";
    static constexpr int kDebrisPieces = 6;

    ShotReceiver* mShotReceiver = nullptr;

private:
    void Burst();
    bool mBroken = false;
};
