#include "Editor/Editor.h"

#include <nlohmann/json.hpp>

#include "Core/GameObject.h"
#include "Editor/EditorStateMachine.h"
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
