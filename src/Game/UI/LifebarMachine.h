#pragma once
#include <glm/vec2.hpp>
#include <nlohmann/json_fwd.hpp>

#include "Engine/State.h"
#include "Engine/StateMachine.h"

class Health;
class TransformComponent;

// The life bar's only state; it does nothing.
class LifebarNormal : public State
{
    VORLUNE_TYPE(LifebarNormal, "State")

public:
    LifebarNormal() : State("LifebarNormal") {}
};

// Sizes the HUD's life bar by the player's health, keeping its left edge, with "LifeEnd" against
// its right end.
class LifebarMachine : public StateMachine
{
    VORLUNE_TYPE(LifebarMachine, "StateMachine")

public:
    static constexpr float kFullWidth = 250.0f;

    struct Layout
    {
        float mWidth;
        float mBarX;
        float mEndX;
    };
    // The bar's new width and x and the end cap's x, from the bar's current width and x, the end
    // cap's width and the health. A health below 0 gives width 0; an initial health of 0 or less
    // gives no layout (false).
    static bool ComputeLayout(float oldWidth, float barX, float endWidth, float health, float initialHealth,
                              Layout& out);

    LifebarMachine();

    StateMachine* CloneMachine() override;
    void Initialize() override;
    void Update() override;

    // Resizes the bar for the player's health (when known).
    void Refresh();
    // Resizes the bar for the health; without an end cap only the bar moves.
    void Refresh(float health);

    Health* mHealth = nullptr;
    float mInitialHealth = 0.0f;
    float mLastHealth = 0.0f;
    TransformComponent* mTransform = nullptr;
    TransformComponent* mEndTransform = nullptr;
};
