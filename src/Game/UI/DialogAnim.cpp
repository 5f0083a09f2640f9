/*
 * Drives a looping move demonstration by turning elapsed time into an animation name. Update adds
 * the frame time to mTimer, Step looks the name up in a table of time intervals and rewinds the
 * timer at the end, and Play passes it to the owner's skeleton only when it would change
 * something. mActive gates playback and is switched from outside, by the dialogue on the same
 * owner. mAnim and mIndexSelectable are the saved choice, while mSequence is what really plays;
 * loading and the editor copy the choice into it.
 */
#include "Game/UI/DialogAnim.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/FRC.h"
#include "Graphics/SkeletonRenderable.h"

namespace
{
// An interval begins where the row before it ends, so rows must be sorted by rising mBelow: the
// first match wins. DASH at 0.8 s fails 0.8 < 0.75, passes 0.8 < 1.5 and gives the idle.
struct Interval
{
    float mBelow; // seconds, strictly below
    const char* mAnimation;
};

// Same order as the rows of kSequences below. The index is what gets saved as mAnim, so moving an
// entry changes what existing data plays.
constexpr const char* kNames[DialogAnim::kSequenceCount] = {"DASH",       "JUMP",        "DEFAULT_COMBO", "HEAVY_COMBO",
                                                            "HIT_BLAST",  "GROUND_SLAM", "CROUCH"};
constexpr const char* kLight1 = "Tavik_Combo_Frames/Tavik_Combo_Light01";
constexpr const char* kLight2 = "Tavik_Combo_Frames/Tavik_Combo_Light02";
constexpr const char* kAnticipation = "Tavik_Jump/Tavik_Jump_Anticipation1";
constexpr const char* kUp = "Tavik_Jump/Tavik_Jump_Up2";
constexpr const char* kPeak = "Tavik_Jump/Tavik_Jump_Peak3";

const std::vector<Interval>& Sequence(int32_t sequence)
{
    static const std::vector<Interval> kSequences[DialogAnim::kSequenceCount] = {
        {{0.75f, "Tavik_Dash"}, {1.5f, DialogAnim::kIdle}},
        {{0.25f, kAnticipation},
         {0.75f, kUp},
         {1.0f, kPeak},
         {1.5f, "Tavik_Jump/Tavik_Jump_Down4"},
         {1.75f, "Tavik_Jump/Tavik_Jump_Recuperaton5"},
         {2.25f, DialogAnim::kIdle}},
        {{0.25f, kLight1},
         {0.5f, kLight2},
         {0.75f, "Tavik_Combo_Frames/Tavik_Combo_Downwards_Heavy"},
         {1.75f, DialogAnim::kIdle},
         {2.0f, kLight1},
         {2.25f, kLight2},
         {2.9f, "Tavik_Combo_Frames/Tavik_Combo_Heavy_Upwards"},
         {3.5f, DialogAnim::kIdle}},
        {{0.25f, kLight1}, {0.5f, kLight2}, {1.25f, "Tavik_Combo_Frames/Tavik_Combo_Heavier_Heavy"}, {1.75f, DialogAnim::kIdle}},
        {{0.25f, kLight1}, {1.25f, "Tavik_Blaster_Combo"}, {2.25f, DialogAnim::kIdle}},
        {{0.25f, kAnticipation},
         {0.75f, kUp},
         {1.0f, kPeak},
         {1.9f, "Tavik_Combo_Frames/Tavik_Combo_GroundSlam"},
         {2.45f, DialogAnim::kIdle}},
        {},
    };
    // An index outside the table gets an empty list, which callers treat just like the empty last
    // row.
    static const std::vector<Interval> kNone;
    return sequence >= 0 && sequence < DialogAnim::kSequenceCount ? kSequences[sequence] : kNone;
}
} // namespace

const char* DialogAnim::SequenceName(int32_t sequence)
{
    return sequence >= 0 && sequence < kSequenceCount ? kNames[sequence] : "";
}

const char* DialogAnim::AnimationAt(int32_t sequence, float timer, bool& restart)
{
    restart = false;
    const std::vector<Interval>& intervals = Sequence(sequence);
    for (const Interval& interval : intervals)
        if (timer < interval.mBelow)
            return interval.mAnimation;
    // An empty sequence has no end to reach, so it never asks for a restart.
    restart = !intervals.empty();
    return nullptr;
}

void DialogAnim::ToJson(nlohmann::json& j) const
{
    j["mAnim"] = mAnim;
    j["mIndexSelectable"] = mIndexSelectable;
}

void DialogAnim::FromJson(const nlohmann::json& j)
{
    // Both values are converted before either is stored: get throws on a wrong type, and the
    // members then keep their old values. A missing key keeps the current one.
    int32_t anim = mAnim;
    uint32_t index = mIndexSelectable;
    if (auto it = j.find("mAnim"); it != j.end())
        anim = it->get<int32_t>();
    if (auto it = j.find("mIndexSelectable"); it != j.end())
        index = it->get<uint32_t>();
    mAnim = anim;
    mIndexSelectable = index;
    if (mAnim >= 0 && mAnim < kSequenceCount)
        mSequence = mAnim;
}

const char* DialogAnim::Step()
{
    bool restart = false;
    const char* wanted = AnimationAt(mSequence, mTimer, restart);
    if (restart)
        mTimer = 0.0f;
    return wanted;
}

void DialogAnim::Initialize()
{
    LogicComponent::Initialize();
    mSkeleton = GetOwner() ? GetOwner()->GetComponent<SkeletonRenderable>() : nullptr;
    if (!mSkeleton)
        return;
    // SetAnimation is reached only for a name the skeleton has, here and in Play and SetActive.
    if (mSkeleton->HasAnimation(kIdle))
        mSkeleton->SetAnimation(kIdle, true);
    glm::vec4 color = mSkeleton->GetColor();
    color.a = kAlpha;
    mSkeleton->SetColor(color);
    mSkeleton->SetTranslucent();
    mSkeleton->SetMix(kMixFrom, kIdle, kMixSeconds);
}

void DialogAnim::Play(const char* animation)
{
    // No animation on track 0 reads as "", which differs from every name.
    if (!animation || !mSkeleton || mSkeleton->GetCurrentAnimationName() == animation ||
        !mSkeleton->HasAnimation(animation))
        return;
    // The names are compared as text, not as pointers. A move plays once and holds until the table
    // asks for the next name.
    mSkeleton->SetAnimation(animation, std::string(animation) == kIdle);
}

// Switching on only sets the flag; the next Update picks the animation from the timer.
void DialogAnim::SetActive(bool active)
{
    mActive = active;
    if (!active && mSkeleton && mSequence != kNoSequence && mSkeleton->HasAnimation(kIdle))
        mSkeleton->SetAnimation(kIdle, true);
}

void DialogAnim::Update()
{
    // The timer runs while inactive too. If it has passed the last threshold when playback starts,
    // the first Step rewinds it and the move begins from its start.
    mTimer += static_cast<float>(FRC::Instance()->GetDeltaTime());
    if (mSkeleton && mActive && mSequence != kNoSequence)
        Play(Step());
}

IComp* DialogAnim::CloneComponent() const
{
    return Factory::Instance()->Create<DialogAnim>();
}

bool DialogAnim::Edit()
{
    bool changed = false;
    ImGui::PushID("Animation Select");
    if (ImGui::BeginCombo("Animation", SequenceName(static_cast<int32_t>(mIndexSelectable))))
    {
        for (int32_t i = 0; i < kSequenceCount; ++i)
            if (ImGui::Selectable(kNames[i], static_cast<uint32_t>(i) == mIndexSelectable))
            {
                // Setting mSequence as well makes the pick take effect without a reload.
                mSequence = mAnim = i;
                mIndexSelectable = static_cast<uint32_t>(i);
                changed = true;
            }
        ImGui::EndCombo();
    }
    ImGui::PopID();
    return changed;
}
