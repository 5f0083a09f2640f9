/*
 * Ages a gas cloud by the frame time and switches its owner off when its life is spent, while
 * lasting contacts pass its damage on to GasExplosion's shared helper.
 */
#include "Game/Enemies/GasCloud.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/FRC.h"
#include "Game/Camera/JsonFields.h"
#include "Game/Enemies/GasExplosion.h"

namespace
{
constexpr const char* kName = "GasCloud";
} // namespace

GasCloud::~GasCloud()
{
    LogicComponent::Shutdown();
}

void GasCloud::ToJson(nlohmann::json& j) const
{
    j["mDamage"] = static_cast<double>(mDamage);
    j["mLifeTime"] = static_cast<double>(mLifeTime);
}

void GasCloud::FromJson(const nlohmann::json& j)
{
    JsonFields::ReadFloat(j, "mDamage", mDamage, kName);
    JsonFields::ReadFloat(j, "mLifeTime", mLifeTime, kName);
}

void GasCloud::Update()
{
    mLifeClock += static_cast<float>(FRC::Instance()->GetDeltaTime());
    if (mLifeClock >= mLifeTime)
    {
        // Cleared before the object goes off, so a cloud switched on again gets its full life.
        mLifeClock = 0.0f;
        if (mOwner)
            mOwner->SetEnabled(false);
    }
}

IComp* GasCloud::CloneComponent() const
{
    auto* copy = Factory::Instance()->Create<GasCloud>();
    copy->mLifeTime = mLifeTime;
    copy->mDamage = mDamage;
    // The clone inherits the age too: copied 2 s into a 5 s life, it has 3 s left.
    copy->mLifeClock = mLifeClock;
    return copy;
}

bool GasCloud::Edit()
{
    // The top value, 0.04 per frame, takes 2.4 health a second at 60 frames a second.
    ImGui::DragFloat("mDamage", &mDamage, 0.005f, 0.0f, 0.04f);
    ImGui::DragFloat("mLifeTime", &mLifeTime, 1.0f, 0.0f, 10.0f);
    return false;
}

void GasCloud::OnCollisionPersisted(GameObject* other)
{
    GasExplosion::HurtPlayer(other, mDamage);
}
