/*
 * Carries out the long-running level jobs: loading the next level, starting play from the editor
 * and writing checkpoint files.
 */
#include "Space/LevelTasks.h"

#include "Editor/Menus.h"
#include "Engine/MainEngine.h"
#include "Engine/Resource.h"
#include "Engine/Settings.h"
#include "Platform/FileSystem.h"
#include "Space/Level.h"
#include "Space/Scene.h"

void LoadLevelTask(Scene* scene)
{
    // Cleared first, so both an empty path and a failed load return with it false.
    scene->mLastLoadSucceeded = false;
    const std::string path = scene->mNextLevel ? scene->mNextLevel->GetPath() : std::string();
    if (path.empty() || !scene->LoadLevel(path))
        return;
    scene->mLastLoadSucceeded = true;
    if (!Settings::Instance()->mInEditor)
    {
        MainEngine::Instance()->ClearSystems();
        MainEngine::Instance()->StartGame();
    }
}

void PlayLevelTask(Menus* menus)
{
    Scene::Instance()->SaveLevel();
    Settings::Instance()->mInEditor = false;
    MainEngine::Instance()->StartGame();
    // Stored last with release order: a thread that reads true with acquire order also sees the
    // effects of the save and the start.
    menus->mPlayLoadDone.store(true, std::memory_order_release);
}

std::string CheckpointSnapshotPath(int32_t number)
{
    return MainEngine::Instance()->GetCheckpointFolder() + "Checkpoint_" + std::to_string(number) + ".lvl";
}

void SaveCheckpointTask(const std::string& snapshot, int32_t number)
{
    FileSystem::WriteFileAtomic(CheckpointSnapshotPath(number), snapshot);
}
