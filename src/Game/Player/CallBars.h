#pragma once
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "Engine/LogicComponent.h"

class TransformComponent;

// The call meter: the charge of the player's special attack, shown on the HUD as a bar that grows
// from its fixed left edge toward its target and brightens at three levels. Not saved: its JSON is
// only the base keys, so a level always starts it empty.
class CallBars : public LogicComponent
{
    VORLUNE_TYPE(CallBars, "IComp")

public:
    static constexpr int kKill = 0;         // an enemy was killed: +4
    static constexpr int kPurification = 1; // a purification succeeded: +13
    static constexpr int kHit = 2;          // the player's attack touched an enemy: +1
    static constexpr float kMaxTarget = 99.0f;

    CallBars() : LogicComponent("CallBars") {}

    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;
    void OnCreate() override {}
    // Joins the logic update, takes the renderable's colour as base and empties the bar, keeping
    // its left edge where it is.
    void Initialize() override;
    // Fills toward the target while animating.
    void Update() override;
    // A fresh meter: nothing is copied.
    IComp* CloneComponent() const override;
    bool Edit() override { return false; }

    // Adds the increment of index 0 to 2 to the target (at most 99); other indices are refused.
    void AddCall(int index);
    // Spends the shown fill: level 3 above 98, 2 above 68, 1 above 35 (then the meter is empty),
    // else 0 and the charge stays.
    int ConsumeCall();

    float GetValue() const { return mValue; }
    float GetTarget() const { return mTarget; }
    bool IsAnimating() const { return mAnimating; }

    TransformComponent* mTransform = nullptr;
    float mIncrements[3] = {4.0f, 13.0f, 1.0f};
    float mValue = 0.0f;
    float mTarget = 0.0f;
    bool mAnimating = false;
    float mBarWidth = 250.0f;  // world width of a full bar (fill 100)
    float mFillSpeed = 20.0f;  // fill units per second
    glm::vec4 mColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 mBaseColor{1.0f, 1.0f, 1.0f, 1.0f};

private:
    void ApplyColor();
};
