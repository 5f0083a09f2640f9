/*
 * Drives the alpha of one drawable from two flags, one for a single flash and one for a repeating
 * pulse. Trigger sets a flag, Update steps the alpha each frame while it is set, and ResetColor
 * stops the pulse. Both modes share the colour and the step, so Trigger lets only one run at a
 * time. The link to the player's machine runs both ways through raw pointers, so each end must be
 * cleared before the other disappears.
 */
#include "Game/Player/DmgParticleComponent.h"

#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/BrainComponent.h"
#include "Game/Player/MovementMachine.h"
#include "Graphics/Renderable.h"
#include "Space/Scene.h"
#include "Space/Space.h"

DmgParticleComponent::~DmgParticleComponent()
{
    // The machine would otherwise keep a pointer to a destroyed component.
    DetachMachine(mMachine);
}

void DmgParticleComponent::ToJson(nlohmann::json& /*j*/) const {}

void DmgParticleComponent::FromJson(const nlohmann::json& /*j*/) {}

void DmgParticleComponent::Initialize()
{
    LogicComponent::Initialize();
    // A repeated Initialize may find a different machine, so the old one must let go first.
    DetachMachine(mMachine);
    Space* first = Scene::Instance()->GetFirstSpace();
    GameObject* player = first ? first->FindObjectByName("Player") : nullptr;
    auto* brain = player ? player->GetComponent<BrainComponent>() : nullptr;
    mMachine = brain ? dynamic_cast<MovementMachine*>(brain->FindMachine("MovementMachine")) : nullptr;
    if (mMachine)
        mMachine->mDamageFlash = this;
    // The plain drawable by its type name: the skeleton and the particles are drawables too, and
    // must stay visible.
    mRenderable = GetOwner() ? dynamic_cast<Renderable*>(GetOwner()->GetComponentByName("Renderable")) : nullptr;
    if (mRenderable)
    {
        mColor = mRenderable->GetColor();
        mColor.a = 0.0f;
        Write();
    }
}

void DmgParticleComponent::Update()
{
    if (mSingle && mRenderable)
    {
        // The step is per frame, not per second: at 0.05 the flash takes about 20 frames up and 20
        // down, whatever the frame time.
        mColor.a += mAlphaStep;
        Write();
        if (mColor.a >= 1.0f)
            mAlphaStep = -mAlphaStep;
        else if (mColor.a <= 0.0f)
        {
            mSingle = false;
            mColor.a = 0.0f;
            // The step is negative after the fall; without this the next flash would start
            // downward and end at once.
            mAlphaStep = kAlphaStep;
        }
    }
    if (mContinuous && mRenderable)
    {
        mColor.a += mAlphaStep;
        Write();
        // The pulse turns at both ends and clears no flag, so it runs until ResetColor.
        if (mColor.a >= 1.0f || mColor.a <= 0.0f)
            mAlphaStep = -mAlphaStep;
    }
}

void DmgParticleComponent::Shutdown()
{
    LogicComponent::Shutdown();
    DetachMachine(mMachine);
}

IComp* DmgParticleComponent::CloneComponent() const
{
    return Factory::Instance()->Create<DmgParticleComponent>();
}

void DmgParticleComponent::Trigger(int mode)
{
    // A second hit during a flash does not restart it; the flag is simply set again.
    if (mode == kHit && !mContinuous)
        mSingle = true;
    else if (mode == kGas && !mSingle)
    {
        mContinuous = true;
        mColor.r = 0.0f;
        mColor.b = 0.0f;
    }
}

void DmgParticleComponent::ResetColor()
{
    // Without a pulse this must change nothing, or it would cut off a running single flash.
    if (!mContinuous)
        return;
    mContinuous = false;
    mColor.r = 1.0f;
    mColor.b = 1.0f;
    mColor.a = 0.0f;
    // A pulse may end while falling: the next flash must rise from 0, not end at once.
    mAlphaStep = kAlphaStep;
    Write();
}

void DmgParticleComponent::DetachMachine(const MovementMachine* machine)
{
    if (!machine || machine != mMachine)
        return;
    // Another component may have registered with the machine since; its pointer must stay.
    if (mMachine->mDamageFlash == this)
        mMachine->mDamageFlash = nullptr;
    mMachine = nullptr;
}

void DmgParticleComponent::Write()
{
    if (mRenderable)
        mRenderable->SetColor(mColor);
}
