#pragma once
#include <cstdint>

#include "Engine/TransformData.h"
#include "Graphics/Renderable.h"

// A shape filled with a second, separately placed picture: the mask texture is drawn into a
// private target, the filler is multiplied into it with its own position, scale and angle, and
// the result goes into the HDR target at the owner's depth. Drawn in the masks pass with blending
// off; the render manager remakes the target at every window size change.
class MaskRenderable : public Renderable
{
    VORLUNE_TYPE(MaskRenderable, nullptr)

public:
    static constexpr const char* kFillerShader = "MaskFiller.shader";
    static constexpr const char* kCompositeShader = "Mask.shader";

    // Makes its target now, or queues itself in the scene while the loader thread builds a level.
    MaskRenderable();
    // Leaves the scene's queue of masks waiting for a target.
    ~MaskRenderable() override;

    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;
    // Nothing: the shader the constructor chose stays whatever the flags say.
    void Initialize() override;
    // Deletes the target now, or queues it in the scene while a level loads.
    void Shutdown() override;
    // A new mask with its defaults; nothing is copied.
    IComp* CloneComponent() const override;
    bool Edit() override;
    // The pass has bound the shader, set "CamToProj" and stored it in mCamToProj.
    void Render() override;

    // A window-sized RGBA16F target with linear filtering and clamped edges; it stays bound.
    void CreateRenderTarget();
    // Framebuffer and colour texture.
    void DeleteRenderTarget();

    // Its private render target; the render manager remakes both at every window size change.
    uint32_t mFramebuffer = 0;
    uint32_t mColorTexture = 0;
    Resource<Texture>* mFillerTexture = nullptr;
    // Where the filler quad goes, in the world; no area until a scale is given.
    TransformData mMaskTransform{glm::vec3(0.0f), glm::vec3(0.0f), 0.0f};

private:
    void LeaveTargetQueue();
};
