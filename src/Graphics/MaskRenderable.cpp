/*
 * Draws a masked picture in three steps: the mask into a private framebuffer, the filler
 * multiplied over it, and the result into the HDR framebuffer. The same mesh serves each step,
 * while mShader is switched between them and put back at the end. While a level loads, the
 * constructor and Shutdown touch no GL and leave their work in the scene's queues instead. Render
 * draws nothing without an owner's transform or a framebuffer.
 */
#include "Graphics/MaskRenderable.h"

#include <algorithm>

#include <GL/glew.h>
#include <glm/gtc/type_ptr.hpp>
#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/Resource.h"
#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "Engine/Window.h"
#include "Graphics/GLThread.h"
#include "Graphics/Mesh.h"
#include "Graphics/RenderManager.h"
#include "Graphics/Shader.h"
#include "Graphics/Texture.h"
#include "Space/LoadingScreen.h"
#include "Space/Scene.h"

namespace
{
// A program that was never registered, or did not build, cannot draw.
Shader* Usable(Shader* shader)
{
    return shader && shader->GetProgram() != 0 ? shader : nullptr;
}

// Answers null alike for a missing key, a value that is no array and an array that is too short,
// so FromJson can keep the present value in each case. Longer arrays pass, and element types are
// not checked here.
const nlohmann::json* FindArray(const nlohmann::json& object, const char* key, size_t minimum)
{
    auto it = object.find(key);
    if (it == object.end() || !it->is_array() || it->size() < minimum)
        return nullptr;
    return &*it;
}
} // namespace

MaskRenderable::MaskRenderable() : Renderable("MaskRenderable")
{
    mFillerTexture = FindResource<Texture>(kDefaultTexture);
    // When GL work is allowed but this is not the GL thread, neither branch runs and the mask
    // starts without a target; Render skips it until CreateRenderTarget has run.
    Scene* scene = Scene::Instance();
    // Only while the loader thread builds a level is GL off limits; the scene makes the target
    // once the load is over.
    if (!scene->mGLWorkAllowed)
        scene->mMasksAwaitingTarget.push_back(this);
    else if (IsGLThread())
        CreateRenderTarget();
}

MaskRenderable::~MaskRenderable()
{
    // The scene's queue holds plain pointers, so a mask destroyed before its turn has to take
    // itself out. GL names are not freed here; Shutdown does that.
    LeaveTargetQueue();
}

void MaskRenderable::LeaveTargetQueue()
{
    std::vector<MaskRenderable*>& waiting = Scene::Instance()->mMasksAwaitingTarget;
    // Does nothing when the mask isn't queued, so Shutdown and the destructor can both call it.
    waiting.erase(std::remove(waiting.begin(), waiting.end(), this), waiting.end());
}

void MaskRenderable::CreateRenderTarget()
{
    const Window* window = Window::Instance();
    CreateMaskRenderTarget(mFramebuffer, mColorTexture, window->GetWidth(), window->GetHeight());
}

void MaskRenderable::DeleteRenderTarget()
{
    if (!CheckGLThread("MaskRenderable::DeleteRenderTarget"))
        return;
    if (mFramebuffer)
    {
        // Deleting it while bound binds 0, and GL hands the name out again.
        RenderManager::Instance()->ForgetBoundFramebuffer();
        glDeleteFramebuffers(1, &mFramebuffer);
    }
    if (mColorTexture)
        glDeleteTextures(1, &mColorTexture);
    // Zeroed so a second call finds nothing to delete and Render sees that there is no target.
    mFramebuffer = 0;
    mColorTexture = 0;
}

void MaskRenderable::Initialize() {}

void MaskRenderable::Shutdown()
{
    LeaveTargetQueue();
    Scene* scene = Scene::Instance();
    // The scene takes over the names for later deletion. Clearing the members keeps a second
    // Shutdown from handing over or deleting the same names again.
    if (!scene->mGLWorkAllowed)
    {
        if (mFramebuffer)
            scene->mFramebuffersToDelete.push_back(mFramebuffer);
        if (mColorTexture)
            scene->mTexturesToDelete.push_back(mColorTexture);
        mFramebuffer = 0;
        mColorTexture = 0;
        return;
    }
    // Tested first because DeleteRenderTarget checks the thread before anything else: a mask
    // without a target would otherwise count a violation when shut down off the GL thread.
    if (mFramebuffer || mColorTexture)
        DeleteRenderTarget();
}

IComp* MaskRenderable::CloneComponent() const
{
    return Factory::Instance()->Create<MaskRenderable>();
}

void MaskRenderable::Render()
{
    const TransformComponent* transform = mOwner ? mOwner->GetComponent<TransformComponent>() : nullptr;
    // Without a target the clear below would hit the window.
    if (!transform || mFramebuffer == 0 || !CheckGLThread("MaskRenderable::Render"))
        return;
    RenderManager* renderer = RenderManager::Instance();
    // The mask's output has to replace the cleared pixels, alpha included, not mix with them.
    glDisable(GL_BLEND);
    if (Settings::Instance()->mInEditor)
        mCamToProj = renderer->mCamToProj;

    renderer->BindFramebuffer(mFramebuffer);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The mask, with the program the pass bound.
    DrawQuad(mFramebuffer, TextureId(mTexture));
    // The pass chose the program, so GL is asked which one is bound. The sampler is set only where
    // the program has one of that name.
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    if (program)
        if (const GLint at = Shader::Location(static_cast<GLuint>(program), "texture1"); at >= 0)
            glUniform1i(at, 0);
    if (mMesh)
        mMesh->Draw();

    // Kept because mShader points at the filler and composite programs below, and the mask needs
    // its own again afterwards.
    Shader* const own = mShader;
    // The filler multiplies what the mask drew.
    if (Shader* filler = Usable(renderer->GetShader(kFillerShader)))
    {
        mShader = filler;
        filler->Use();
        glEnable(GL_BLEND);
        // Gives source times destination: a filler value of 0.8 over a mask value of 0.5 leaves
        // 0.4, and where the mask left 0 the result stays 0.
        glBlendFunc(GL_DST_COLOR, GL_ZERO);
        glActiveTexture(GL_TEXTURE0);
        if (const uint32_t id = TextureId(mFillerTexture))
            glBindTexture(GL_TEXTURE_2D, id);
        filler->SetMat4("CamToProj", mCamToProj);
        filler->SetMat4("Identity", glm::mat4(1.0f));
        // The filler's placement comes from mMaskTransform alone, so moving the owner doesn't
        // carry the filler along.
        filler->SetVec3("Pos", mMaskTransform.mPosition);
        filler->SetVec3("Scale", mMaskTransform.mScale);
        filler->SetFloat("Rotation", mMaskTransform.mAngle);
        filler->SetInt("flipX", 0);
        filler->SetInt("flipY", 0);
        filler->SetVec4("ModulColor", glm::vec4(1.0f));
        filler->SetInt("scenemaskfiller", 0);
        if (mMesh)
            mMesh->Draw();
    }
    // Stands outside the branch so that ordinary alpha blending is set for the composite even when
    // the filler program can't be used.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // The finished picture into the scene at the owner's depth.
    const float z = (mCamToProj * glm::vec4(transform->GetWorldPosition(), 1.0f)).z;
    if (Shader* composite = Usable(renderer->GetShader(kCompositeShader)))
    {
        mShader = composite;
        composite->Use();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, mColorTexture);
        // Has to come before the draw: sampling mColorTexture while it is still the attached
        // target is undefined in GL.
        renderer->BindFramebuffer(renderer->mHdrFramebuffer);
        composite->SetFloat("z_mask", z);
        composite->SetInt("scenemask", 0);
        if (mMesh)
            mMesh->Draw();
    }
    mShader = own;
}

void MaskRenderable::ToJson(nlohmann::json& j) const
{
    Renderable::ToJson(j);
    j["CurrentTexTwo"] = mFillerTexture ? mFillerTexture->GetPath() : std::string();
    nlohmann::json& placed = j["mask_transform"];
    const glm::vec3& p = mMaskTransform.mPosition;
    placed["Position"] = {static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z)};
    // Just x and y of the scale are saved; FromJson leaves z as it finds it.
    placed["Scale"] = {static_cast<double>(mMaskTransform.mScale.x), static_cast<double>(mMaskTransform.mScale.y)};
    placed["Orientation"] = static_cast<double>(mMaskTransform.mAngle);
}

void MaskRenderable::FromJson(const nlohmann::json& j)
{
    Renderable::FromJson(j);
    // A missing filler key falls back to the default texture, whereas a missing mask_transform, or
    // a missing part of it, leaves the placement unchanged.
    if (auto it = j.find("CurrentTexTwo"); it != j.end())
        mFillerTexture = FindResource<Texture>(it->get<std::string>());
    else
        mFillerTexture = FindResource<Texture>(kDefaultTexture);
    auto found = j.find("mask_transform");
    if (found == j.end())
        return;
    found->get_ref<const nlohmann::json::object_t&>(); // anything but an object is a wrong type
    const nlohmann::json& placed = *found;
    if (const nlohmann::json* p = FindArray(placed, "Position", 3))
        mMaskTransform.mPosition = {(*p)[0].get<float>(), (*p)[1].get<float>(), (*p)[2].get<float>()};
    if (const nlohmann::json* s = FindArray(placed, "Scale", 2))
    {
        mMaskTransform.mScale.x = (*s)[0].get<float>();
        mMaskTransform.mScale.y = (*s)[1].get<float>();
    }
    if (auto it = placed.find("Orientation"); it != placed.end())
        mMaskTransform.mAngle = it->get<float>();
}

bool MaskRenderable::Edit()
{
    Renderable::Edit();
    ImGui::Separator();

    // Its own, apart from the Renderable inspector's "Texture" combo.
    static TextureChoice choice;
    choice.SetOnce(GetTexturePath());
    // Widget ids in ImGui come from labels, so the pushed id keeps this combo apart from those of
    // the base inspector.
    ImGui::PushID("Filler text");
    if (const std::string* picked = TextureCombo("Filler Texture", choice))
    {
        mFillerTexture = FindResource<Texture>(*picked);
        const TransformComponent* transform = mOwner ? mOwner->GetComponent<TransformComponent>() : nullptr;
        const Texture* image = mFillerTexture ? mFillerTexture->Get() : nullptr;
        // An image that never decoded is 0 x 0: no aspect to take.
        if (transform && image && image->GetWidth() > 0 && image->GetHeight() > 0)
        {
            const float aspect = static_cast<float>(image->GetWidth()) / static_cast<float>(image->GetHeight());
            const TransformComponent* parent = transform->GetParent();
            // World height from the local scale and the parent's; the width follows the picture's
            // aspect. A 400 x 200 picture, a local height of 50 and a parent scaled by 2 give
            // height 100 and width 200.
            const float height = transform->GetLocal().mScale.y * (parent ? parent->GetWorld().mScale.y : 1.0f);
            mMaskTransform.mScale.x = aspect * height;
            mMaskTransform.mScale.y = height;
        }
    }
    ImGui::PopID();
    ImGui::DragFloat3("Filler position", glm::value_ptr(mMaskTransform.mPosition), 1.0f, -1e8f, 1e8f, "%.3f");
    ImGui::DragFloat3("Filler scale", glm::value_ptr(mMaskTransform.mScale), 1.0f, -1e8f, 1e8f, "%.3f");
    ImGui::SliderFloat("Filler Rotation", &mMaskTransform.mAngle, -3.1415f, 3.1415f, "%.3f");
    return false;
}
