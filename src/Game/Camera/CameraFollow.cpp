/*
 * Drives a camera from values held by name in a property bag. The constructor has to create the
 * properties first, because Property dereferences what the bag returns. Initialize finds the
 * components, places the camera and records the starting view size and velocity; Update then eases
 * the view, works out mTargetPosition and writes it to the camera. LinkPlayer sets the player
 * pointers for both Initialize and the inspector's drop target.
 */
#include "Game/Camera/CameraFollow.h"

#include <algorithm>
#include <cmath>

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/FRC.h"
#include "Engine/TransformComponent.h"
#include "Graphics/CameraComponent.h"
#include "Physics/RigidBody.h"
#include "Space/Scene.h"
#include "Space/Space.h"

CameraFollow::CameraFollow() : LogicComponent("CameraFollow")
{
    for (const char* propertyName : kPropertyNames)
        mProperties.AddProperty<float>(propertyName);
}

CameraFollow::~CameraFollow()
{
    mProperties.Clear();
}

void CameraFollow::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
    Space* first = Scene::Instance()->GetFirstSpace();
    // Looks the player up by name instead of using mPlayer, so the output doesn't depend on
    // Initialize having run.
    if (GameObject* player = first ? first->FindObjectByName("Player") : nullptr)
    {
        j["pObject"] = player->GetName();
        j["pObjectID"] = static_cast<uint64_t>(player->GetUID());
    }
    mProperties.ToJson(j);
    j["cReturning"] = mReturning;
}

void CameraFollow::FromJson(const nlohmann::json& j)
{
    // The player entries and cReturning are not read back; Initialize finds the player again by
    // name.
    IBase::FromJson(j);
    mProperties.FromJson(j);
}

void CameraFollow::LinkPlayer(GameObject* player)
{
    mPlayer = player;
    mPlayerTransform = player ? player->GetComponent<TransformComponent>() : nullptr;
    mPlayerBody = player ? player->GetComponent<RigidBody>() : nullptr;
}

void CameraFollow::Initialize()
{
    LogicComponent::Initialize();
    mCamera = mOwner ? mOwner->GetComponent<CameraComponent>() : nullptr;
    mCameraTransform = mOwner ? mOwner->GetComponent<TransformComponent>() : nullptr;
    // A reference into the bag: the assignment below replaces any loaded cZCoord with the camera's
    // own depth.
    float& depth = Property("cZCoord");
    if (mCameraTransform)
        depth = mCameraTransform->GetWorldPosition().z;
    if (mCamera)
        mInitialViewSize = mCamera->GetCamera().GetSize();
    // Update raises mVelocity while the player moves, so the starting value is kept here for the
    // reset.
    mInitialVelocity = Property("mVelocity");

    Space* space = mOwner ? mOwner->GetSpace() : nullptr;
    LinkPlayer(space ? space->FindObjectByName("Player") : nullptr);
    if (!mPlayerTransform || !mCameraTransform)
        return;
    const float yOffset = Property("mYOffset");
    const glm::vec3 scaled = mPlayerTransform->GetScaledLocalPosition();
    mCameraTransform->SetWorldPosition({scaled.x, scaled.y + yOffset, depth});
    const glm::vec3& world = mPlayerTransform->GetWorldPosition();
    mTargetPosition = {world.x, world.y + yOffset, depth};
}

void CameraFollow::Update()
{
    if (!mCameraTransform || !mPlayerTransform)
        return;
    const float dt = static_cast<float>(FRC::Instance()->GetDeltaTime());
    if (mCamera)
    {
        // Outside 0..1 the view would run away from its starting size.
        const float s = std::clamp(Property("mTransitionSpeed"), 0.0f, 1.0f);
        Camera& view = mCamera->GetCamera();
        // Starts from the current size each time: with s at 0.1, a width of 1000 and a starting
        // width of 800, the width goes to 980, then 962.
        view.SetSize(view.GetSize() * (1.0f - s) + mInitialViewSize * s);
    }

    const glm::vec3 player = mPlayerTransform->GetScaledLocalPosition();
    const float cameraX = mCameraTransform->GetWorldPosition().x;
    mTargetPosition.y = player.y + Property("mYOffset");
    mDistance = std::fabs(cameraX - player.x);

    if (mPlayerBody)
    {
        float& velocity = Property("mVelocity");
        const float direction = mPlayerBody->GetSpareValue();
        if (direction == 0.0f)
        {
            velocity = mInitialVelocity;
            if (mDistance > kStopDistance)
                mTargetPosition.x += player.x < cameraX ? -velocity * dt : velocity * dt;
        }
        else
        {
            if (player.x == cameraX)
                return;
            // The limit is tested before the addition, so one step can pass it: 99 under a maximum
            // of 100, with an acceleration of 60 and a dt of 0.1, becomes 105 and then stops
            // growing.
            if (velocity < Property("mMaxVelocity"))
                velocity += Property("mAcceleration") * dt;
            mTargetPosition.x += direction > 0.0f ? velocity * dt : -velocity * dt;
        }
    }
    mCameraTransform->SetWorldPosition(mTargetPosition);
}

IComp* CameraFollow::CloneComponent() const
{
    return Factory::Instance()->Create<CameraFollow>();
}

bool CameraFollow::Edit()
{
    ImGui::Button("Player");
    if (ImGui::BeginDragDropTarget())
    {
        if (const ImGuiPayload* payload = ImGui::AcceptDragDropPayload("DND_DEMO_CELL"))
        {
            // The payload holds a GameObject pointer, not the object itself, hence the extra
            // dereference.
            GameObject* dropped = *static_cast<GameObject* const*>(payload->Data);
            if (dropped && dropped->HasTag("Player"))
                LinkPlayer(dropped);
        }
        ImGui::EndDragDropTarget();
    }
    for (const char* propertyName : kEditedNames)
        ImGui::DragFloat(propertyName, &Property(propertyName), 1.0f, 0.0f, 0.0f, "%.3f");
    return false;
}
