#include "Editor/EditorSession.h"

#include <functional>
#include <string>

#include <SDL2/SDL.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Editor/Editor.h"
#include "Editor/EditorStateMachine.h"
#include "Engine/InputManager.h"
#include "Engine/MainEngine.h"
#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "Engine/Window.h"
#include "Graphics/EditorCamera.h"
#include "Graphics/RenderManager.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Support/RunCommand.h"
#include "Support/Wait.h"

namespace
{
// Frames until the X server has delivered what a tool sent and the input manager read it.
testing::AssertionResult FramesUntilSeen(const std::function<bool()>& seen, const std::string& what)
{
    return Wait::StepUntilSeen(seen, what, [] { MainEngine::Instance()->RunFrames(1, 1.0 / 60.0); });
}

// Marks the focus loss a test pushes, which the filter lets through.
constexpr Sint32 kPushedFocusLoss = 0x7e57;

int DropServerFocusLoss(void*, SDL_Event* event)
{
    return !(event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_FOCUS_LOST &&
             event->window.data1 != kPushedFocusLoss);
}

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
    // Window events of an earlier session's window in this process are not part of any test, nor
    // are the X server's focus changes: a focus loss pauses the game, and one comes whenever the
    // server moves the focus. A test that wants one pushes it (PushFocusLoss).
    SDL_SetEventFilter(DropServerFocusLoss, nullptr);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // The settings outlive an engine: a pause an earlier session of this process left is not
    // part of this one.
    Settings::Instance()->mPaused = false;
    SDL_RaiseWindow(Window::Instance()->GetSDLWindow());
    MoveTo({-600.0f, -330.0f}); // a corner of the view, away from what the tests place
    Frames(2);
}

void EditorSession::TearDown()
{
    MainEngine::Instance()->Shutdown();
    SDL_SetEventFilter(nullptr, nullptr);
}

void EditorSession::PushFocusLoss()
{
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    lost.window.windowID = SDL_GetWindowID(Window::Instance()->GetSDLWindow());
    lost.window.data1 = kPushedFocusLoss;
    SDL_PushEvent(&lost);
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
    ASSERT_TRUE(FramesUntilSeen([&expected] { return InputManager::Instance()->GetMousePosition() == expected; },
                                "the pointer at (" + std::to_string(x) + ", " + std::to_string(y) + ") in the input"));
    Frames(1);
}

void EditorSession::Press(int button)
{
    XDo("mousedown " + std::to_string(button));
    ASSERT_TRUE(FramesUntilSeen([button] { return InputManager::Instance()->mMouseButtons[button]; },
                                "mouse button " + std::to_string(button) + " down in the input"));
}

void EditorSession::Release(int button)
{
    XDo("mouseup " + std::to_string(button));
    ASSERT_TRUE(FramesUntilSeen([button] { return !InputManager::Instance()->mMouseButtons[button]; },
                                "mouse button " + std::to_string(button) + " up in the input"));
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
    ASSERT_TRUE(FramesUntilSeen([scancode] { return InputManager::Instance()->mKeys[scancode]; },
                                "key " + key + " down in the input"));
}

void EditorSession::KeyUp(const std::string& key, int scancode)
{
    XDo("keyup " + key);
    ASSERT_TRUE(FramesUntilSeen([scancode] { return !InputManager::Instance()->mKeys[scancode]; },
                                "key " + key + " up in the input"));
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
