#include "Engine/MainEngine.h"

#include "Platform/UserFolders.h"
#include "Space/Scene.h"

// Stand-ins: the engine's start-up, loop and shutdown replace these.
MainEngine::~MainEngine() = default;

bool MainEngine::Initialize()
{
    return true;
}

void MainEngine::Run() {}
void MainEngine::GameFrame() {}
void MainEngine::EditorFrame() {}
void MainEngine::Shutdown() {}

void MainEngine::StartGame()
{
    Scene::Instance()->InitializeSpaces();
}

void MainEngine::ClearSystems() {}

void MainEngine::RestartSystems()
{
    ClearSystems();
    StartGame();
}

void MainEngine::Quit()
{
    mRunning = false;
}

void MainEngine::PlayFromEditor() {}
void MainEngine::StopPlaying() {}

std::string MainEngine::GetDocumentsPath()
{
    std::string documents = UserFolders::Documents();
    return documents.empty() ? "" : documents + "/";
}
