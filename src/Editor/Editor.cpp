#include "Editor/Editor.h"

#include <nlohmann/json.hpp>

#include "Core/GameObject.h"
#include "Editor/EditorStateMachine.h"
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
