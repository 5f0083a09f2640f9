/*
 * Animates an object's scale through three phases, growing, staying and shrinking, each marked by
 * a flag and timed by the shared mTimer, which restarts at every phase change. Fire sets the first
 * flag and records the position; Update does the rest and leaves the object alone until a phase is
 * active. One table of member pointers drives saving, loading, cloning and the inspector, so those
 * four handle the same fields.
 */
#include "Game/Camera/Laser.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/FRC.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/JsonFields.h"

namespace
{
constexpr const char* kName = "Laser";

struct Tuning
{
    const char* key;
    const char* label;
    // A pointer to a member, applied to a particular laser with this->* or copy->*.
    float Laser::*field;
};

// A new tuning value needs a row here to be saved, loaded, cloned and editable. The key is the
// JSON name, so changing it stops existing data from being read.
constexpr Tuning kTunings[] = {
    {"maxScalex", "Laser Width at maximum", &Laser::maxScalex},
    {"maxScaley", "Laser Height at maximum", &Laser::maxScaley},
    {"growTime", "Time it takes to grow", &Laser::growTime},
    {"stayTime", "Time it stays at max", &Laser::stayTime},
    {"fadeTime", "Time it takes to shrink", &Laser::fadeTime},
};
} // namespace

void Laser::ToJson(nlohmann::json& j) const
{
    for (const Tuning& tuning : kTunings)
        j[tuning.key] = static_cast<double>(this->*tuning.field);
}

void Laser::FromJson(const nlohmann::json& j)
{
    for (const Tuning& tuning : kTunings)
        JsonFields::ReadFloat(j, tuning.key, this->*tuning.field, kName);
}

void Laser::Initialize()
{
    LogicComponent::Initialize();
    mTransform = mOwner ? mOwner->GetComponent<TransformComponent>() : nullptr;
}

// Looks the transform up on demand, so Fire also works before Initialize has cached it.
TransformComponent* Laser::FindTransform()
{
    if (!mTransform && mOwner)
        mTransform = mOwner->GetComponent<TransformComponent>();
    return mTransform;
}

void Laser::Fire()
{
    TransformComponent* transform = FindTransform();
    // All three flags are set, so firing during any phase restarts the beam from the beginning.
    growing = true;
    staying = false;
    shrinking = false;
    mTimer = 0.0f;
    if (!transform)
        return;
    transform->SetWorldScale({0.0f, 0.0f});
    mFirePosition = transform->GetWorldPosition();
}

void Laser::Update()
{
    TransformComponent* transform = FindTransform();
    if (!transform)
        return;
    mTimer += static_cast<float>(FRC::Instance()->GetDeltaTime());
    if (growing)
    {
        // A zero grow time means full size at once.
        const float share = growTime > 0.0f ? mTimer / growTime : 1.0f;
        const float width = share * maxScalex;
        if (anchored)
        {
            glm::vec3 position = transform->GetWorldPosition();
            // The object scales about its centre, so moving it by half the added width keeps the
            // back end still: growing from 0 to 100 wide shifts it by 50. The old width must be
            // read before SetWorldScale below replaces it.
            const float shift = (width - transform->GetWorldScale().x) * 0.5f;
            position.x += facing ? shift : -shift;
            transform->SetWorldPosition(position);
        }
        transform->SetWorldScale({width, share * maxScaley});
        if (mTimer >= growTime)
        {
            growing = false;
            staying = true;
            mTimer = 0.0f;
        }
    }
    // A separate test, not an else: with a zero stayTime the beam goes from growing to shrinking
    // within the same frame.
    if (staying && mTimer >= stayTime)
    {
        staying = false;
        shrinking = true;
        mTimer = 0.0f;
    }
    if (shrinking)
    {
        // A zero fade time means gone at once.
        if (fadeTime > 0.0f && mTimer <= fadeTime)
        {
            const float width = transform->GetWorldScale().x;
            // Only the height fades: with the defaults, 0.1 s into the 0.3 s fade it is 15 - 5 =
            // 10.
            transform->SetWorldScale({width, maxScaley - mTimer / fadeTime * maxScaley});
        }
        else
        {
            // The shrinking flag stays set, so an anchored beam is put back at its firing position
            // each frame until it is fired again.
            if (anchored)
                transform->SetWorldPosition(mFirePosition);
            transform->SetWorldScale({0.0f, 0.0f});
        }
    }
}

IComp* Laser::CloneComponent() const
{
    Laser* copy = Factory::Instance()->Create<Laser>();
    for (const Tuning& tuning : kTunings)
        copy->*tuning.field = this->*tuning.field;
    return copy;
}

bool Laser::Edit()
{
    bool ended = false;
    ImGui::Text("Laser Editor");
    for (const Tuning& tuning : kTunings)
    {
        // Equal minimum and maximum values mean no limits in ImGui.
        ImGui::DragFloat(tuning.label, &(this->*tuning.field), 1.0f, 0.0f, 0.0f, "%.3f");
        // Refers to the item drawn last, so it must directly follow its drag field.
        ended |= ImGui::IsItemDeactivatedAfterEdit();
    }
    return ended;
}
