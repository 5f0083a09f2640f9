#include "Physics/Collider.h"

#include "Core/CollisionGroupUpdated.h"
#include "Core/EventDispatcher.h"
#include "Physics/CollisionTable.h"

Collider::Collider() : IComp("Collider")
{
    EventDispatcher::Instance()->Subscribe(this, CollisionGroupUpdated());
    mEventHandler.Register<Collider, CollisionGroupUpdated>(this, &Collider::OnCollisionGroupUpdated);
}

Collider::~Collider()
{
    EventDispatcher::Leave(this, CollisionGroupUpdated());
}

void Collider::Update()
{
    mTransform.RefreshWorldTransform();
}

void Collider::OnCollisionGroupUpdated(CollisionGroupUpdated* event)
{
    const auto& groups = CollisionTable::Instance()->mGroupNames;
    if (event->mGroupId == mCollisionGroup && !groups.empty())
        mCollisionGroup = groups.begin()->first;
}
