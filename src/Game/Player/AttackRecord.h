#pragma once
#include <string>

#include <glm/vec2.hpp>

// One step of the player's combo table: damage and timing of the attack, its hitbox, knock-back
// and lunge, the record that follows on a light or a heavy press, and its animation. Times are
// seconds into the attack state.
struct AttackRecord
{
    static constexpr int kCount = 8;
    static constexpr int kNone = 9; // no follow-up

    AttackRecord() = default;
    AttackRecord(const AttackRecord&) = default;
    AttackRecord& operator=(const AttackRecord&) = default;
    // Copies the numbers and takes the animation name; the source is left without one.
    AttackRecord& operator=(AttackRecord&& other) noexcept;

    float Damage = 0.0f;
    float Delay = 0.0f;        // the hitbox is active once the step has run longer than this
    float Time = 0.0f;         // end of the active part
    float Recovery = 0.0f;     // after Time + Recovery the step chains on or ends
    glm::vec2 InputMargin{0.0f}; // presses are buffered strictly between x and y
    glm::vec2 Knockback{0.0f};   // x speed, y time given to the attack hitbox
    glm::vec2 Scale{0.0f};       // world size of the attack hitbox
    glm::vec2 Displacement{0.0f}; // x lunge speed toward the facing side, y its duration
    int mNextLight = 0;
    int mNextHeavy = 0;
    std::string mAnimation;
};
