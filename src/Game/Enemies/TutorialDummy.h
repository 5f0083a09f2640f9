#pragma once
#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "Engine/LogicComponent.h"
#include "Game/Enemies/ObjectLink.h"

class GameObject;
class Health;
class Renderable;
class SkeletonRenderable;
class TransformComponent;

// The tutorial's training dummy: hits play its damage animation, take health and push it away;
// it walks back to where it stood. At health 1 or less it runs off and, near "DummyTrigger" (or
// 5 s after being beaten), removes the trigger, "Barricada1".."Barricada6" and itself. Every
// object it reads may be missing: the step that needs it is skipped.
class TutorialDummy : public LogicComponent
{
    VORLUNE_TYPE(TutorialDummy, "LogicComponent")

public:
    static constexpr float kRunOutSeconds = 5.0f;
    // Burst at every counted hit, so a player sees the hit land.
    static constexpr const char* kDamageParticles = "./data/Particles/DummyDamage.json";
    static constexpr float kReturnSeconds = 5.0f;

    TutorialDummy() : LogicComponent("TutorialDummy") {}

    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;
    void Initialize() override;
    void Update() override;
    bool Edit() override;
    void OnCollisionStarted(GameObject* other) override;
    void OnCollisionEnded(GameObject* other) override;

    SkeletonRenderable* mSkeleton = nullptr;
    Health* mHealth = nullptr;
    bool mBeaten = false;
    bool mKnocked = false;
    float mPushSpeed = 0.0f;   // units per second
    float mReturnSpeed = 0.0f; // units per second
    float mPushTime = 0.0f;    // seconds
    GameObject* mPlayer = nullptr;
    Renderable* mPlayerRenderable = nullptr;
    TransformComponent* mPlayerTransform = nullptr;
    TransformComponent* mTransform = nullptr;
    // The last pusher: a pusher destroyed since is not read.
    ObjectLink mLastPusher;
    float mStartX = 0.0f;
    float mPushTimer = 0.0f;
    float mReturnTimer = 0.0f;
    float mRunOutTimer = kRunOutSeconds;
    float deathSpeed = 0.0f; // units per second
    float mTriggerX = 0.0f;
    bool mDeathStarted = false;
    bool mRemoved = false;

private:
    void RecomputePush();
    void MoveX(float step);
    void PlayUnlessPlaying(const char* animation, bool loop);
    void RemoveTheWayBlockers();
};
