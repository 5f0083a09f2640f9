/*
 * Draws a component's owner as one textured, tinted quad, and holds the saving, sorting and
 * inspector code that goes with it. Render fills in whichever uniforms the currently bound program
 * has, then draws the mesh into the HDR framebuffer. FromJson and the inspector change only the
 * bloom and HDR flags, so Initialize has to run afterwards for the shader to follow, while
 * EnableBloom and DisableBloom swap it at once. Textures are held as resource pointers looked up
 * by path. The combo at the end identifies a held texture by its position in the path-ordered map.
 */
#include "Graphics/Renderable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <GL/glew.h>
#include <glm/gtc/type_ptr.hpp>
#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/DumpResource.h"
#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/Resource.h"
#include "Engine/ResourceManager.h"
#include "Engine/TransformComponent.h"
#include "Graphics/GLThread.h"
#include "Graphics/Mesh.h"
#include "Graphics/RenderManager.h"
#include "Graphics/Shader.h"
#include "Graphics/Texture.h"
#include "Platform/FileDialog.h"

namespace
{
// Uniforms go to the program the pass has bound, which need not be mShader's. With none bound this
// is 0, and Shader::Location then answers -1 for any name.
GLint CurrentProgram()
{
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    return program;
}

GLint Location(GLint program, const char* uniform)
{
    return Shader::Location(static_cast<GLuint>(program), uniform);
}

void SetInt(GLint program, const char* uniform, GLint value)
{
    // A location of -1 means the program has no such uniform. Skipping it lets one drawing path
    // serve shaders with different sets of uniforms.
    if (const GLint at = Location(program, uniform); at >= 0)
        glUniform1i(at, value);
}

// An absent key leaves value untouched, so a file that omits a flag keeps the present setting. A
// key holding something other than a boolean makes get throw.
bool ReadBool(const nlohmann::json& j, const char* key, bool& value)
{
    auto it = j.find(key);
    if (it == j.end())
        return false;
    value = it->get<bool>();
    return true;
}

// Null both for a component without an owner and for an owner without a transform, so callers test
// one pointer for the two cases.
const TransformComponent* OwnerTransform(const IComp& component)
{
    const GameObject* owner = component.GetOwner();
    return owner ? owner->GetComponent<TransformComponent>() : nullptr;
}

// The sort key of the translucent pass: rank 0 without a transform, 1 with a NaN z, 2 otherwise.
struct DepthKey
{
    int rank;
    float z;
    bool operator<(const DepthKey& other) const
    {
        // Within rank 0 or rank 1 all keys are equal, and z counts only in rank 2, which no NaN
        // reaches. That keeps this a strict weak ordering, as std::stable_sort requires. {1, 0}
        // sorts before {2, -5} by rank, and {2, -5} before {2, 3} by z.
        if (rank != other.rank)
            return rank < other.rank;
        return rank == 2 && z < other.z;
    }
};

DepthKey KeyOf(const Renderable* drawable)
{
    // A null drawable gets the same rank as one without a transform, so the sort accepts null
    // entries and moves them to the front.
    const TransformComponent* transform = drawable ? OwnerTransform(*drawable) : nullptr;
    if (!transform)
        return {0, 0.0f};
    const float z = transform->GetWorldPosition().z;
    return std::isnan(z) ? DepthKey{1, 0.0f} : DepthKey{2, z};
}
} // namespace

Renderable::Renderable() : Renderable("Renderable") {}

Renderable::Renderable(const char* defaultName) : IComp(defaultName)
{
    // Map lookups only: this may run on the loader thread.
    RenderManager* renderer = RenderManager::Instance();
    // These three pointers are borrowed: the destructor deletes none of them.
    mMesh = renderer->GetMesh(RenderManager::kQuadMesh);
    mTexture = FindResource<Texture>(kDefaultTexture);
    mShader = renderer->GetShader(kBasicShader);
}

// IComp's destructor ends the DumpResource subscription.
Renderable::~Renderable() = default;

const char* Renderable::ShaderNameFor(bool bloom, bool hdr)
{
    // Bloom wins when both flags are set. Render relies on the same precedence when it decides
    // which sampler name to fill in.
    if (bloom)
        return kBloomShader;
    return hdr ? kHdrShader : kBasicShader;
}

void Renderable::Initialize()
{
    mShader = RenderManager::Instance()->GetShader(ShaderNameFor(mBloom, mHDR));
}

// The owner must have a transform, which is dereferenced here without a test; Render checks it
// beforehand. The program must already be in use, since the glUniform calls write to the bound
// one.
void Renderable::DrawQuad(uint32_t framebuffer, uint32_t textureId) const
{
    const TransformComponent* transform = OwnerTransform(*this);
    const GLint program = CurrentProgram();
    const glm::mat4 identity(1.0f);
    const glm::vec3& position = transform->GetWorldPosition();
    const glm::vec3 scale = transform->GetWorldScale();
    if (const GLint at = Location(program, "Identity"); at >= 0)
        glUniformMatrix4fv(at, 1, GL_FALSE, glm::value_ptr(identity));
    if (const GLint at = Location(program, "Pos"); at >= 0)
        glUniform3f(at, position.x, position.y, position.z);
    if (const GLint at = Location(program, "Scale"); at >= 0)
        glUniform3f(at, scale.x, scale.y, 1.0f);
    if (const GLint at = Location(program, "Rotation"); at >= 0)
        glUniform1f(at, transform->GetWorldAngle());
    SetInt(program, "flipX", mFlipX ? 1 : 0);
    SetInt(program, "flipY", mFlipY ? 1 : 0);
    if (const GLint at = Location(program, "ModulColor"); at >= 0)
        glUniform4f(at, mColor.r, mColor.g, mColor.b, mColor.a);
    RenderManager::Instance()->BindFramebuffer(framebuffer);
    glActiveTexture(GL_TEXTURE0);
    // An id of 0 skips the bind, so unit 0 keeps the texture it had before.
    if (textureId != 0)
        glBindTexture(GL_TEXTURE_2D, textureId);
}

void Renderable::Render()
{
    // Both tests must pass before DrawQuad, which needs the transform and makes GL calls.
    if (!OwnerTransform(*this) || !CheckGLThread("Renderable::Render"))
        return;
    DrawQuad(RenderManager::Instance()->mHdrFramebuffer, TextureId(mTexture));
    const GLint program = CurrentProgram();
    // The same condition under which ShaderNameFor picks the HDR shader. Either sampler reads unit
    // 0, the unit DrawQuad made active.
    if (mHDR && !mBloom)
    {
        SetInt(program, "hdrBuffer", 0);
        if (const GLint at = Location(program, "exposure"); at >= 0)
            glUniform1f(at, mExposure);
    }
    else
        SetInt(program, "texture1", 0);
    // The HDR target stays bound for the next drawable: the passes that draw into the window
    // bind it themselves.
    if (mMesh)
        mMesh->Draw();
}

void Renderable::SetTexture(std::string path)
{
    // The lookup may find nothing and replace the texture with null; TextureId then gives 0 and
    // GetTexturePath an empty string.
    mTexture = FindResource<Texture>(path);
}

void Renderable::EnableBloom()
{
    mBloom = true;
    mShader = RenderManager::Instance()->GetShader(kBloomShader);
}

void Renderable::DisableBloom()
{
    mBloom = false;
    mShader = RenderManager::Instance()->GetShader(kBasicShader);
}

// Shader and texture are shared with the other drawable, not duplicated. The mesh, mCamToProj and
// the owner are left as they are.
void Renderable::CopyFrom(const Renderable& other)
{
    enabled = other.enabled;
    mShader = other.mShader;
    mVisible = other.mVisible;
    mTexture = other.mTexture;
    mColor = other.mColor;
    mFlipX = other.mFlipX;
    mFlipY = other.mFlipY;
    mBloom = other.mBloom;
    mHDR = other.mHDR;
    mTranslucent = other.mTranslucent;
    mExposure = other.mExposure;
}

IComp* Renderable::CloneComponent() const
{
    Renderable* copy = Factory::Instance()->Create<Renderable>();
    copy->CopyFrom(*this);
    return copy;
}

bool Renderable::IsBehind(const Renderable& other) const
{
    const TransformComponent* mine = OwnerTransform(*this);
    const TransformComponent* theirs = OwnerTransform(other);
    // A NaN on either side compares false, as does a missing transform. With z -3 here and 2 there
    // the answer is true; equal depths give false both ways.
    return mine && theirs && mine->GetWorldPosition().z < theirs->GetWorldPosition().z;
}

void Renderable::SortBackToFront(std::vector<Renderable*>& drawables)
{
    // Each key is computed once, so the comparisons never go back to the transforms. Drawables
    // with z 5, no transform and z -2 come out as no transform, -2, 5, and equal keys keep their
    // incoming order.
    std::vector<std::pair<DepthKey, Renderable*>> keyed;
    keyed.reserve(drawables.size());
    for (Renderable* drawable : drawables)
        keyed.emplace_back(KeyOf(drawable), drawable);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i)
        drawables[i] = keyed[i].second;
}

std::string Renderable::GetTexturePath() const
{
    return mTexture ? mTexture->GetPath() : std::string();
}

void Renderable::OnDumpResource(DumpResource* /*event*/)
{
    if (mTexture)
        ResourceManager::Instance()->AddUsedResource(mTexture->GetPath());
}

void Renderable::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
    j["IsVisible"] = mVisible;
    j["HDRenabled"] = mHDR;
    j["Bloom"] = mBloom;
    j["CurrentTex"] = GetTexturePath();
    // A double holds every float exactly, so FromJson gets the same channels back.
    j["Color_Modulation"]["Color"] = {static_cast<double>(mColor.r), static_cast<double>(mColor.g),
                                      static_cast<double>(mColor.b), static_cast<double>(mColor.a)};
    j["FlipX"] = mFlipX;
    j["FlipY"] = mFlipY;
    j["Translucent"] = mTranslucent;
}

// The keys read here are optional and match those ToJson writes, so a key renamed in one must be
// renamed in the other. The shader is not touched.
void Renderable::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
    ReadBool(j, "IsVisible", mVisible);
    ReadBool(j, "HDRenabled", mHDR);
    ReadBool(j, "Bloom", mBloom);
    if (auto it = j.find("CurrentTex"); it != j.end())
        SetTexture(it->get<std::string>());
    if (auto it = j.find("Color_Modulation"); it != j.end())
    {
        // Anything but an object is a wrong type, as for every other key.
        const auto& modulation = it->get_ref<const nlohmann::json::object_t&>();
        // A missing colour, a non-array or fewer than four entries leaves the tint alone; entries
        // past the fourth are ignored.
        auto color = modulation.find("Color");
        if (color != modulation.end() && color->second.is_array() && color->second.size() >= 4)
        {
            const nlohmann::json& c = color->second;
            mColor = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>()};
        }
    }
    ReadBool(j, "FlipX", mFlipX);
    ReadBool(j, "FlipY", mFlipY);
    ReadBool(j, "Translucent", mTranslucent);
}

bool Renderable::TexturePathFromDialog(const std::string& chosen, std::string& path)
{
    static const std::string kFolder = "Textures";
    // "Textures" has eight characters, so a string this short could not contain it anyway.
    if (chosen.size() <= 7)
        return false;
    const size_t at = chosen.find(kFolder);
    // The folder name, its separator and at least one character after them.
    if (at == std::string::npos || at + kFolder.size() + 1 >= chosen.size())
        return false;
    // One character after the folder name is skipped as the separator, whichever slash it is. For
    // "C:/Textures/a.png" the folder is found at 3, the rest starts at 3 + 8 + 1 = 12, and the
    // result is "./data/Textures/a.png".
    path = "./data/" + kFolder + "/" + chosen.substr(at + kFolder.size() + 1);
    return true;
}

bool Renderable::Edit()
{
    static TextureChoice choice;
    choice.SetOnce(GetTexturePath());

    bool edited = false;
    ImGui::Checkbox("Visible", &mVisible);
    ImGui::Checkbox("HDR", &mHDR);
    ImGui::Checkbox("Bloom", &mBloom); // the shader follows at the next Initialize
    // This slider writes the render manager's value, shared by everything that reads it. The next
    // one belongs to this drawable alone and reaches the shader only with HDR on and bloom off.
    ImGui::SliderFloat("GlobalExposure", &RenderManager::Instance()->mExposure, 0.0f, 10.0f, "%.3f");
    ImGui::SliderFloat("Exposure", &mExposure, 0.0f, 10.0f, "%.3f");

    if (ImGui::Button("Add Texture"))
    {
        FileDialog dialog;
        std::string path;
        // The order matters: front() needs a non-empty list, and path is filled only once the
        // rewrite succeeds. Type 0 is the one the texture combo lists. The drawable keeps its
        // texture until one is picked there.
        if (dialog.Open("Open Texture") && !dialog.mChosenPaths.empty() &&
            TexturePathFromDialog(dialog.mChosenPaths.front(), path) && GetResourceType(path) == 0)
            ResourceManager::Instance()->Load(path);
    }

    if (const std::string* picked = TextureCombo("Texture", choice))
    {
        SetTexture(*picked);
        edited = true;
        TransformComponent* transform = mOwner ? mOwner->GetComponent<TransformComponent>() : nullptr;
        const Texture* image = mTexture ? mTexture->Get() : nullptr;
        // An image that never decoded is 0 x 0: no aspect to take.
        if (transform && image && image->GetWidth() > 0 && image->GetHeight() > 0)
        {
            // The height stays and the width follows the image: 400 x 200 at height 3 has aspect 2
            // and becomes 6 wide.
            const float aspect = static_cast<float>(image->GetWidth()) / static_cast<float>(image->GetHeight());
            const float height = transform->GetWorldScale().y;
            transform->SetWorldScale({aspect * height, height});
        }
    }

    ImGui::ColorPicker4("Color Modulation", glm::value_ptr(mColor));
    // True only in the frame a widget is let go after a change, so a long drag counts as one edit
    // instead of one per frame.
    edited |= ImGui::IsItemDeactivatedAfterEdit();
    ImGui::SliderFloat("Alpha", &mColor.a, 0.0f, 1.0f, "%.3f");
    edited |= ImGui::IsItemDeactivatedAfterEdit();
    ImGui::Checkbox("FlipX", &mFlipX);
    edited |= ImGui::IsItemDeactivatedAfterEdit();
    ImGui::Checkbox("FlipY", &mFlipY);
    edited |= ImGui::IsItemDeactivatedAfterEdit();
    ImGui::Checkbox("Translucent", &mTranslucent);
    edited |= ImGui::IsItemDeactivatedAfterEdit();
    return edited;
}

uint32_t TextureId(const Resource<Texture>* texture)
{
    const Texture* image = texture ? texture->Get() : nullptr;
    return image ? image->GetId() : 0;
}

int TextureIndex(const std::string& path)
{
    // The index is a position in path order: with a.png, b.png and c.png held, b.png gives 1.
    const auto& textures = ResourceManager::Instance()->Resources(0);
    auto it = textures.find(path);
    return it == textures.end() ? -1 : static_cast<int>(std::distance(textures.begin(), it));
}

void TextureChoice::SetOnce(const std::string& path)
{
    // The inspector calls this every frame; without the flag it would overwrite what the user
    // picked.
    if (mSet)
        return;
    mSet = true;
    mPreview = path;
    mSelected = TextureIndex(path);
}

const std::string* TextureCombo(const char* label, TextureChoice& choice)
{
    const std::string* picked = nullptr;
    // ImGui wants EndCombo only after a BeginCombo that returned true, so a closed list leaves
    // here.
    if (!ImGui::BeginCombo(label, choice.mPreview.c_str()))
        return nullptr;
    int index = 0;
    for (const auto& [path, resource] : ResourceManager::Instance()->Resources(0))
    {
        const bool isSelected = index == choice.mSelected;
        if (ImGui::Selectable(path.c_str(), isSelected))
        {
            choice.mSelected = index;
            choice.mPreview = path;
            // Points at the map's own key, not a copy, so it lasts only as long as that entry.
            picked = &path;
        }
        if (ImGui::IsItemHovered())
        {
            auto* texture = dynamic_cast<Resource<Texture>*>(resource);
            const Texture* image = texture ? texture->Get() : nullptr;
            if (image)
            {
                ImGui::BeginTooltip();
                // Drawn at a fifteenth of its size, so 1500 x 750 shows as 100 x 50. The v
                // coordinate runs from 1 to 0, which turns the image over vertically.
                ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(image->GetId())),
                             ImVec2(static_cast<float>(image->GetWidth()) / 15.0f,
                                    static_cast<float>(image->GetHeight()) / 15.0f),
                             ImVec2(-1.0f, 1.0f), ImVec2(0.0f, 0.0f), ImVec4(1.0f, 1.0f, 1.0f, 1.0f),
                             ImVec4(1.0f, 1.0f, 1.0f, 0.5f));
                ImGui::EndTooltip();
            }
        }
        if (isSelected)
            ImGui::SetItemDefaultFocus();
        // Counted for each entry, picked or not, to stay in step with the positions TextureIndex
        // gives.
        ++index;
    }
    ImGui::EndCombo();
    return picked;
}
