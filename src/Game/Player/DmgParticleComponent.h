#pragma once
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "Engine/LogicComponent.h"

class MovementMachine;
class Renderable;

// The player's damage flash: fades the object's first drawable in and out, once for a hit and as a
// green pulse while the player stands in gas. The drawable is transparent between flashes. The
// component hands itself to the player's machine, through which the states and the gas reach it.
// It saves nothing.
class DmgParticleComponent : public LogicComponent
{
    VORLUNE_TYPE(DmgParticleComponent, "LogicComponent")

public:
    static constexpr int kHit = 0;
    static constexpr int kGas = 1;
    static constexpr float kAlphaStep = 0.05f; // per frame

    DmgParticleComponent() : LogicComponent("DmgParticleComponent") {}
    ~DmgParticleComponent() override;

    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;
    // Joins the logic update, registers with the player's machine and makes the drawable clear.
    void Initialize() override;
    // One step of the running flash.
    void Update() override;
    // Leaves the logic update and the machine.
    void Shutdown() override;
    IComp* CloneComponent() const override;
    bool Edit() override { return false; }

    // kHit starts a single flash unless the gas pulse runs; kGas the pulse (red and blue off)
    // unless a single flash runs. Other modes do nothing.
    void Trigger(int mode);
    // Ends the gas pulse: white again, clear, and the next flash starts rising.
    void ResetColor();
    // The machine forgets this component and this component the machine, when it is that one.
    void DetachMachine(const MovementMachine* machine);

    Renderable* mRenderable = nullptr;
    float mAlphaStep = kAlphaStep;
    bool mContinuous = false;
    bool mSingle = false;
    glm::vec4 mColor{1.0f, 1.0f, 1.0f, 1.0f};
    MovementMachine* mMachine = nullptr;

private:
    void Write();
};
