#include "Editor/EditorSession.h"

#include <SDL2/SDL.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Editor/Editor.h"
#include "Editor/EditorStateMachine.h"
#include "Engine/InputManager.h"
#include "Engine/MainEngine.h"
#include "Engine/TransformComponent.h"
#include "Engine/Window.h"
#include "Graphics/EditorCamera.h"
#include "Graphics/RenderManager.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Support/RunCommand.h"

namespace
{
// Enough frames for the X server to deliver what a tool sent; a test that needs more has failed.
constexpr int kPatience = 300;

void XDo(const std::string& arguments)
{
    RunCommand("xdotool " + arguments);
}
} // namespace

void EditorSession::SetUp()
{
    MainEngine* engine = MainEngine::Instance();
    const char* argv[] = {"Vorlune", "--editor"};
    engine->ReadArguments(2, argv);
    ASSERT_TRUE(engine->Initialize());
    SDL_RaiseWindow(Window::Instance()->GetSDLWindow());
    MoveTo({-600.0f, -330.0f}); // a corner of the view, away from what the tests place
    Frames(2);
}

void EditorSession::TearDown()
{
    MainEngine::Instance()->Shutdown();
}

void EditorSession::Frames(int count)
{
    MainEngine::Instance()->RunFrames(count, 1.0 / 60.0);
}

void EditorSession::MoveTo(glm::vec2 world)
{
    const Window* window = Window::Instance();
    const EditorCamera* camera = RenderManager::Instance()->GetEditorCamera();
    const glm::vec2 size(window->GetWidth(), window->GetHeight());
    const glm::vec2 view = world - glm::vec2(camera->mPosition);
    const glm::vec2 fromCentre = view * size / camera->GetSize();
    const int x = static_cast<int>(size.x / 2 + fromCentre.x), y = static_cast<int>(size.y / 2 - fromCentre.y);
    SDL_WarpMouseInWindow(window->GetSDLWindow(), x, y);
    const glm::vec2 expected(static_cast<float>(x) - size.x / 2, size.y / 2 - static_cast<float>(y));
    for (int i = 0; i < kPatience && InputManager::Instance()->GetMousePosition() != expected; ++i)
        Frames(1);
    ASSERT_EQ(InputManager::Instance()->GetMousePosition(), expected);
    Frames(1);
}

void EditorSession::Press(int button)
{
    XDo("mousedown " + std::to_string(button));
    for (int i = 0; i < kPatience && !InputManager::Instance()->mMouseButtons[button]; ++i)
        Frames(1);
    ASSERT_TRUE(InputManager::Instance()->mMouseButtons[button]) << "button " << button;
}

void EditorSession::Release(int button)
{
    XDo("mouseup " + std::to_string(button));
    for (int i = 0; i < kPatience && InputManager::Instance()->mMouseButtons[button]; ++i)
        Frames(1);
    ASSERT_FALSE(InputManager::Instance()->mMouseButtons[button]) << "button " << button;
}

void EditorSession::Click(int button)
{
    Press(button);
    Frames(2);
    Release(button);
    Frames(2);
}

void EditorSession::KeyDown(const std::string& key, int scancode)
{
    XDo("keydown " + key);
    for (int i = 0; i < kPatience && !InputManager::Instance()->mKeys[scancode]; ++i)
        Frames(1);
    ASSERT_TRUE(InputManager::Instance()->mKeys[scancode]) << key;
}

void EditorSession::KeyUp(const std::string& key, int scancode)
{
    XDo("keyup " + key);
    for (int i = 0; i < kPatience && InputManager::Instance()->mKeys[scancode]; ++i)
        Frames(1);
    ASSERT_FALSE(InputManager::Instance()->mKeys[scancode]) << key;
}

bool EditorSession::ClickItem(ImGuiWindow* window, unsigned itemId)
{
    if (!window)
        return false;
    const Window* game = Window::Instance();
    const EditorCamera* editorCamera = RenderManager::Instance()->GetEditorCamera();
    const glm::vec2 unitsPerPixel = editorCamera->GetSize() / glm::vec2(game->GetWidth(), game->GetHeight());
    const glm::vec2 camera(editorCamera->mPosition);
    // Most items start at the window's left edge: that strip first, then the whole window.
    const float left = window->Pos.x + 10.0f;
    for (const float right : {left + 1.0f, window->Pos.x + window->Size.x})
        for (float y = window->Pos.y + 2.0f; y < window->Pos.y + window->Size.y; y += 4.0f)
            for (float x = left; x < right; x += 24.0f)
            {
                const glm::vec2 world = camera + glm::vec2(x - game->GetWidth() / 2.0f, game->GetHeight() / 2.0f - y) *
                                                     unitsPerPixel;
                MoveTo(world);
                Frames(1);
                if (ImGui::GetCurrentContext()->HoveredIdPreviousFrame == itemId)
                {
                    Click(1);
                    return true;
                }
            }
    return false;
}

GameObject* EditorSession::MakeObject(const std::string& objectName, glm::vec2 centre, glm::vec2 size, Space* space)
{
    if (!space)
        space = Scene::Instance()->FindSpace("Main");
    GameObject* object = space->CreateObject(objectName);
    auto* transform = Factory::Instance()->Create<TransformComponent>();
    object->AddComponent(transform);
    transform->SetWorldPosition({centre, 0.0f});
    transform->SetWorldScale(size);
    return object;
}

std::string EditorSession::StateName() const
{
    return Machine()->GetCurrentStateName();
}

EditorStateMachine* EditorSession::Machine() const
{
    return Editor::Instance()->GetStateMachine();
}
