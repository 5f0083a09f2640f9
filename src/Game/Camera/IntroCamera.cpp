/*
 * Runs a three-stage sequence on one timer. Each frame Update adds the frame time, places the
 * camera for the current stage, and then either advances the stage or, in the last one, animates
 * the light and the logo. Initialize caches the objects and components and resets the stage and
 * timer; the helpers return early when what they need was not found, so an incomplete level still
 * runs through its stages.
 */
#include "Game/Camera/IntroCamera.h"

#include <string>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/Console.h"
#include "Engine/FRC.h"
#include "Engine/InputManager.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/LevelChange.h"
#include "Graphics/Renderable.h"
#include "Platform/Random.h"
#include "Space/Space.h"

void IntroCamera::Initialize()
{
    LogicComponent::Initialize();
    Space* space = mOwner ? mOwner->GetSpace() : nullptr;
    std::string missing;
    // Collects each name that is not found, so that a single console line can report them
    // together.
    auto find = [&](const char* objectName) {
        GameObject* found = space ? space->FindObjectByName(objectName) : nullptr;
        if (!found)
            missing += std::string(" \"") + objectName + "\"";
        return found;
    };
    mFirstLogo = find("Keldmark");
    mSecondLogo = find("Tamberlin");
    mScreen = find("Circuit");
    mLight = find("LightSource");
    mLogo = find("Logo");
    if (!missing.empty())
        Console::Instance()->Print("IntroCamera: its space lacks%s; those steps are left out.\n", missing.c_str());
    mTransform = mOwner ? mOwner->GetComponent<TransformComponent>() : nullptr;
    mLogoRenderable = mLogo ? mLogo->GetComponent<Renderable>() : nullptr;
    mLightTransform = mLight ? mLight->GetComponent<TransformComponent>() : nullptr;
    // The starting scale is both the growth per step and the value the light falls back to.
    mLightScale = mLightTransform ? glm::vec2(mLightTransform->GetWorldScale()) : glm::vec2(0.0f);
    mTimer = 0.0f;
    mStage = 0;
}

IComp* IntroCamera::CloneComponent() const
{
    return Factory::Instance()->Create<IntroCamera>();
}

void IntroCamera::Update()
{
    mTimer += static_cast<float>(FRC::Instance()->GetDeltaTime());
    PlaceCamera();
    const bool skip = IsAnyActionPressed();
    if (mStage < 2)
    {
        // A skip leaves the timer running: the next stage gets only what is left of its time.
        const bool timeUp = mTimer >= kStageTime[mStage];
        // Skipping stage 0 at 1 s enters stage 1 with the timer at 1, which leaves it 2 of its 3
        // s. Only a stage that ran out starts the next from zero.
        if (timeUp)
            mTimer = 0.0f;
        if (timeUp || skip)
            ++mStage;
        return;
    }
    if (skip || mTimer >= kStageTime[2])
        LevelChange::Request(kMainMenu);
    GrowLight();
    FlickerLogo();
}

void IntroCamera::PlaceCamera() const
{
    // Stage 2 and above fall through to mScreen.
    const GameObject* target = mStage == 0 ? mFirstLogo : mStage == 1 ? mSecondLogo : mScreen;
    const auto* targetTransform = target ? target->GetComponent<TransformComponent>() : nullptr;
    if (!mTransform || !targetTransform)
        return;
    const glm::vec3& at = targetTransform->GetWorldPosition();
    mTransform->SetWorldPosition({at.x, at.y, 20.0f});
}

void IntroCamera::GrowLight() const
{
    if (!mLightTransform)
        return;
    const float step = kLightGrowth * static_cast<float>(FRC::Instance()->GetDeltaTime());
    // Growth is linear, not compound: a light that starts 100 wide gains 800 a second, or 8 in a
    // 0.01 s frame. Past kLightMaxWidth it restarts at 100.
    const glm::vec2 grown = glm::vec2(mLightTransform->GetWorldScale()) + mLightScale * step;
    mLightTransform->SetWorldScale(grown.x > kLightMaxWidth ? mLightScale : grown);
}

void IntroCamera::FlickerLogo() const
{
    if (!mLogoRenderable)
        return;
    // The glow goes out more often than it comes back.
    if (mLogoRenderable->IsBloom())
    {
        // Rolled once per frame, so the flicker rate follows the frame rate.
        if (Random::Next() % 100 < 9)
            mLogoRenderable->DisableBloom();
    }
    else if (Random::Next() % 100 < 2)
        mLogoRenderable->EnableBloom();
}
