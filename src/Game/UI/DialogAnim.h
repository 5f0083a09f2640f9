#pragma once
#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "Engine/LogicComponent.h"

class SkeletonRenderable;

// A tutorial demonstration beside a dialogue: the player's figure plays one move in a loop.
class DialogAnim : public LogicComponent
{
    VORLUNE_TYPE(DialogAnim, "LogicComponent")

public:
    static constexpr int32_t kSequenceCount = 7;
    static constexpr int32_t kNoSequence = -1;
    static constexpr const char* kIdle = "Tavik_Idle";
    static constexpr const char* kMixFrom = "Tavik_Combo_Frames/Tavik_Combo_GroundSlam";
    static constexpr float kMixSeconds = 0.5f;
    static constexpr float kAlpha = 0.75f;
    // The inspector's names of the moves, by mAnim.
    static const char* SequenceName(int32_t sequence);

    // The animation a sequence wants at the timer; null for none (CROUCH, or an unknown
    // sequence). restart is set once the timer has reached the sequence's last threshold: the
    // timer goes back to 0 and nothing plays that frame.
    static const char* AnimationAt(int32_t sequence, float timer, bool& restart);

    DialogAnim() : LogicComponent("DialogAnim") {}

    void ToJson(nlohmann::json& j) const override;
    // Each key when present; the sequence follows mAnim when it is 0 to 6.
    void FromJson(const nlohmann::json& j) override;
    // Finds the owner's skeleton; with one, idles, goes translucent at alpha 0.75 and mixes the
    // ground slam into the idle over 0.5 s.
    void Initialize() override;
    void Update() override;
    void Shutdown() override { LogicComponent::Shutdown(); }
    // Off returns the figure to the idle (when the skeleton has it).
    void SetActive(bool active);
    IComp* CloneComponent() const override;
    // The move combo; a pick sets the sequence, mAnim and mIndexSelectable.
    bool Edit() override;

    // One sequence step: the wanted animation, or null (also when the timer restarts).
    const char* Step();
    // Plays the animation on track 0 unless it is already there or the skeleton lacks it; only the
    // idle loops.
    void Play(const char* animation);

    SkeletonRenderable* mSkeleton = nullptr;
    int32_t mSequence = kNoSequence;
    float mTimer = 0.0f;
    bool mActive = false;
    int32_t mAnim = 0;
    uint32_t mIndexSelectable = 0;
};
