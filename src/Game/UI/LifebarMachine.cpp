/*
 * Turns the player's health into the width and position of a bar whose transform is centred.
 * Initialize finds the transforms and takes the health of that moment as the full bar; Update then
 * calls Refresh when the health differs from the last one seen. Refresh reads the current
 * transform, lets ComputeLayout do the arithmetic and writes the result back.
 */
#include "Game/UI/LifebarMachine.h"

#include <algorithm>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Game/Player/Health.h"
#include "Space/Scene.h"
#include "Space/Space.h"

bool LifebarMachine::ComputeLayout(float oldWidth, float barX, float endWidth, float health, float initialHealth,
                                   Layout& out)
{
    // Written as a negation so that NaN is refused along with zero and negatives, before the
    // division.
    if (!(initialHealth > 0.0f))
        return false;
    // A negative width would be ignored by the transform while the position still moved.
    out.mWidth = std::max(0.0f, health / initialHealth * kFullWidth);
    // Half the lost width moves the centre left. At health 50 of 100, a bar 250 wide at x 0
    // becomes 125 wide at -62.5, its left edge still at -125; a cap 10 wide goes to x 5, touching
    // the right end at 0.
    out.mBarX = barX - (oldWidth - out.mWidth) / 2.0f;
    out.mEndX = out.mBarX + (endWidth + out.mWidth) / 2.0f;
    return true;
}

LifebarMachine::LifebarMachine() : StateMachine("LifebarMachine")
{
    auto* normal = new LifebarNormal;
    AddState(normal);
    mInitialState = mCurrentState = normal;
}

StateMachine* LifebarMachine::CloneMachine()
{
    return Factory::Instance()->Create<LifebarMachine>();
}

void LifebarMachine::Initialize()
{
    // The player is sought in the scene's first space, the end cap further down in the bar's own.
    Space* first = Scene::Instance()->GetFirstSpace();
    GameObject* player = first ? first->FindObjectByName("Player") : nullptr;
    mHealth = player ? player->GetComponent<Health>() : nullptr;
    if (mHealth)
        mInitialHealth = mLastHealth = mHealth->mHealth;
    mTransform = mOwner ? mOwner->GetComponent<TransformComponent>() : nullptr;
    GameObject* end = mOwner && mOwner->GetSpace() ? mOwner->GetSpace()->FindObjectByName("LifeEnd") : nullptr;
    mEndTransform = end ? end->GetComponent<TransformComponent>() : nullptr;
    Refresh();
    StateMachine::Initialize();
}

void LifebarMachine::Update()
{
    // Written only on a change: the bar's transform is left alone while the health stands.
    if (mTransform && mHealth && mHealth->mHealth != mLastHealth)
        Refresh();
    StateMachine::Update();
}

void LifebarMachine::Refresh()
{
    if (mHealth)
        Refresh(mHealth->mHealth);
}

void LifebarMachine::Refresh(float health)
{
    // Stored before the early returns, so a health that gives no layout is not tried again every
    // frame.
    mLastHealth = health;
    if (!mTransform)
        return;
    const glm::vec3 scale = mTransform->GetWorldScale();
    const float endWidth = mEndTransform ? mEndTransform->GetWorldScale().x : 0.0f;
    const glm::vec3 barAt = mTransform->GetScaledLocalPosition();
    Layout layout{};
    if (!ComputeLayout(scale.x, barAt.x, endWidth, health, mInitialHealth, layout))
        return;
    mTransform->SetWorldScale({layout.mWidth, scale.y});
    mTransform->SetWorldPosition({layout.mBarX, barAt.y, 0.0f});
    if (mEndTransform)
    {
        const glm::vec3 endAt = mEndTransform->GetScaledLocalPosition();
        mEndTransform->SetWorldPosition({layout.mEndX, endAt.y, 0.0f});
    }
}
