#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "Core/PropertyBag.h"
#include "Engine/LogicComponent.h"

class CameraComponent;
class GameObject;
class RigidBody;
class TransformComponent;

// A camera controller without the camera machine: runs after the player horizontally at a speed
// that grows while the player keeps moving, sits at the player's height plus an offset, keeps its
// depth, and eases the view back to its starting size. Its tuning lives in its property bag.
class CameraFollow : public LogicComponent
{
    VORLUNE_TYPE(CameraFollow, "LogicComponent")

public:
    // The float properties every follow camera holds, in creation order.
    static constexpr const char* kPropertyNames[] = {
        "mLeftMargin", "mRightMargin", "mTopMargin",   "mBotMargin",    "mTransitionSpeed", "cZCoord",
        "mYOffset",    "mVelocity",    "mAcceleration", "mMaxDistance", "mMaxVelocity"};
    // The ones the inspector edits.
    static constexpr const char* kEditedNames[] = {"mYOffset",     "mTransitionSpeed", "mVelocity",
                                                   "mAcceleration", "mMaxDistance",     "mMaxVelocity"};
    // The camera stops closing in on a standing player this near.
    static constexpr float kStopDistance = 2.5f;

    CameraFollow();
    ~CameraFollow() override;

    // The uid, name and flag, "Properties", "cReturning", and the first space's "Player" as
    // "pObject" / "pObjectID" when there is one.
    void ToJson(nlohmann::json& j) const override;
    // The uid, name, flag and the property bag.
    void FromJson(const nlohmann::json& j) override;
    void Initialize() override;
    void Update() override;
    // A new follow camera with the defaults.
    IComp* CloneComponent() const override;
    bool Edit() override;

    PropertyBag& GetProperties() { return mProperties; }
    float& Property(const char* propertyName) { return *mProperties.GetProperty<float>(propertyName); }

    GameObject* mPlayer = nullptr;
    TransformComponent* mPlayerTransform = nullptr;
    TransformComponent* mCameraTransform = nullptr;
    CameraComponent* mCamera = nullptr;
    RigidBody* mPlayerBody = nullptr;
    glm::vec3 mTargetPosition{0.0f};
    glm::vec2 mInitialViewSize{0.0f};
    bool mReturning = false;
    float mDistance = 0.0f;
    float mInitialVelocity = 0.0f;
    PropertyBag mProperties;

private:
    void LinkPlayer(GameObject* player);
};
