#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "Core/PropertyBag.h"
#include "Engine/LogicComponent.h"
#include "Game/ArenaManager/HeldObject.h"

class GameObject;

// The trigger of an arena: spawns two "ArenaBlock" locks left and right of the centre, open at
// start, closes them at every touch of the player and opens them again when the arena ends. Its
// lock offsets and the drawn Y offset ("YOffSet", "mLeftLock", "mRightLock") live in its bag.
class TriggerArena : public LogicComponent
{
    VORLUNE_TYPE(TriggerArena, "LogicComponent")

public:
    static constexpr const char* kPropertyNames[] = {"YOffSet", "mRightLock", "mLeftLock"};
    static constexpr const char* kLockArchetype = "ArenaBlock";

    TriggerArena();
    ~TriggerArena() override;

    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;
    // Joins the logic system, spawns the locks (open), links "Player" and "Camera" of the first
    // space. Missing lock offsets are reported and created; a missing archetype costs a console
    // line and the arena runs without locks.
    void Initialize() override;
    // The designer's drawing, with debug drawing on.
    void Update() override;
    void OnCollisionStarted(GameObject* other) override;
    bool Edit() override;

    // The camera back to following the player, both locks open.
    void EndArena();

    PropertyBag& GetProperties() { return mProperties; }
    GameObject* GetLeftLock() const;
    GameObject* GetRightLock() const;

    GameObject* mCamera = nullptr;
    GameObject* mPlayer = nullptr;
    HeldObject mLeftLock;
    HeldObject mRightLock;
    glm::vec3 mCenter{0.0f, 0.0f, 20.0f};
    glm::vec2 mSize{1.0f, 1.0f};
    glm::vec2 mHorizontalMargins{0.0f, 0.0f}; // left, right
    glm::vec2 mVerticalMargins{0.0f, 0.0f};   // bottom, top
    PropertyBag mProperties;

private:
    void SetLocksEnabled(bool enabled);
    void DrawArena(bool withLocks);
};
