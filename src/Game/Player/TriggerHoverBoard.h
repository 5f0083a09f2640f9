#pragma once
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "Engine/LogicComponent.h"

class Collider;
class GameObject;
class MovementMachine;
class RigidBody;
class TransformComponent;

// A volume of the hoverboard stretch. Mode on: the player's touch starts the flight (speed,
// orientation and respawn point from here). Mode off: its first touch ends the flight, gives the
// player back its gravity, turns the volume into a wall behind the player and dashes on.
class TriggerHoverBoard : public LogicComponent
{
    VORLUNE_TYPE(TriggerHoverBoard, "LogicComponent")

public:
    TriggerHoverBoard() : LogicComponent("TriggerHoverBoard") {}

    // Only its own keys (no base keys); "Camera" only when one is set.
    void ToJson(nlohmann::json& j) const override;
    // Each key when present; a wrong type costs one console line and keeps the field.
    void FromJson(const nlohmann::json& j) override;
    // Finds the player, its body and its machine, and the camera, in the first space.
    void Initialize() override;
    bool Edit() override;
    void OnCollisionStarted(GameObject* other) override;
    void OnCollisionPersisted(GameObject* /*other*/) override {}
    void OnCollisionEnded(GameObject* /*other*/) override {}

    // The "Respawn Position" inspector rows with the respawn point drawn as a green circle around
    // the owner's position; true when X or Y was let go after an edit.
    static bool EditRespawnPosition(glm::vec3& offset, const GameObject* owner);

    bool mMode = false;
    bool mTriggered = false; // the player touched it once
    float mFlyingSpeed = 0.0f;
    float mOrientation = 0.0f; // radians
    bool mResetYvelocity = false;
    glm::vec3 mRespawnPosition{0.0f}; // x, y from the trigger's world position; z unused
    Collider* mTriggerCollider = nullptr;
    GameObject* mCamera = nullptr; // shown and saved only
    GameObject* mPlayer = nullptr;
    TransformComponent* mPlayerTransform = nullptr;
    RigidBody* mPlayerBody = nullptr;
    MovementMachine* mPlayerMachine = nullptr;

private:
    void StartFlight();
    void EndFlight();
};
