#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <nlohmann/json_fwd.hpp>

#include "Core/IComp.h"
#include "Graphics/Camera.h"

// A camera carried by an object: every one of a space draws that space, and the space's active
// set is gathered around them. Looks from its owner's world position and angle; the render manager
// rebuilds the matrices every frame before anything is drawn.
class CameraComponent : public IComp
{
    VORLUNE_TYPE(CameraComponent, "IComp")

public:
    CameraComponent();

    // "Camera" with "ClearColor", "ShouldClear", "ViewRectangle" and "Viewport" (top, left,
    // bottom, right). Short arrays keep the previous values; a view size that is not a finite
    // positive number is refused with a console line. Wrong JSON types throw.
    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;
    void Update() override { UpdateMatrices(); }
    IComp* CloneComponent() const override;
    // Viewport and view width (the height follows at 16:9); draws the view's outline.
    bool Edit() override;

    void UpdateMatrices();
    // Needs the owner's transform; without one the view keeps its previous value.
    void UpdateView();
    void UpdateProjection();

    glm::mat4 GetCamToProj() const { return mProjection * mView; }
    glm::mat4 GetView() const { return mView; }
    glm::mat4 GetProjection() const { return mProjection; }
    glm::mat4 GetInverseProjection() const;
    // inverse(translate(owner x, y, 0) x rotate(owner angle)); identity parts without a transform.
    glm::mat4 ComputeOwnerInverseTransform() const;
    glm::mat4 GetOwnerTransform() const;
    ViewportRect& GetViewport() { return mCamera.GetViewport(); }
    Camera& GetCamera() { return mCamera; }
    const Camera& GetCamera() const { return mCamera; }
    // Name, the camera's settings (with its uid, name and flag) and both offsets; not the matrices.
    void CopyFrom(const CameraComponent& other);

    Camera mCamera;
    float mRotationOffset = 0.0f; // radians, added to the view's turn
    glm::vec2 mPositionOffset{0.0f, 0.0f};
    glm::mat4 mView{0.0f};
    glm::mat4 mProjection{0.0f};
};
