#pragma once
#include <memory>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <nlohmann/json_fwd.hpp>

#include "Core/IComp.h"

// A camera carried by an object: what a space is drawn through, and what the space's active set
// is gathered around. Looks from its owner's world position over its view rectangle.
class CameraComponent : public IComp
{
    VORLUNE_TYPE(CameraComponent, "IComp")

public:
    CameraComponent();
    ~CameraComponent() override;

    // "Camera" with its "ViewRectangle" [width, height]. The other camera settings in the object
    // are kept as read and written back unchanged.
    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;

    const glm::vec2& GetViewRectangle() const { return mViewRectangle; }
    void SetViewRectangle(const glm::vec2& size) { mViewRectangle = size; }
    // Orthographic projection of the view rectangle times the view from the owner's world position
    // (the origin without an owner or transform).
    glm::mat4 GetCamToProj() const;

    // Width and height of the visible world area.
    glm::vec2 mViewRectangle{1280.0f, 720.0f};

private:
    std::unique_ptr<nlohmann::json> mCameraSettings; // the file's "Camera" object, when read
};
