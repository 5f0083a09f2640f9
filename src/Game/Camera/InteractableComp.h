#pragma once
#include <cstdint>
#include <string>

#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "Engine/LogicComponent.h"

class GameObject;
class Renderable;

enum InteractAction : int32_t
{
    DESTROY = 0,
};

// Lights up red while the player touches it; on the interact input (E or the pad's left
// shoulder) it puts the player into "PlayerInteract", destroys its target and greys out for good.
// The target is kept by uid and name and looked up in the own space when used, so a target that
// something else destroyed first is simply gone.
class InteractableComp : public LogicComponent
{
    VORLUNE_TYPE(InteractableComp, "LogicComponent")

public:
    static constexpr uint32_t kNoTarget = 4294967295u;
    static constexpr glm::vec4 kTouched{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 kUsed{0.4f, 0.4f, 0.4f, 1.0f};

    InteractableComp() : LogicComponent("InteractableComp") {}

    // "mAction", and "mDestroyObject" while a target is set; no IBase keys.
    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;
    void OnCreate() override {}
    void Initialize() override;
    void Update() override {}
    void Shutdown() override { LogicComponent::Shutdown(); }
    // A new interactable with the defaults: nothing is copied.
    IComp* CloneComponent() const override;
    bool Edit() override;
    void OnCollisionStarted(GameObject* other) override;
    void OnCollisionPersisted(GameObject* other) override;
    void OnCollisionEnded(GameObject* other) override;

    void SetTarget(const GameObject* target);
    // The target while it is still in the own space and not being destroyed; null otherwise.
    GameObject* FindTarget() const;
    bool HasTarget() const { return mTargetUid != kNoTarget; }

    Renderable* mRenderable = nullptr;
    int32_t mAction = DESTROY;
    glm::vec4 mSavedColor{1.0f};
    uint32_t mTargetUid = kNoTarget;
    std::string mTargetName;
    bool mUsed = false;
    int32_t mInspectorEntry = 0;
};
