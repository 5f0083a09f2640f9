/*
 * Gives the menu widgets their shared hit tests, click test, lookups and inspector combos. A
 * widget enters the manager's list in Initialize and leaves it in Shutdown; between the two, its
 * Update can ask IsHovered and ClickPressed. Both follow PadMode, so one frame's pointing and
 * clicking come from the same device: the mouse position taken into the space's world, or the
 * cursor object's box.
 */
#include "Game/UI/MenuComponent.h"

#include <cmath>

#include <SDL2/SDL.h>
#include <imgui.h>
#include <glm/glm.hpp>

#include "Core/GameObject.h"
#include "Engine/InputManager.h"
#include "Engine/Resource.h"
#include "Engine/ResourceManager.h"
#include "Engine/TransformComponent.h"
#include "Game/UI/GameMenuManager.h"
#include "Graphics/CameraComponent.h"
#include "Graphics/RenderManager.h"
#include "Graphics/Renderable.h"
#include "Graphics/Texture.h"
#include "Space/Scene.h"
#include "Space/Space.h"

void MenuComponent::Initialize()
{
    GameMenuManager::Instance()->AddMenu(this);
}

// The list holds plain pointers, so a component has to leave it before it is destroyed.
void MenuComponent::Shutdown()
{
    GameMenuManager::Instance()->RemoveMenu(this);
}

bool MenuComponent::PointInBox(const TransformComponent& box, const glm::vec2& point)
{
    const glm::vec3 centre = box.GetWorldPosition();
    const glm::vec3 size = box.GetComputedWorldScale();
    // Half the size reaches to each side: a box 40 wide at x 100 takes points from 80 to 120.
    return std::fabs(centre.x - point.x) <= size.x / 2.0f && std::fabs(centre.y - point.y) <= size.y / 2.0f;
}

bool MenuComponent::BoxesOverlap(const TransformComponent& a, const TransformComponent& b)
{
    const glm::vec3 ca = a.GetWorldPosition();
    const glm::vec3 cb = b.GetWorldPosition();
    const glm::vec3 sa = a.GetComputedWorldScale();
    const glm::vec3 sb = b.GetComputedWorldScale();
    // Boxes meet when their centres are no further apart than half their summed sizes on both
    // axes: widths 40 and 20 touch at a distance of 30.
    return std::fabs(ca.x - cb.x) <= (sa.x + sb.x) / 2.0f && std::fabs(ca.y - cb.y) <= (sa.y + sb.y) / 2.0f;
}

bool MenuComponent::PadMode()
{
    return InputManager::Instance()->mPadUsedLast;
}

bool MenuComponent::IsHovered(const TransformComponent& box, const TransformComponent* cursor, Space* space)
{
    if (PadMode())
        return cursor && BoxesOverlap(box, *cursor);
    return PointInBox(box, MenuMouseWorldPosition(space));
}

bool MenuComponent::ClickPressed()
{
    const InputManager* input = InputManager::Instance();
    return PadMode() ? input->IsPadButtonPressed(SDL_CONTROLLER_BUTTON_A) : input->IsMousePressed(SDL_BUTTON_LEFT);
}

TransformComponent* MenuComponent::FindCursorTransform() const
{
    // A page of its own (the pause menu's settings) needs its own cursor: the pause page's one
    // stops with its space, which would leave the pad nothing to point with.
    Space* own = OwnSpace();
    GameObject* cursor = own ? own->FindObjectByName("Cursor") : nullptr;
    // The search of the whole scene comes second, or another space's cursor could be taken over
    // the widget's own.
    if (!cursor)
        cursor = Scene::Instance()->FindObjectByName("Cursor");
    return cursor ? cursor->GetComponent<TransformComponent>() : nullptr;
}

Space* MenuComponent::OwnSpace() const
{
    return GetOwner() ? GetOwner()->GetSpace() : nullptr;
}

std::string MenuComponent::CurrentTexturePath() const
{
    const Renderable* renderable = GetOwner() ? GetOwner()->GetComponent<Renderable>() : nullptr;
    return renderable && renderable->GetTexture() ? renderable->GetTexture()->GetPath() : std::string();
}

glm::vec2 MenuMouseWorldPosition(Space* space)
{
    const glm::vec2 mouse = InputManager::Instance()->GetMousePosition();
    GameObject* camera = space ? space->FindObjectByName("Camera") : nullptr;
    const CameraComponent* view = camera ? camera->GetComponent<CameraComponent>() : nullptr;
    // Without a camera there is no projection to undo.
    if (!view)
        return mouse;
    const glm::vec3 ndc = ScreenToNdc(glm::vec3(mouse, 0.0f));
    // Runs the drawing transforms backwards, projection first and then view. There is no divide by
    // w, which suits a projection that leaves w at 1, such as an orthographic one.
    const glm::vec4 eye = glm::inverse(view->GetProjection()) * glm::vec4(ndc, 1.0f);
    // w is set to 1 so that the camera's translation applies to the point.
    const glm::vec4 world = glm::inverse(view->GetView()) * glm::vec4(glm::vec3(eye), 1.0f);
    return {world.x, world.y};
}

bool MenuComponent::TextureCombo(TextureChoice& choice, const std::string& startPath, std::string& picked)
{
    const auto& textures = ResourceManager::Instance()->Resources(kTextureResource);
    // A negative selection means nothing was chosen yet; later calls keep the shared choice and
    // ignore startPath.
    if (choice.mSelected < 0 && !startPath.empty())
    {
        choice.mPreview = startPath;
        // The selection is a position in iteration order, the same count the loop below keeps. A
        // path that is not loaded gives the number of textures, which matches no row, while the
        // preview still shows the path.
        choice.mSelected = static_cast<int>(std::distance(textures.begin(), textures.find(startPath)));
    }
    bool changed = false;
    if (ImGui::BeginCombo("Texture", choice.mPreview.c_str()))
    {
        int index = 0;
        for (const auto& [path, resource] : textures)
        {
            if (ImGui::Selectable(path.c_str(), index == choice.mSelected))
            {
                choice.mSelected = index;
                choice.mPreview = path;
                picked = path;
                changed = true;
            }
            auto* texture = dynamic_cast<Resource<Texture>*>(resource);
            // The hover test refers to the Selectable just drawn, so no other item may come
            // between them.
            if (ImGui::IsItemHovered() && texture && texture->Get())
            {
                const Texture& image = *texture->Get();
                ImGui::BeginTooltip();
                // The preview is a fifteenth of the texture's size: 1500 pixels wide shows as 100.
                ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(image.mGLTexture)),
                             ImVec2(static_cast<float>(image.mWidth) * 0.06666667f,
                                    static_cast<float>(image.mHeight) * 0.06666667f));
                ImGui::EndTooltip();
            }
            ++index;
        }
        ImGui::EndCombo();
    }
    return changed;
}

bool MenuComponent::NameCombo(const char* label, const char* id, const char* const* names, int count, int32_t& value)
{
    bool changed = false;
    // The pushed id keeps combos with the same label apart.
    ImGui::PushID(id);
    // A value outside the names, as a level file may hold, shows an empty preview and stays as it
    // is until a pick.
    if (ImGui::BeginCombo(label, value >= 0 && value < count ? names[value] : ""))
    {
        for (int i = 0; i < count; ++i)
            if (ImGui::Selectable(names[i], i == value))
            {
                value = i;
                changed = true;
            }
        ImGui::EndCombo();
    }
    ImGui::PopID();
    return changed;
}
