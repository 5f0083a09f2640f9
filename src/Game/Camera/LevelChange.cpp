/*
 * Passes a level path to the scene and raises its change flag, and draws a picker that copies a
 * loaded level's path into the caller's string.
 */
#include "Game/Camera/LevelChange.h"

#include <imgui.h>

#include "Engine/ResourceManager.h"
#include "Space/Scene.h"

void LevelChange::Request(const std::string& path)
{
    Scene* scene = Scene::Instance();
    scene->RequestLevel(path);
    scene->mLevelChangeRequested = true;
}

bool LevelChange::EditLevelName(std::string& levelName)
{
    ImGui::Text("Selected level");
    ImGui::TextUnformatted(levelName.c_str());
    ImGui::Dummy(ImVec2(0.0f, 30.0f));
    bool picked = false;
    // The resource keys are the paths themselves, so they serve as labels.
    for (const auto& [path, level] : ResourceManager::Instance()->Resources(kLevelResource))
        if (ImGui::Button(path.c_str()))
        {
            levelName = path;
            picked = true;
        }
    return picked;
}
