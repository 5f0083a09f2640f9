#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Game/UI/DialogAnim.h"

namespace
{
// Timer to animation, at and around the thresholds (strictly below; 32-bit floats).
TEST(DialogAnimTest, TimerPicksTheAnimation)
{
    struct Case
    {
        int32_t sequence;
        float timer;
        const char* animation; // null: nothing
        bool restart;
    };
    const std::vector<Case> cases = {
        {0, 0.0f, "Tavik_Dash", false},
        {0, 0.7499f, "Tavik_Dash", false},
        {0, 0.75f, "Tavik_Idle", false},
        {0, 1.5f, nullptr, true},
        {1, 1.74f, "Tavik_Jump/Tavik_Jump_Recuperaton5", false},
        {1, 2.25f, nullptr, true},
        {2, 1.8f, "Tavik_Combo_Frames/Tavik_Combo_Light01", false},
        {2, 2.899f, "Tavik_Combo_Frames/Tavik_Combo_Heavy_Upwards", false},
        {2, 2.9f, "Tavik_Idle", false},
        {2, 3.5f, nullptr, true},
        {3, 1.0f, "Tavik_Combo_Frames/Tavik_Combo_Heavier_Heavy", false},
        {4, 0.3f, "Tavik_Blaster_Combo", false},
        {5, 1.89f, "Tavik_Combo_Frames/Tavik_Combo_GroundSlam", false},
        {5, 1.9f, "Tavik_Idle", false},
        {5, 2.45f, nullptr, true},
        {6, 0.0f, nullptr, false}, // CROUCH: nothing, never restarts
        {6, 100.0f, nullptr, false},
        {7, 0.0f, nullptr, false},
        {DialogAnim::kNoSequence, 0.0f, nullptr, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.sequence << " at " << c.timer);
        bool restart = false;
        const char* animation = DialogAnim::AnimationAt(c.sequence, c.timer, restart);
        EXPECT_EQ(animation ? std::string(animation) : std::string("(none)"),
                  c.animation ? std::string(c.animation) : std::string("(none)"));
        EXPECT_EQ(restart, c.restart);
    }
}

TEST(DialogAnimTest, FileChoosesTheSequenceOnlyForKnownMoves)
{
    DialogAnim fresh;
    EXPECT_EQ(fresh.mSequence, DialogAnim::kNoSequence) << "not read: never plays";
    DialogAnim anim;
    anim.FromJson({{"mAnim", 3}, {"mIndexSelectable", 3}});
    EXPECT_EQ(anim.mSequence, 3);
    anim.FromJson({{"mAnim", 9}});
    EXPECT_EQ(anim.mSequence, 3) << "an unknown move keeps the sequence";
    EXPECT_EQ(anim.mAnim, 9);
    EXPECT_STREQ(DialogAnim::SequenceName(9), "") << "no name to preview";
    DialogAnim other;
    other.FromJson({{"mAnim", -1}});
    EXPECT_EQ(other.mSequence, DialogAnim::kNoSequence);
    nlohmann::json out;
    anim.ToJson(out);
    EXPECT_EQ(out, nlohmann::json({{"mAnim", 9}, {"mIndexSelectable", 3}}));

    // A step past the last threshold restarts the timer and plays nothing.
    anim.mSequence = 0;
    anim.mTimer = 5.0f;
    EXPECT_EQ(anim.Step(), nullptr);
    EXPECT_EQ(anim.mTimer, 0.0f);
    EXPECT_STREQ(anim.Step(), "Tavik_Dash");
}
} // namespace
