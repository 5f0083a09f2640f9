/*
 * Grows the object's scale by a fixed step per update and, once it is large enough, restarts it at
 * the start scale in a random place. Initialize must run first, since it stores the transform and
 * the start scale.
 */
#include "Game/Camera/GlowEffect.h"

#include <glm/geometric.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Platform/Random.h"

void GlowEffect::Initialize()
{
    LogicComponent::Initialize();
    mTransform = mOwner ? mOwner->GetComponent<TransformComponent>() : nullptr;
    mStartScale = mTransform ? glm::vec2(mTransform->GetWorldScale()) : glm::vec2(0.0f);
}

void GlowEffect::Update()
{
    const float length = glm::length(mStartScale);
    if (!mTransform || !(length > 0.0f))
        return;
    // The step has length kStep along the start scale: (3, 4) grows by (0.6, 0.8) times kStep.
    const glm::vec2 grown = glm::vec2(mTransform->GetWorldScale()) + mStartScale / length * kStep;
    mTransform->SetWorldScale(grown);
    if (grown.x <= mStartScale.x * kRestartFactor)
        return;
    mTransform->SetWorldScale(mStartScale);
    // The first number drawn places y.
    const int r1 = Random::Next();
    const int r2 = Random::Next();
    mTransform->SetWorldPosition(
        {static_cast<float>(r2 % 700 - 350), static_cast<float>(r1 % 450 - 200), -25.0f});
}

IComp* GlowEffect::CloneComponent() const
{
    return Factory::Instance()->Create<GlowEffect>();
}
