#pragma once
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "Engine/LogicComponent.h"

class TransformComponent;

// A beam drawn by scaling its own object: after Fire it grows from nothing to maxScalex by
// maxScaley in growTime, stays for stayTime, then its height shrinks to nothing in fadeTime and
// it is held at zero size until the next Fire. An anchored beam grows from its back end towards
// the side it faces and goes back to where it was fired at the end.
class Laser : public LogicComponent
{
    VORLUNE_TYPE(Laser, "IComp")

public:
    Laser() : LogicComponent("Laser") {}

    // Only the five tuning values; no base keys.
    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;
    void Initialize() override;
    void Update() override;
    // The tuning values; the flags, facing and anchoring start from the defaults.
    IComp* CloneComponent() const override;
    // True once a drag has ended.
    bool Edit() override;

    // Starts from zero size at the object's current world position.
    void Fire();

    float maxScalex = 200.0f;
    float maxScaley = 15.0f;
    float growTime = 0.05f;
    float stayTime = 0.05f;
    float fadeTime = 0.3f;
    bool growing = false;
    bool staying = false;
    bool shrinking = false;
    // Side an anchored beam extends to: true towards +x.
    bool facing = true;
    bool anchored = true;
    glm::vec3 mFirePosition{0.0f};
    float mTimer = 0.0f;
    TransformComponent* mTransform = nullptr;

private:
    TransformComponent* FindTransform();
};
