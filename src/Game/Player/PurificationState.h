#pragma once
#include <array>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "Engine/State.h"

class GameObject;
class MovementMachine;
class Space;

// The beaten enemy's purification: an invitation floats over it for up to 4 s; the player presses
// interact on the ground and close enough, then answers three prompts (three different ones of
// eight, fixed for the enemy's life) within 4 s. Success charges the call meter, sparks on the
// player and leaves the enemy's purified counterpart; failure shakes the camera. Either way the
// next update sends the player's machine on and destroys the enemy. The enemy machines add it
// under its class name.
class PurificationState : public State
{
    VORLUNE_TYPE(PurificationState, "State")

public:
    static constexpr int kPromptCount = 3;
    static constexpr int kChoiceCount = 8;
    static constexpr float kTimeLimit = 4.0f;       // seconds, for the invitation and the answers
    static constexpr float kEngageDistance = 200.0f; // horizontal, between the collider centres
    static constexpr int kPulseCycle = 20;           // the pulse restarts after this frame
    static constexpr int kPulseGrowFrom = 11;        // frames 11 to 20 grow (and tint red)
    // Purified archetype per enemy kind; kind 5 (any other machine) leaves none.
    static constexpr int kNoKind = 5;

    using InputTest = bool (*)();
    struct Prompt
    {
        bool done = false;
        InputTest test = nullptr;
    };

    // The archetype names, by prompt index, for the keyboard/mouse and for the pad.
    static const std::array<const char*, kChoiceCount> kKeyNames;
    static const std::array<const char*, kChoiceCount> kPadNames;
    // The purified archetype of a kind; null for kind 5 and anything out of range.
    static const char* PurifiedArchetype(int kind);

    PurificationState() : State("PurificationState") {}

    // Draws the three prompts and reads the enemy kind from the machine's class.
    void Initialize() override;
    // Spawns the invitations and the prompts over the enemy's collider (earlier ones go first).
    void Enter() override;
    void Update() override;
    void Exit() override {}
    void OnCollisionPersisted(GameObject* /*other*/) override {}
    // Destroys what it spawned; a player still engaged is sent back to "PlayerIdle".
    void Shutdown() override;

    std::array<Prompt, kPromptCount> mPrompts{};
    std::array<GameObject*, kPromptCount> mPromptObjects{};
    GameObject* mPlayer = nullptr;
    GameObject* mInviteKeyObject = nullptr; // "E"
    GameObject* mInvitePadObject = nullptr; // "Button_LB"
    int mCurrentPrompt = 0;                 // kPromptCount once all are answered
    bool mEngaged = false;
    bool mSucceeded = false;
    float mEngagedTime = 0.0f; // seconds since the interact press
    int mPulseFrames = 0;
    std::array<int, kPromptCount> mPromptIndex{};
    std::array<std::string, kChoiceCount> mPromptNames{};
    std::vector<InputTest> mInputTests;
    bool mFinishPending = false;
    int mEnemyKind = kNoKind; // 0 basic, 1 charger, 2 turret, 3 gas

private:
    void DestroySpawned();
    void Finish();
    bool TryEngage();
    void ShowInvitation();
    void RunPrompts();
    void Succeed();
    void Fail();
    // Grows or shrinks the object by one unit on both axes; never below its spawn scale.
    void Pulse(GameObject* object, const glm::vec2& spawnScale, bool grow) const;
    bool PulseGrows() const;
    MovementMachine* PlayerMachine() const;
    Space* OwnerSpace() const;

    // The world scale each spawned object was made with: the floor of its pulse.
    glm::vec2 mInviteKeyScale{0.0f};
    std::array<glm::vec2, kPromptCount> mPromptScales{};
};
