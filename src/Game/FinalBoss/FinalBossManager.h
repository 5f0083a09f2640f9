#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "Engine/LogicComponent.h"
#include "Game/ArenaManager/HeldObject.h"

class CameraMachine;
class MaskRenderable;
class Phase;
class SkeletonRenderable;
class Space;

// Runs the final boss fight from the object that marks the arena's centre: builds the arena
// (a centre trigger block, two side walls, the platforms, every phase's objects), waits for the
// player to step into the centre block, runs the phases one after another with a liquid drained
// under a camera shake between two of them, and after the last one goes to the credits.
class FinalBossManager : public LogicComponent
{
    VORLUNE_TYPE(FinalBossManager, "LogicComponent")

public:
    static constexpr const char* kBlockArchetype = "ArenaBlock";
    static constexpr const char* kPlatformArchetype = "Plattform";
    static constexpr const char* kCreditsLevel = "./data/Levels/Credits.lvl";
    static constexpr float kPlatformDepth = 15.0f;
    static constexpr float kLiquidBand = 2.0f;

    FinalBossManager();
    ~FinalBossManager() override;

    void ToJson(nlohmann::json& j) const override;
    // Replaces the phases and the position lists named by the keys present (phases that made
    // their objects clean them up first).
    void FromJson(const nlohmann::json& j) override;
    void Initialize() override;
    void Update() override;
    void LateUpdate() override {}
    void Shutdown() override;
    bool Edit() override;

    void NextPhase();
    void UpdateTransition();

    // The kind of phase for a display name, with its name and this manager; null for an unknown name.
    std::unique_ptr<Phase> MakePhase(const std::string& displayName);

    // What the phases read.
    Space* GetSpace() const;
    glm::vec3 GetCentre() const;
    const std::vector<glm::vec3>& GetPlatformPositions() const { return mPlatformPositions; }
    const std::vector<glm::vec3>& GetFloorSpawnerPositions() const { return mFloorSpawnerPositions; }
    const std::vector<HeldObject>& GetPlatforms() const { return mPlatforms; }
    GameObject* GetCentreBlock() const;
    GameObject* GetLeftBlock() const;
    GameObject* GetRightBlock() const;
    Phase* GetRunningPhase() const;
    bool IsOver() const { return mOver; }

    int mPhaseIndex = 0;
    bool mFightStarted = false;
    std::vector<std::unique_ptr<Phase>> mPhases;
    std::vector<HeldObject> mPlatforms;
    HeldObject mCentreBlock;
    HeldObject mLeftBlock;
    HeldObject mRightBlock;
    HeldObject mCamera;
    HeldObject mPlayer;
    MaskRenderable* mLeftLiquid = nullptr;
    MaskRenderable* mRightLiquid = nullptr;
    SkeletonRenderable* mBossSkeleton = nullptr;
    std::vector<glm::vec3> mPlatformPositions;
    std::vector<glm::vec3> mFloorSpawnerPositions;
    float xScale = 1000.0f;
    bool mTransitionActive = false;
    bool mTransitionDone = false;
    float mTargetLevel = 0.0f;
    CameraMachine* mCameraMachine = nullptr;
    bool mShakeStarted = false;

private:
    // The liquid drained after the running phase: the left one after phases 0 and 1.
    MaskRenderable* TransitionLiquid() const;
    void EndPhase(Phase& phase);
    bool PlayerTouchesCentreBlock() const;
    void ClearPhases();
    void EditPositions(const char* window, const char* header, const char* text, std::vector<glm::vec3>& positions);

    bool mOver = false;
};
