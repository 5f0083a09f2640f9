#include "Editor/Editor.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <nlohmann/json.hpp>

#include "Core/GameObject.h"
#include "Editor/EditorStateMachine.h"
#include "Engine/Window.h"
#include "Graphics/RenderManager.h"
#include "Game/Camera/CameraMachine.h"
#include "Game/Camera/PlatformMachine.h"
#include "Game/Enemies/BasicEnemyMachine.h"
#include "Game/Enemies/BasicEnemyTicketMachine.h"
#include "Game/Enemies/ChargerEnemyMachine.h"
#include "Game/Enemies/FlyingEnemyMachine.h"
#include "Game/Enemies/GasEnemyMachine.h"
#include "Game/Enemies/TurretEnemyMachine.h"
#include "Game/Player/MovementMachine.h"
#include "Game/Player/SimpleMovementMachine.h"
#include "Game/UI/LifebarMachine.h"
#include "Platform/FileSystem.h"
#include "Platform/JsonFile.h"

Editor::Editor() : mStateMachine(std::make_unique<EditorStateMachine>())
{
}

Editor::~Editor() = default;

void Editor::SelectObject(GameObject* object)
{
    if (!object)
        return;
    nlohmann::json j = nlohmann::json::object();
    object->ToJson(j);
    FileSystem::CreateDirectories("./data/temp");
    JsonFile::Write(kPickedBeforePath, j);
    mStateMachine->PickObject(object);
    mSelected = object;
}

void Editor::BuildStateMachineList()
{
    mStateMachineList = {
        MovementMachine::StaticType()->name,     SimpleMovementMachine::StaticType()->name,
        BasicEnemyMachine::StaticType()->name,   BasicEnemyTicketMachine::StaticType()->name,
        ChargerEnemyMachine::StaticType()->name, FlyingEnemyMachine::StaticType()->name,
        TurretEnemyMachine::StaticType()->name,  LifebarMachine::StaticType()->name,
        PlatformMachine::StaticType()->name,     GasEnemyMachine::StaticType()->name,
        CameraMachine::StaticType()->name,
    };
}

bool Editor::Initialize()
{
    BuildStateMachineList();
    Window* window = Window::Instance();
    if (!window->GetSDLWindow() || !window->GetContext())
        return true; // no window (tests of the frame order): the editor runs without ImGui
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window->GetSDLWindow(), window->GetContext());
    ImGui_ImplOpenGL3_Init("#version 400");
    mImGuiReady = true;
    return true;
}

void Editor::Update()
{
    if (mImGuiReady)
    {
        if (mFrameStarted)
            ImGui::EndFrame(); // the last frame was never drawn
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        mFrameStarted = true;
    }
    if (mStateMachine->mCurrentState || mStateMachine->mNextState)
        mStateMachine->Update();
}

void Editor::RenderFrame()
{
    if (!mFrameStarted)
        return;
    RenderImGui();
    mFrameStarted = false;
}

void Editor::Shutdown()
{
    if (!mImGuiReady)
        return;
    if (mFrameStarted)
        ImGui::EndFrame();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    mImGuiReady = mFrameStarted = false;
}
