#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "Engine/LogicComponent.h"

class FlyingEnemyMachine;
class GameObject;
class TransformComponent;

// A flock of flying enemies: spawns its "FlyingEnemy" birds around its own object, the group's
// centre, which glides toward a point above the player once detected, follows the player while it
// stays in the follow area and glides home when drawn out of it. While following it hands out one
// attack token: one bird at a time dives at the player.
class FlockComp : public LogicComponent
{
    VORLUNE_TYPE(FlockComp, "LogicComponent")

public:
    static constexpr float kBlend = 0.03f;      // share of the way per frame while gliding
    static constexpr float kArrival = 4.0f;     // units on each axis
    static constexpr float kStrayMargin = 30.0f; // beyond the follow area before returning

    FlockComp() : LogicComponent("FlockComp") {}
    // Unlinks the birds still listed.
    ~FlockComp() override;

    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;
    // Joins the logic system, caches the centre and, with it, records home and spawns the birds.
    void Initialize() override;
    void Update() override;
    // Leaves the logic system and unlinks the birds still listed.
    void Shutdown() override;
    // The eight saved values and the attack token.
    IComp* CloneComponent() const override;
    bool Edit() override;

    // A new idle target on the edge the bird's side flag names (the flag flips) and a new lerp
    // factor; true when the target lies on the right edge.
    bool PickIdleTarget(FlyingEnemyMachine& bird) const;
    // A listed bird leaves: the count drops and the token comes back. False when it was not listed.
    bool RemoveBird(GameObject* bird);
    bool HasBird(const GameObject* bird) const;
    // rand() % height - height / 2 over the truncated height range; 0 (and no draw) below 1.
    float DrawHeightOffset() const;

    TransformComponent* mCentre = nullptr;
    float mWidthRange = 0.0f;
    float mHeightRange = 0.0f;
    std::vector<GameObject*> mBirds;
    int32_t mNumberOfBirds = 0;
    bool mAttackToken = true;
    float mDetectRadius = 0.0f;
    bool mDetected = false;
    float mMinimunDistance = 0.0f;
    bool mApproaching = false;
    bool mFollowing = false;
    float mFollowRangeHeight = 0.0f;
    float mFollowRangeWidth = 0.0f;
    bool mReturning = false;
    glm::vec2 mStartingPos{0.0f};
    glm::vec3 mHome{0.0f};

private:
    void SpawnBirds();
    // Moves the birds that are not attacking, and their idle targets, by the step.
    void CarryBirds(const glm::vec3& step);
    void DrawDebug() const;
    void UnlinkBirds();
};
