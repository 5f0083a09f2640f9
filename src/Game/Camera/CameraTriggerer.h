#pragma once
#include <string>

#include <glm/vec2.hpp>
#include <nlohmann/json_fwd.hpp>

#include "Engine/LogicComponent.h"

class CameraMachine;
class GameObject;

// A trigger volume that hands the camera to its target state, with that state's parameters, when
// the player leaves it forwards (rightwards, or upwards when horizontal), and back to the state
// before when the player leaves it backwards. Direction is the exit point against the entry
// point. Has no per-frame work: it never joins the logic system's update list.
class CameraTriggerer : public LogicComponent
{
    VORLUNE_TYPE(CameraTriggerer, "LogicComponent")

public:
    using Apply = void (CameraTriggerer::*)(CameraMachine& machine) const;
    using EditBlock = bool (CameraTriggerer::*)();
    struct Entry
    {
        const char* mState;
        EditBlock mEdit;
        Apply mApply;
    };
    // The six target states, in the inspector's order.
    static const Entry kEntries[6];
    // The entry of a state name; null for a name that is none of the six.
    static const Entry* FindEntry(const std::string& stateName);

    CameraTriggerer() : LogicComponent("CameraTriggerer") {}

    // Links the first space's "Camera" and its machine; reports a target without an entry.
    void Initialize() override;
    void Update() override {}
    void Shutdown() override {}
    // A new trigger with the defaults: nothing is copied.
    IComp* CloneComponent() const override;
    bool Edit() override;
    void OnCollisionStarted(GameObject* other) override;
    void OnCollisionEnded(GameObject* other) override;
    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;

    void ApplyStatic(CameraMachine& machine) const;
    void ApplyPurification(CameraMachine& machine) const;
    void ApplyHoverboard(CameraMachine& machine) const;
    void ApplyFollow(CameraMachine& machine) const;
    void ApplyArena(CameraMachine& machine) const;
    void ApplyFollowStatic(CameraMachine& machine) const;

    bool EditStatic();
    bool EditPurification() { return false; }
    bool EditHoverboard();
    bool EditFollow();
    bool EditArena();
    bool EditFollowStatic();

    bool mFired = false;
    bool mTriggerAlwaysTheSame = false;
    std::string mCameraState = "CameraStaticState";
    std::string mPreviousState = "CameraStaticState";
    GameObject* mCamera = nullptr;
    CameraMachine* mCameraMachine = nullptr;
    bool mHorizontal = false;
    float mTransitionSpeed = 0.0f;
    bool mTriggerOnce = false;
    glm::vec2 mEntryPoint{0.0f};
    glm::vec2 mFocusPosition{0.0f};
    glm::vec2 mFocusSize{0.0f};
    float mMaxDistanceX = 0.0f;
    float mMaxDistanceY = 0.0f;
    float mYOffSet = 0.0f;
    float mYHeight = 0.0f;
    glm::vec2 mCenter{0.0f};
    glm::vec2 mViewRectangle{0.0f};
    glm::vec2 mHorizontalMargins{0.0f}; // left, right
    glm::vec2 mVerticalMargins{0.0f};   // bottom, top
    // Shared by every trigger's inspector.
    static bool sDrawCenterMargins;
    static bool sDrawViewMargins;

private:
    // An object's world position (x, y); false without a transform.
    bool ReadPoint(const GameObject* other, glm::vec2& point) const;
    glm::vec2 OwnPosition() const;
    // "View Rectangle" / "Width" field: the height follows as width x 0.5625 when the edit ends.
    static bool EditWidth(const char* label, glm::vec2& size);
    // The orange focus box and the red box of twice the maximum distances, at the trigger.
    void DrawFollowBoxes() const;
};
