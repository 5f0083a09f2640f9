#pragma once
#include <cstdint>

#include "Game/UI/MenuComponent.h"

// The menu pointer: follows the mouse in world space, or walks with the pad's left stick. In pad
// mode the other widgets are hovered by overlapping this object.
class Cursor : public MenuComponent
{
    VORLUNE_TYPE(Cursor, "MenuComponent")

public:
    static constexpr int32_t kStickDeadZone = 10000; // strictly beyond moves
    static constexpr float kStep = 5.0f;              // world units per frame and axis
    static constexpr float kMouseZ = 19.0f;

    Cursor() : MenuComponent("Cursor") {}

    void Update() override;
    IComp* CloneComponent() const override;

    int32_t mStickX = 0;
    int32_t mStickY = 0;
};
