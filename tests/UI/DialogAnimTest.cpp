/*
 * Tests DialogAnim in three settings: AnimationAt as a plain lookup from sequence and timer,
 * FromJson, ToJson and Step on bare objects, and the component on a skeleton in a running engine.
 * The engine tests go through Figure, which starts a one-level game. They set the component's
 * fields directly, step one frame, then read the skeleton's current animation and track 0. A timer
 * set before a frame is therefore judged 1/60 s later.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/GameObject.h"
#include "Game/UI/DialogAnim.h"
#include "Graphics/SkeletonRenderable.h"
#include "Platform/Spine/Animation.h"
#include "Platform/Spine/AnimationState.h"
#include "Platform/Spine/AnimationStateData.h"
#include "Platform/Spine/TrackEntry.h"
#include "Support/SteppedEngine.h"
#include "UiLevel.h"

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
    // Several rows sit on or just below a threshold, which belongs to the interval after it:
    // sequence 0 still dashes at 0.7499, idles at 0.75 and asks for a restart at 1.5.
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
        // Null becomes "(none)" on both sides, because a std::string can't be built from a null
        // pointer and a mismatch should print readable text.
        EXPECT_EQ(animation ? std::string(animation) : std::string("(none)"),
                  c.animation ? std::string(c.animation) : std::string("(none)"));
        EXPECT_EQ(restart, c.restart);
    }
}

// mAnim holds the number as the file gave it, while mSequence follows it only for a known move: 3
// sets both, then 9 changes mAnim alone. On an object that had no sequence yet, an unknown move
// leaves kNoSequence.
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
    // The unknown 9 is written back, not the 3 still in use, so saving doesn't alter the file's
    // value. mIndexSelectable is still 3 although the second FromJson didn't mention it.
    anim.ToJson(out);
    EXPECT_EQ(out, nlohmann::json({{"mAnim", 9}, {"mIndexSelectable", 3}}));

    // A step past the last threshold restarts the timer and plays nothing.
    anim.mSequence = 0;
    // Sequence 0 ends at 1.5, so 5.0 is well past it. The first step returns null and zeroes the
    // timer, and the second starts again with the dash.
    anim.mTimer = 5.0f;
    EXPECT_EQ(anim.Step(), nullptr);
    EXPECT_EQ(anim.mTimer, 0.0f);
    EXPECT_STREQ(anim.Step(), "Tavik_Dash");
}

// A figure with the player's generated skeleton and a demonstration, stepped at 1/60 s.
class Figure
{
public:
    // edit is handed to AddPlayerSkeleton to change the skeleton's JSON before the engine starts;
    // null leaves it as generated.
    explicit Figure(void (*edit)(nlohmann::json&) = nullptr)
    {
        SteppedEngine::Extras extras;
        UiLevel::AddPlayerSkeleton(extras, edit);
        const std::string level = UiLevel::Level({UiLevel::Space(
            "Main", 1, true,
            {UiLevel::CameraObject(1),
             UiLevel::Object("Figure", 1,
                             {UiLevel::Transform(0, 0, 0.01f, 0.01f),
                              UiLevel::Component("SkeletonRenderable", {{"mSpineData", SkeletonRenderable::kPlayerFile}}),
                              UiLevel::Component("DialogAnim", {{"mAnim", 0}, {"mIndexSelectable", 0}})})})});
        mEngine = std::make_unique<SteppedEngine>("Figure.lvl", level, extras);
        // An engine that failed to start isn't stepped; Started() then reports the failure to the
        // test.
        if (mEngine->Started())
            mEngine->Step(1);
    }
    // The order matters: Anim() uses the found object without a null check, so Skeleton() has to
    // show first that the object exists.
    bool Started() const { return mEngine->Started() && Skeleton() && Anim(); }
    void Step() { mEngine->Step(1); }
    static SkeletonRenderable* Skeleton()
    {
        GameObject* figure = SteppedEngine::Find("Figure");
        return figure ? figure->GetComponent<SkeletonRenderable>() : nullptr;
    }
    static DialogAnim* Anim() { return SteppedEngine::Find("Figure")->GetComponent<DialogAnim>(); }
    // The entry on track 0, or null when there are no tracks. The animation state owns it and may
    // replace it when another animation plays, so the tests fetch it anew each time instead of
    // keeping the pointer.
    static spine::TrackEntry* Track()
    {
        const auto& tracks = Skeleton()->mAnimationState->getTracks();
        return tracks.empty() ? nullptr : tracks.front().get();
    }

private:
    std::unique_ptr<SteppedEngine> mEngine;
};

// Initialize idles the figure at alpha 0.75, translucent, with the slam mixing into the idle over
// 0.5 s; each active step then plays the animation of its interval, only when it differs from the
// one on track 0 (an unchanged one keeps running), looping only the idle.
TEST(DialogAnimTest, StepsPlayTheirAnimationOnTheSkeleton)
{
    Figure figure;
    ASSERT_TRUE(figure.Started());
    // Both pointers lead into the running engine's level, so they are good only while figure
    // lives.
    SkeletonRenderable* skeleton = Figure::Skeleton();
    DialogAnim* anim = Figure::Anim();
    EXPECT_EQ(skeleton->GetCurrentAnimationName(), "Tavik_Idle");
    ASSERT_NE(Figure::Track(), nullptr);
    EXPECT_TRUE(Figure::Track()->getLoop());
    EXPECT_EQ(skeleton->GetColor(), glm::vec4(1.0f, 1.0f, 1.0f, 0.75f));
    EXPECT_TRUE(skeleton->IsTranslucent());
    const spine::AnimationStateData* mixes = skeleton->mAnimationState->getData();
    EXPECT_FLOAT_EQ(mixes->getMix(skeleton->FindAnimation(DialogAnim::kMixFrom), skeleton->FindAnimation("Tavik_Idle")),
                    0.5f);

    struct Case
    {
        int32_t sequence;
        float timer; // before the frame adds 1/60 s
        const char* before;
        const char* after;
        bool restart = false;
    };
    const char* idle = "Tavik_Idle";
    const char* light1 = "Tavik_Combo_Frames/Tavik_Combo_Light01";
    // Rows whose before and after match check that a running animation isn't started again. In the
    // restart row 2.44 + 1/60 is about 2.457, past the end of sequence 5 at 2.45, so the dash set
    // beforehand must survive the frame.
    const std::vector<Case> cases = {
        {0, 0.1f, idle, "Tavik_Dash"},
        {0, 0.1f, "Tavik_Dash", "Tavik_Dash"},
        {0, 1.0f, "Tavik_Dash", idle},
        {0, 1.0f, idle, idle},
        {1, 0.5f, idle, "Tavik_Jump/Tavik_Jump_Up2"},
        {1, 1.6f, idle, "Tavik_Jump/Tavik_Jump_Recuperaton5"},
        {2, 0.6f, idle, "Tavik_Combo_Frames/Tavik_Combo_Downwards_Heavy"},
        {2, 1.9f, idle, light1},
        {2, 1.9f, light1, light1},
        {2, 2.5f, light1, "Tavik_Combo_Frames/Tavik_Combo_Heavy_Upwards"},
        {3, 1.0f, idle, "Tavik_Combo_Frames/Tavik_Combo_Heavier_Heavy"},
        {4, 0.5f, idle, "Tavik_Blaster_Combo"},
        {5, 1.5f, idle, DialogAnim::kMixFrom},
        {5, 2.44f, "Tavik_Dash", "Tavik_Dash", true}, // the restart frame plays nothing
        {6, 0.1f, "Tavik_Dash", "Tavik_Dash"},  // CROUCH: nothing
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.sequence << " at " << c.timer << " from " << c.before);
        // The starting animation loops only if it is the idle, as the component would play it. The
        // loop check after the frame thus holds for rows where nothing new is played too.
        skeleton->SetAnimation(c.before, std::string(c.before) == idle);
        // The 5 s mark tells the two outcomes apart: an entry left alone can only move on from 5,
        // while a newly played one is still below 1 after a single frame.
        Figure::Track()->setTrackTime(5.0f);
        anim->mActive = true;
        anim->mSequence = c.sequence;
        anim->mTimer = c.timer;
        figure.Step();
        EXPECT_EQ(skeleton->GetCurrentAnimationName(), c.after);
        EXPECT_EQ(Figure::Track()->getLoop(), std::string(c.after) == idle);
        if (std::string(c.before) == c.after)
            EXPECT_GE(Figure::Track()->getTrackTime(), 5.0f) << "not played again";
        else
            EXPECT_LT(Figure::Track()->getTrackTime(), 1.0f) << "played from its start";
        // A restart sets the timer to exactly 0; the overshoot of about 0.007 s isn't carried into
        // the next round.
        if (c.restart)
            EXPECT_EQ(anim->mTimer, 0.0f);
        else
            EXPECT_FLOAT_EQ(anim->mTimer, c.timer + 1.0f / 60.0f);
    }

    // Inactive, the timer runs and nothing plays; switched off, the figure idles.
    skeleton->SetAnimation("Tavik_Dash", false);
    // The idle is expected before any frame is stepped, so SetActive itself must play it.
    anim->SetActive(false);
    EXPECT_EQ(skeleton->GetCurrentAnimationName(), idle);
    // A different sequence and time are set while inactive, to show that the frame moves the timer
    // but leaves the idle on the track.
    anim->mSequence = 1;
    anim->mTimer = 0.1f;
    figure.Step();
    EXPECT_EQ(skeleton->GetCurrentAnimationName(), idle);
    EXPECT_GT(anim->mTimer, 0.1f);
}

// Passed to Figure as its edit, so the engine loads a skeleton that never had the idle.
void WithoutIdle(nlohmann::json& skeleton)
{
    skeleton["animations"].erase("Tavik_Idle");
}

// Without "Tavik_Idle" Initialize plays nothing (the skeleton keeps the first animation it was
// built with). An empty track 0 counts as another name, so the next step plays; the steps that
// want the idle and the switch-off leave the last animation running.
TEST(DialogAnimTest, SkeletonWithoutTheIdle)
{
    Figure figure(WithoutIdle);
    ASSERT_TRUE(figure.Started());
    SkeletonRenderable* skeleton = Figure::Skeleton();
    DialogAnim* anim = Figure::Anim();
    EXPECT_EQ(skeleton->GetCurrentAnimationName(), "Tavik_Blaster");
    skeleton->mAnimationState->clearTrack(0);
    ASSERT_EQ(skeleton->GetCurrentAnimationName(), "");
    anim->mActive = true;
    // The level file chose sequence 0, so 0.1 falls in its dash interval.
    anim->mTimer = 0.1f;
    figure.Step();
    EXPECT_EQ(skeleton->GetCurrentAnimationName(), "Tavik_Dash");
    // 1.0 falls in the idle interval of sequence 0; with no such animation to play, the dash from
    // the previous step has to stay.
    anim->mTimer = 1.0f;
    figure.Step();
    EXPECT_EQ(skeleton->GetCurrentAnimationName(), "Tavik_Dash");
    // Switching off asks for the same absent idle, so here too the dash remains.
    anim->SetActive(false);
    EXPECT_EQ(skeleton->GetCurrentAnimationName(), "Tavik_Dash");
}
} // namespace
