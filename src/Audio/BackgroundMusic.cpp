#include "Audio/BackgroundMusic.h"

#include "Audio/SoundEmiter.h"
#include "Core/Factory.h"
#include "Core/GameObject.h"

void BackgroundMusic::Initialize()
{
    mEmitter = mOwner ? mOwner->GetComponent<SoundEmiter>() : nullptr;
    if (mEmitter)
    {
        // Whether or not the emitter is enabled: the audio manager updates it regardless.
        mEmitter->Play();
        mEmitter->mQueueActive = true;
    }
    LogicComponent::Initialize();
}

IComp* BackgroundMusic::CloneComponent() const
{
    return Factory::Instance()->Create<BackgroundMusic>();
}
