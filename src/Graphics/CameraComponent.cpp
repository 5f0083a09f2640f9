#include "Graphics/CameraComponent.h"

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"

namespace
{
constexpr float kNear = 0.01f;
constexpr float kFar = 1000.0f;
} // namespace

CameraComponent::CameraComponent() : IComp("CameraComponent") {}

CameraComponent::~CameraComponent() = default;

void CameraComponent::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
    nlohmann::json camera = mCameraSettings ? *mCameraSettings : nlohmann::json::object();
    camera["ViewRectangle"] = {static_cast<double>(mViewRectangle.x), static_cast<double>(mViewRectangle.y)};
    j["Camera"] = std::move(camera);
}

void CameraComponent::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
    auto camera = j.find("Camera");
    if (camera == j.end() || !camera->is_object())
        return;
    mCameraSettings = std::make_unique<nlohmann::json>(*camera);
    auto rectangle = camera->find("ViewRectangle");
    if (rectangle != camera->end() && rectangle->is_array() && rectangle->size() >= 2)
        mViewRectangle = {(*rectangle)[0].get<float>(), (*rectangle)[1].get<float>()};
}

glm::mat4 CameraComponent::GetCamToProj() const
{
    glm::vec3 position(0.0f);
    if (mOwner)
        if (auto* transform = mOwner->GetComponent<TransformComponent>())
            position = transform->GetWorldPosition();
    const float halfWidth = mViewRectangle.x * 0.5f;
    const float halfHeight = mViewRectangle.y * 0.5f;
    const glm::mat4 projection = glm::ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, kNear, kFar);
    return projection * glm::translate(glm::mat4(1.0f), -position);
}
