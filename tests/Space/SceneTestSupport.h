#pragma once
#include <string>
#include <vector>

#include "Core/IComp.h"
#include "Graphics/GLThread.h"
#include "Support/TempDataDir.h"

class Scene;

// A fresh data folder and fresh singletons per test; the scene's spaces are freed at the end.
class SceneTestBase
{
protected:
    SceneTestBase();
    ~SceneTestBase();

    // Copies tests/fixtures/levels/<fixture> to data/Levels/<file> and answers "./data/Levels/<file>".
    std::string PlaceLevel(const std::string& fixture, const std::string& file) const;
    static std::vector<std::string> SpaceNames();
    static std::string LastConsoleLine();

    TempDataDir mDir;
    Scene* mScene = nullptr;
    // The count is process-wide: what an earlier test of this process ran off the GL thread is not
    // this one's.
    const uint32_t mViolationsAtStart = GLThreadViolations();
};

// Counts its Initialize calls, so a test sees whether play was started on it.
class CountingComp : public IComp
{
public:
    CountingComp() : IComp("CountingComp") {}
    void Initialize() override { ++sInitializeCalls; }
    static int sInitializeCalls;
};
