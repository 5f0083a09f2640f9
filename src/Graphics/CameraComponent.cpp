/*
 * Builds the view and projection matrices for a camera attached to an object, and stores, loads,
 * copies and edits its settings. UpdateView combines the owner's world position and angle with the
 * two offsets, while UpdateProjection depends on the Camera's view rectangle alone. The getters
 * return the cached results, so UpdateMatrices has to run after the owner moves or the settings
 * change. Both matrices start as zero and are unusable before that first run. The owner transforms
 * are computed afresh on each call and leave the offsets out.
 */
#include "Graphics/CameraComponent.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/Console.h"
#include "Engine/TransformComponent.h"
#include "Space/Space.h"

namespace
{
const glm::vec4 kOutlineColour{1.0f, 0.5f, 0.0f, 1.0f};
// Height per unit of width: 1280 x 0.5625 = 720.
constexpr float kAspect = 0.5625f; // 16:9

// Null covers a missing key, a value that isn't an array and one that is too short; extra elements
// are ignored. Element types aren't checked, so get throws on a string. The pointer leads into the
// JSON and lasts no longer than it does.
const nlohmann::json* FindArray(const nlohmann::json& object, const char* key, size_t minimum)
{
    auto it = object.find(key);
    if (it == object.end() || !it->is_array() || it->size() < minimum)
        return nullptr;
    return &*it;
}

bool DragRow(const char* label, float* value)
{
    // With minimum and maximum both 0, ImGui applies no limits. The edit query has to follow
    // directly, as it asks about the last widget.
    ImGui::DragFloat(label, value, 1.0f, 0.0f, 0.0f, "%.3f");
    const bool ended = ImGui::IsItemDeactivatedAfterEdit();
    ImGui::NextColumn();
    return ended;
}
} // namespace

CameraComponent::CameraComponent() : IComp("CameraComponent") {}

void CameraComponent::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
    const ViewportRect& v = mCamera.mViewport;
    const glm::vec4& c = mCamera.mClearColor;
    nlohmann::json& camera = j["Camera"];
    // Starts from an empty object, so nothing from an earlier "Camera" in j remains.
    camera = nlohmann::json::object();
    camera["ClearColor"] = {static_cast<double>(c.r), static_cast<double>(c.g), static_cast<double>(c.b),
                            static_cast<double>(c.a)};
    camera["ShouldClear"] = mCamera.mShouldClear;
    camera["ViewRectangle"] = {static_cast<double>(mCamera.mViewRectangle.x),
                               static_cast<double>(mCamera.mViewRectangle.y)};
    // This order differs from the field order of ViewportRect and has to match the reading in
    // FromJson. The full window is stored as [1, 0, 0, 1].
    camera["Viewport"] = {static_cast<double>(v.top), static_cast<double>(v.left), static_cast<double>(v.bottom),
                          static_cast<double>(v.right)};
}

// Keys are applied as they are read, so if a later one throws, the earlier ones stay changed.
void CameraComponent::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
    auto found = j.find("Camera");
    if (found == j.end())
        return;
    // Throws the library's type error when "Camera" is not an object, like any other wrong type.
    found->get_ref<const nlohmann::json::object_t&>();
    const nlohmann::json& camera = *found;
    if (const nlohmann::json* c = FindArray(camera, "ClearColor", 4))
        mCamera.mClearColor = {(*c)[0].get<float>(), (*c)[1].get<float>(), (*c)[2].get<float>(), (*c)[3].get<float>()};
    if (auto it = camera.find("ShouldClear"); it != camera.end())
        mCamera.mShouldClear = it->get<bool>();
    if (const nlohmann::json* r = FindArray(camera, "ViewRectangle", 2))
    {
        // Both sides are judged before either is kept: [1600, 0] is refused whole and the previous
        // size stays, not a mix of the two.
        const glm::vec2 size((*r)[0].get<float>(), (*r)[1].get<float>());
        // A zero, negative or overflowing size would make the projection divide by zero.
        if (std::isfinite(size.x) && std::isfinite(size.y) && size.x > 0.0f && size.y > 0.0f)
            mCamera.mViewRectangle = size;
        else
            Console::Instance()->Print("CameraComponent \"%s\": ViewRectangle %g x %g is not a positive size; kept %g x %g\n",
                                       name.c_str(), static_cast<double>(size.x), static_cast<double>(size.y),
                                       static_cast<double>(mCamera.mViewRectangle.x),
                                       static_cast<double>(mCamera.mViewRectangle.y));
    }
    if (const nlohmann::json* v = FindArray(camera, "Viewport", 4))
    {
        ViewportRect& viewport = mCamera.mViewport;
        viewport.top = (*v)[0].get<float>();
        viewport.left = (*v)[1].get<float>();
        viewport.bottom = (*v)[2].get<float>();
        viewport.right = (*v)[3].get<float>();
    }
}

IComp* CameraComponent::CloneComponent() const
{
    CameraComponent* copy = Factory::Instance()->Create<CameraComponent>();
    copy->CopyFrom(*this);
    return copy;
}

// The owner isn't taken over, so the copy looks from wherever its own owner stands. A new copy's
// matrices remain zero until UpdateMatrices runs on it.
void CameraComponent::CopyFrom(const CameraComponent& other)
{
    name = other.name;
    mCamera.mUID = other.mCamera.mUID;
    mCamera.name = other.mCamera.name;
    mCamera.enabled = other.mCamera.enabled;
    mCamera.mViewport = other.mCamera.mViewport;
    mCamera.mShouldClear = other.mCamera.mShouldClear;
    mCamera.mClearColor = other.mCamera.mClearColor;
    mCamera.mViewRectangle = other.mCamera.mViewRectangle;
    mCamera.mSizeToWindow = other.mCamera.mSizeToWindow;
    mRotationOffset = other.mRotationOffset;
    mPositionOffset = other.mPositionOffset;
}

void CameraComponent::UpdateMatrices()
{
    UpdateView();
    UpdateProjection();
}

void CameraComponent::UpdateView()
{
    const TransformComponent* transform = mOwner ? mOwner->GetComponent<TransformComponent>() : nullptr;
    if (!transform)
        return;
    // The view undoes the owner's placement: move the world by minus its position, then turn it by
    // minus its angle. With no offsets and no angle, an owner at (100, 50) puts the world point
    // (110, 50) at (10, 0). The position offset is added before the turn, so it runs along the
    // world's axes. The owner's z counts too: with GLM's default right-handed setup, visible
    // things lie 0.01 to 1000 below it in z.
    const glm::vec3& p = transform->GetWorldPosition();
    const glm::mat4 turn =
        glm::rotate(glm::mat4(1.0f), mRotationOffset - transform->GetWorldAngle(), glm::vec3(0.0f, 0.0f, 1.0f));
    mView = turn * glm::translate(glm::mat4(1.0f), glm::vec3(mPositionOffset.x - p.x, mPositionOffset.y - p.y, -p.z));
}

void CameraComponent::UpdateProjection()
{
    // Needs no owner. A new view rectangle shows up in the matrix after this has run.
    mProjection = mCamera.GetProjection();
}

glm::mat4 CameraComponent::GetInverseProjection() const
{
    // Call after UpdateProjection: the initial zero matrix has no inverse.
    return glm::inverse(mProjection);
}

glm::mat4 CameraComponent::ComputeOwnerInverseTransform() const
{
    glm::vec3 position(0.0f);
    float angle = 0.0f;
    if (const TransformComponent* transform = mOwner ? mOwner->GetComponent<TransformComponent>() : nullptr)
    {
        // z is dropped here, unlike in UpdateView, so this is a flat 2D placement and not a
        // substitute for the view matrix.
        position = {transform->GetWorldPosition().x, transform->GetWorldPosition().y, 0.0f};
        angle = transform->GetWorldAngle();
    }
    const glm::mat4 placed = glm::translate(glm::mat4(1.0f), position);
    return glm::inverse(glm::rotate(placed, angle, glm::vec3(0.0f, 0.0f, 1.0f)));
}

glm::mat4 CameraComponent::GetOwnerTransform() const
{
    // Inverting the inverse gives back translate x rotate, from the owner's local space to the
    // world. For an owner at (5, 0) turned 90 degrees, local (1, 0) lands on (5, 1).
    return glm::inverse(ComputeOwnerInverseTransform());
}

bool CameraComponent::Edit()
{
    bool ended = false;
    const TransformComponent* transform = mOwner ? mOwner->GetComponent<TransformComponent>() : nullptr;
    if (transform && mOwner->GetSpace())
    {
        const glm::vec3& p = transform->GetWorldPosition();
        // Drawn at z 0 with the size cut to whole units, and before the fields below, so an edit
        // made in this call appears in the outline on the next one.
        mOwner->GetSpace()->DrawDebugBox(glm::vec3(p.x, p.y, 0.0f), static_cast<int32_t>(mCamera.mViewRectangle.x),
                                         static_cast<int32_t>(mCamera.mViewRectangle.y), kOutlineColour, 0.0f);
    }

    ViewportRect& viewport = mCamera.mViewport;
    ImGui::TextUnformatted("Viewport");
    ImGui::PushID("Viewport");
    ImGui::Columns(2, "Viewport", false);
    // |= evaluates its right side even when ended is already true; with a short-circuiting || the
    // remaining rows would vanish for that frame.
    ended |= DragRow("Left", &viewport.left);
    ended |= DragRow("Right", &viewport.right);
    ended |= DragRow("Bottom", &viewport.bottom);
    ended |= DragRow("Top", &viewport.top);
    // Back to one column before the ID is popped, so the next heading isn't laid out inside the
    // table.
    ImGui::Columns(1);
    ImGui::PopID();

    ImGui::TextUnformatted("ViewRectangle");
    ImGui::PushID("ViewRectangle");
    ImGui::Columns(2, "ViewRectangle", false);
    ended |= DragRow("X", &mCamera.mViewRectangle.x);
    // Runs on each call, dragged or not: a loaded 800 x 600 turns into 800 x 450 as soon as the
    // inspector shows it.
    mCamera.mViewRectangle.y = mCamera.mViewRectangle.x * kAspect;
    ImGui::Columns(1);
    ImGui::PopID();
    return ended;
}
