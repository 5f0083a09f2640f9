/*
 * Animates a meter whose shown fill chases a target. AddCall raises the target, Update moves the
 * fill toward it and redraws width and colour, and ConsumeCall turns the fill into a level and
 * empties both. Scaling works around the centre of the bar, so each width change also shifts the
 * position to hold the left edge still.
 */
#include "Game/Player/CallBars.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/Console.h"
#include "Engine/FRC.h"
#include "Engine/TransformComponent.h"
#include "Graphics/Renderable.h"

void CallBars::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
}

void CallBars::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
}

void CallBars::Initialize()
{
    LogicComponent::Initialize();
    auto* renderable = mOwner ? mOwner->GetComponent<Renderable>() : nullptr;
    if (renderable)
        mBaseColor = renderable->GetColor();
    mTransform = mOwner ? mOwner->GetComponent<TransformComponent>() : nullptr;
    mValue = 0.0f;
    if (!mTransform)
        return;
    // The left edge is the current bar's, whatever width it was left at: a full authored bar and
    // a bar saved mid-fill (a checkpoint snapshot, a second Play) both keep theirs.
    glm::vec3 position = mTransform->GetWorldPosition();
    const glm::vec3 scale = mTransform->GetWorldScale();
    // A bar centred at x 100 and 250 wide has its left edge at -25; the empty bar is placed there.
    position.x -= scale.x * 0.5f;
    mTransform->SetWorldScale({0.0f, scale.y});
    mTransform->SetWorldPosition(position);
}

void CallBars::Update()
{
    if (!mAnimating)
        return;
    mValue += mFillSpeed * static_cast<float>(FRC::Instance()->GetDeltaTime());
    if (mTransform)
    {
        const float width = mValue * 0.01f * mBarWidth;
        glm::vec3 position = mTransform->GetWorldPosition();
        const glm::vec3 scale = mTransform->GetWorldScale();
        // Half the width change moves the centre. Growing from 0 to 50 at x -25 gives -25 - (0 -
        // 50) * 0.5 = 0, so the left edge stays at -25.
        position.x -= (scale.x - width) * 0.5f;
        mTransform->SetWorldPosition(position);
        mTransform->SetWorldScale({width, scale.y});
    }
    if (mValue >= mTarget)
    {
        mValue = mTarget;
        mAnimating = false;
    }
    ApplyColor();
}

void CallBars::ApplyColor()
{
    float lift = 0.0f;
    if (mValue >= 97.0f)
        lift = 0.5f;
    else if (mValue >= 68.0f)
        lift = 0.3f;
    else if (mValue >= 35.0f)
        lift = 0.1f;
    // Starting from the base colour each time keeps the lifts from adding up over frames.
    mColor = mBaseColor;
    mColor.r += lift;
    mColor.b += lift;
    if (auto* renderable = mOwner ? mOwner->GetComponent<Renderable>() : nullptr)
        renderable->SetColor(mColor);
}

IComp* CallBars::CloneComponent() const
{
    return Factory::Instance()->Create<CallBars>();
}

void CallBars::AddCall(int index)
{
    if (index < 0 || index > 2)
    {
        Console::Instance()->Print("CallBars: increment %d refused (0 to 2)\n", index);
        return;
    }
    // The cap applies to the sum: a target of 97 plus 4 becomes 99.
    mTarget = std::min(mTarget + mIncrements[index], kMaxTarget);
    mAnimating = true;
}

int CallBars::ConsumeCall()
{
    // Update skips its work unless this is set, so a spent bar would otherwise stay drawn at its
    // old width.
    mAnimating = true;
    int level = 0;
    if (mValue > 98.0f)
        level = 3;
    else if (mValue > 68.0f)
        level = 2;
    else if (mValue > 35.0f)
        level = 1;
    if (level > 0)
        mValue = mTarget = 0.0f;
    return level;
}
