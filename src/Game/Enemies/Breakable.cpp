#include "Game/Enemies/Breakable.h"

#include "Core/GameObject.h"
#include "Game/Player/ShotReceiver.h"
#include "Space/Space.h"

void Breakable::Initialize()
{
    LogicComponent::Initialize();
    mShotReceiver = GetOwner() ? GetOwner()->GetComponent<ShotReceiver>() : nullptr;
}

void Breakable::Update()
{
    GameObject* owner = GetOwner();
    if (mShotReceiver && mShotReceiver->IsHit() && owner && owner->GetSpace())
        owner->GetSpace()->DestroyObject(owner);
}
