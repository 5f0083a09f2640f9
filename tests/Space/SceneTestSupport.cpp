#include "SceneTestSupport.h"

#include "Core/Singleton.h"
#include "Engine/Console.h"
#include "Engine/Settings.h"
#include "Space/Scene.h"
#include "Space/Space.h"

int CountingComp::sInitializeCalls = 0;

SceneTestBase::SceneTestBase()
{
    // Suites without this base leave a scene behind (objects register their tags in it).
    DeleteAllSingletons();
    Console::Instance();
    // Settings outlive the singleton list: put back what the tests change.
    Settings::Instance()->mStartLevel = "./data/Levels/Logos.lvl";
    Settings::Instance()->mInEditor = false;
    Settings::Instance()->mPaused = false;
    CountingComp::sInitializeCalls = 0;
    mScene = Scene::Instance();
}

SceneTestBase::~SceneTestBase()
{
    Scene::Instance()->Clear();
    DeleteAllSingletons();
}

std::string SceneTestBase::PlaceLevel(const std::string& fixture, const std::string& file) const
{
    mDir.CopyFixture("levels/" + fixture, "data/Levels/" + file);
    return "./data/Levels/" + file;
}

std::vector<std::string> SceneTestBase::SpaceNames()
{
    std::vector<std::string> names;
    for (const Space* space : Scene::Instance()->GetSpaces())
        names.push_back(space->GetName());
    return names;
}

std::string SceneTestBase::LastConsoleLine()
{
    const std::vector<std::string> lines = Console::Instance()->Lines();
    return lines.empty() ? std::string() : lines.back();
}
