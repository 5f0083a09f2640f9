#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Engine/State.h"

class GameObject;
class MovementMachine;

// A state of the player's movement machine: the hoverboard flight. The player flies forward at the
// trigger's speed without gravity, rises or dives with the directional input and tilts the board;
// a hazard or a wall blinks the player and puts it back at the trigger's respawn point.
class HoverBoardState : public State
{
    VORLUNE_TYPE(HoverBoardState, "State")

public:
    static constexpr float kRiseShrink = 25.0f; // collider height lost per unit of sin(tilt) rising
    static constexpr float kDiveShrink = 50.0f; // the same diving
    static constexpr float kLevelOffStep = 10.0f;  // vertical speed per frame back toward 0
    static constexpr float kTiltBackStep = 0.01f;  // radians per frame back toward 0
    static constexpr float kWallBounceSpeed = 300.0f;

    HoverBoardState() : State("HoverBoardState") {}

    void OnCollisionStarted(GameObject* other) override;
    void OnCollisionPersisted(GameObject* /*other*/) override {}
    void OnCollisionEnded(GameObject* other) override;
    void Initialize() override;
    void Enter() override;
    void Update() override;
    // Gives back the saved gravity and collider box.
    void Exit() override;

    // Puts the player back at the respawn point and ends the flight.
    void Respawn();
    // A trigger saved the gravity to give back at the end of this flight.
    void SaveGravity(const glm::vec2& gravity);

    glm::vec2 mSavedGravity{0.0f};
    float mHazardRespawnDelay = 0.45f;
    float mHazardTimer = 0.0f;
    float mFlightSpeed = 750.0f;
    float mVerticalStep = 40.0f; // per frame
    float mMaxVerticalSpeed = 250.0f;
    float mTiltStep = 0.07f; // radians per frame
    float mMaxTilt = 0.3f;   // radians
    bool mDiving = false;
    bool mRising = false;
    bool mBlinkToggle = true;
    float mBlinkTimer = 0.0f;
    float mBlinkInterval = 0.1f;
    float mBlinkLength = 0.3f;
    bool mBouncing = false;
    glm::vec2 mSavedVelocity{0.0f};
    float mBounceTime = 0.25f;
    float mBounceTimer = 0.0f;
    bool mHazardHit = false;
    MovementMachine* mMachine = nullptr;
    GameObject* mHazardObject = nullptr;
    glm::vec3 mRespawnPoint{0.0f};
    glm::vec2 mSavedColliderScale{0.0f};
    // mSavedGravity holds this flight's gravity (a trigger or Enter saved it); cleared at Exit.
    bool mGravitySaved = false;

private:
    void StartBlink();
    void BlinkStep();
    void Fly();
    void SetColliderHeight(float height);
    void PlayAnimation(const char* animationName, bool loop) const;
};
