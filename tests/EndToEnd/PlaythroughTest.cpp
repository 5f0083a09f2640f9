#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "Core/GameObject.h"
#include "Engine/BrainComponent.h"
#include "Engine/Settings.h"
#include "Engine/Window.h"
#include "Engine/TransformComponent.h"
#include "Game/ArenaManager/ArenaManager.h"
#include "Game/ArenaManager/TriggerArena.h"
#include "Game/Camera/IntroCamera.h"
#include "Game/Enemies/TutorialDummy.h"
#include "Game/FinalBoss/FinalBossManager.h"
#include "Game/FinalBoss/Phase.h"
#include "Game/FinalBoss/Phase_FallingRocks.h"
#include "Game/FinalBoss/Phase_Lasers.h"
#include "Game/FinalBoss/Phase_Plattforms.h"
#include "Game/Player/Cheats.h"
#include "Game/Player/Checkpoint.h"
#include "Game/Player/Health.h"
#include "Game/Player/MovementMachine.h"
#include "Game/Player/PurificationState.h"
#include "Game/UI/DialogComponent.h"
#include "Game/UI/Cursor.h"
#include "Game/UI/SelectableComp.h"
#include "Space/LevelTasks.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Support/ArenaFighter.h"
#include "Support/PlaythroughRig.h"
#include "Support/PlayerRig.h"
#include "Support/PromptAnswer.h"
#include "Support/ShippedLevels.h"

namespace fs = std::filesystem;

namespace
{
using namespace ShippedLevels;
// A level load takes one frame behind the loading screen; a few more leave room.
constexpr int kLoadFrames = 120;
constexpr Sint16 kStick = 20000;

SelectableComp* Button(const std::string& spaceName, const std::string& buttonName)
{
    GameObject* object = PlayerRig::FindInSpace(spaceName, buttonName);
    return object ? object->GetComponent<SelectableComp>() : nullptr;
}

// A button shows it is hovered by growing.
bool Hovered(const SelectableComp& button)
{
    return button.mTransform && button.mTransform->GetWorldScale().x > button.mBaseScale.x * 1.1f;
}

float XOf(const GameObject* object)
{
    const auto* transform = object ? object->GetComponent<TransformComponent>() : nullptr;
    return transform ? transform->GetWorldPosition().x : -1e9f;
}

// A checkpoint reached in one test of this process is not reached in the next.
struct ResetCheckpoints
{
    ~ResetCheckpoints()
    {
        Checkpoint::sReached = false;
        Checkpoint::sLastNumber = 0;
    }
};

std::string Lines(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    return all;
}

// The playthrough, in parts that each start the game afresh and go on from the logos through
// the game's own level changes (with the cheat teleports to each level's exit) to their part,
// so that each stays short. The window is small: the software renderer blurs the HUD's glow
// over every pixel of every frame.
class PlaythroughTest : public ::testing::Test
{
protected:
    // The docs' pictures are taken at 640 x 360.
    PlaythroughTest()
        : mRig(::testing::UnitTest::GetInstance()->current_test_info()->name(),
               PlaythroughRig::DocsPictures() ? 640 : 320, PlaythroughRig::DocsPictures() ? 360 : 180)
    {
    }

    // What every step ends with: its screenshot, the level in play, no console line of a missing
    // resource since the last step.
    void EndStep(const std::string& name, const std::string& level)
    {
        EXPECT_FALSE(mRig.Screenshot(name).empty()) << "screenshot " << name << " in " << PlaythroughRig::OutputFolder();
        EXPECT_EQ(PlaythroughRig::Level(), level) << name;
        const std::vector<std::string>& missing = mRig.Missing();
        EXPECT_EQ(missing.size(), mReported) << name << ":\n"
                                             << Lines(std::vector<std::string>(missing.begin() + mReported, missing.end()));
        mReported = missing.size();
    }

    // Walks the menu cursor with the pad's left stick onto the button, then presses A.
    bool ChooseWithPad(const std::string& spaceName, const std::string& buttonName)
    {
        SelectableComp* button = Button(spaceName, buttonName);
        GameObject* cursor = Scene::Instance()->FindObjectByName("Cursor");
        auto* at = cursor ? cursor->GetComponent<TransformComponent>() : nullptr;
        if (!button || !button->mTransform || !at)
        {
            ADD_FAILURE() << "no " << spaceName << "/" << buttonName << " or no menu cursor";
            return false;
        }
        // Onto the button's centre: the cursor may touch a neighbour on its way.
        const glm::vec3 target = button->mTransform->GetWorldPosition();
        auto axis = [](float d) { return static_cast<Sint16>(std::abs(d) < Cursor::kStep ? 0 : d > 0 ? kStick : -kStick); };
        for (int i = 0; i < 400; ++i)
        {
            const glm::vec3 now = at->GetWorldPosition();
            const Sint16 x = axis(target.x - now.x), y = axis(target.y - now.y);
            if (x == 0 && y == 0)
                break;
            // SDL's stick y points down.
            mRig.Step(1, InputFrame::Stick(x, static_cast<Sint16>(-y)));
        }
        mRig.Step(1, InputFrame::Stick(0, 0));
        if (!Hovered(*button))
        {
            ADD_FAILURE() << buttonName << " not hovered by the pad cursor";
            return false;
        }
        mRig.Step(1, InputFrame::Pad({SDL_CONTROLLER_BUTTON_A}));
        mRig.Step(1);
        return true;
    }

    // Points the mouse at the button and clicks it.
    bool ClickWithMouse(const std::string& spaceName, const std::string& buttonName)
    {
        SelectableComp* button = Button(spaceName, buttonName);
        if (!button || !button->mTransform)
        {
            ADD_FAILURE() << "no " << spaceName << "/" << buttonName;
            return false;
        }
        // The menus' cameras show 1280 x 720 units over the window.
        const glm::vec3 at = button->mTransform->GetWorldPosition();
        const float scale = static_cast<float>(Window::Instance()->GetWidth()) / 1280.0f;
        if (!PlaythroughRig::WarpMouse({at.x * scale, at.y * scale}))
        {
            ADD_FAILURE() << "the pointer never reached the window";
            return false;
        }
        mRig.Step(1);
        if (!Hovered(*button))
        {
            ADD_FAILURE() << buttonName << " not hovered by the mouse";
            return false;
        }
        mRig.Step(1, InputFrame::Mouse({SDL_BUTTON_LEFT}));
        mRig.Step(1);
        return true;
    }

    // A key pressed for one frame, then let go.
    void Press(SDL_Scancode key)
    {
        mRig.Step(1, InputFrame::Keys({key}));
        mRig.Step(1);
    }

    // Escape opens the pause menu over the level, or closes it.
    void Pause() { Press(SDL_SCANCODE_ESCAPE); }

    // The cheats: keys 1 to 5 teleport the player, LCtrl+I toggles its immortality.
    void Teleport(int point) { Press(static_cast<SDL_Scancode>(SDL_SCANCODE_1 + point - 1)); }
    void ToggleImmortality()
    {
        mRig.Step(1, InputFrame::Keys({SDL_SCANCODE_LCTRL}));
        mRig.Step(1, InputFrame::Keys({SDL_SCANCODE_LCTRL, SDL_SCANCODE_I}));
        mRig.Step(1);
    }

    static float PlayerX() { return PlayerRig::PlayerPosition().x; }

    static float TotalHealth(const std::vector<GameObject*>& enemies)
    {
        float total = 0.0f;
        for (GameObject* enemy : enemies)
            if (const Health* health = enemy->GetComponent<Health>())
                total += health->GetHealth();
        return total;
    }

    // The purification on offer over one of the named enemies (beaten, its invitation showing).
    static PurificationState* Offered(const std::vector<std::string>& enemies)
    {
        for (const std::string& name : enemies)
        {
            GameObject* enemy = PlayerRig::FindInSpace("Main", name);
            auto* brain = enemy ? enemy->GetComponent<BrainComponent>() : nullptr;
            if (!brain)
                continue;
            for (StateMachine* machine : brain->GetMachines())
                if (auto* state = dynamic_cast<PurificationState*>(machine->GetCurrentState()))
                    if (!state->mEngaged && !state->mFinishPending)
                        return state;
        }
        return nullptr;
    }

    // When every named enemy is beaten and gone to its death with none offered (both rolls
    // missed: about one run in eighty), the first still dying: its machine, for the offer to be
    // made by hand.
    static StateMachine* AllRollsMissed(const std::vector<std::string>& enemies)
    {
        StateMachine* dying = nullptr;
        for (const std::string& name : enemies)
        {
            GameObject* enemy = PlayerRig::FindInSpace("Main", name);
            auto* brain = enemy ? enemy->GetComponent<BrainComponent>() : nullptr;
            StateMachine* machine = brain && !brain->GetMachines().empty() ? brain->GetMachines().front() : nullptr;
            if (!machine)
                continue;
            if (machine->GetCurrentStateName() != "Die")
                return nullptr;
            if (!dying)
                dying = machine;
        }
        return dying;
    }

    // Walks up to the beaten enemy, presses E while the invitation shows, then answers its three
    // prompts in order; whether it was purified. The enemy goes the frame after the last answer.
    bool Purify(PurificationState* state)
    {
        GameObject* enemy = state->GetOwner();
        for (int i = 0; i < 60 && std::fabs(XOf(enemy) - PlayerX()) > 120.0f; ++i)
            mRig.Step(1, InputFrame::Keys({XOf(enemy) > PlayerX() ? SDL_SCANCODE_D : SDL_SCANCODE_A}));
        mRig.Step(2);
        Press(SDL_SCANCODE_E);
        if (!state->mEngaged)
        {
            ADD_FAILURE() << "E did not engage: the enemy at " << XOf(enemy) << ", the player at " << PlayerX();
            return false;
        }
        EXPECT_EQ(PlayerRig::StateName(), "PlayerPurification");
        mRig.Step(2);
        mRig.Screenshot("city-purifying");
        for (int answer = 0; answer < PurificationState::kPromptCount; ++answer)
        {
            mRig.Step(1, PromptKeyAnswer(state->mPromptIndex[static_cast<size_t>(state->mCurrentPrompt)]));
            if (state->mCurrentPrompt >= PurificationState::kPromptCount)
            {
                const bool succeeded = state->mSucceeded;
                mRig.Step(2);
                return succeeded;
            }
            mRig.Step(1);
        }
        ADD_FAILURE() << "three answers did not get through the prompts: " << state->mCurrentPrompt;
        return false;
    }

    // Goes for the arena's nearest enemy and swings at it while it is in reach in front, until
    // the arena ends and nothing is on offer, or the frames run out. A purification offered over
    // a beaten one is taken; how many were purified.
    int FightArena(const ArenaManager* arena, const std::vector<std::string>& names, int maxFrames)
    {
        ArenaFighter fighter;
        bool hitPictured = false;
        bool offered = false;
        int purified = 0;
        for (int frame = 0; frame < maxFrames; ++frame)
        {
            if (PurificationState* offer = Offered(names))
            {
                offered = true;
                purified += Purify(offer) ? 1 : 0;
                continue;
            }
            if (StateMachine* dying = offered ? nullptr : AllRollsMissed(names))
            {
                std::cout << "both purification rolls missed: the last one's offered by hand\n";
                offered = true;
                dying->ChangeState("PurificationState");
                mRig.Step(1);
                continue;
            }
            if (!PlayerRig::FindInSpace("Main", "ArenaManager"))
                break;
            std::vector<GameObject*> fighting;
            for (GameObject* enemy : arena->GetEnemies())
                if (!Offered({enemy->GetName()}))
                    fighting.push_back(enemy);
            InputFrame input;
            fighter.NextFrame(fighting, input);
            const float before = TotalHealth(fighting);
            mRig.Step(1, input);
            // Once the camera has come over the arena.
            if (!hitPictured && frame > 120 && TotalHealth(fighting) < before)
                hitPictured = !mRig.DocsPicture("city-fight").empty() || !PlaythroughRig::DocsPictures();
        }
        mRig.Step(2);
        return purified;
    }

    // The final arena's waves beaten as tools/levelgen/finalarena.py tells a script: every enemy
    // of the running wave loses its health once the phase's hazard has shown. Until the level
    // changes or the frames run out; the phases seen, in order.
    std::vector<int> FightTheBoss(FinalBossManager* boss, int maxFrames)
    {
        std::vector<int> order;
        std::vector<bool> hazard(boss->mPhases.size(), false);
        for (int frame = 0; frame < maxFrames && PlaythroughRig::Level() == kFinalArena; ++frame)
        {
            const int index = boss->mPhaseIndex;
            if (order.empty() || order.back() != index)
            {
                order.push_back(index);
                mRig.Screenshot("final-phase-" + std::to_string(index));
            }
            Phase* phase = boss->GetRunningPhase();
            if (phase && !boss->mTransitionActive)
            {
                auto shown = [&](const HeldObject& held) {
                    GameObject* object = held.In(boss->GetSpace());
                    return object && object->IsEnabled();
                };
                if (auto* spikes = dynamic_cast<Phase_Plattforms*>(phase))
                    for (const HeldObject& spike : spikes->mSpikes)
                        hazard[index] = hazard[index] || (shown(spike) && spikes->mCycleRunning && !spikes->mWarning);
                if (auto* rocks = dynamic_cast<Phase_FallingRocks*>(phase))
                    for (const HeldObject& rock : rocks->mRocks)
                        hazard[index] = hazard[index] || shown(rock);
                if (auto* lasers = dynamic_cast<Phase_Lasers*>(phase))
                    for (const HeldObject& beam : lasers->mBeams)
                        hazard[index] = hazard[index] || shown(beam);
                if (index == 0 || hazard[index])
                    for (auto* list : {&phase->mTurretEnemies, &phase->mBasicEnemies, &phase->mChargerEnemies})
                        for (const Phase::WaveEnemy& enemy : *list)
                        {
                            GameObject* object = enemy.object.In(boss->GetSpace());
                            auto* health = object ? object->GetComponent<Health>() : nullptr;
                            if (enemy.wave == phase->mCurrentWave && object && object->IsEnabled() && health)
                                health->mHealth = 0.0f;
                        }
            }
            mRig.Step(1);
        }
        return order;
    }

    // Walks (A or D held) until the player's x passes x; whether it got there within the frames.
    // A box in the way: the player steps back (pressed against a box's side, it cannot jump),
    // then jumps twice walking on.
    bool WalkTo(float x, int maxFrames)
    {
        const bool right = PlayerX() < x;
        const SDL_Scancode walk = right ? SDL_SCANCODE_D : SDL_SCANCODE_A;
        const SDL_Scancode back = right ? SDL_SCANCODE_A : SDL_SCANCODE_D;
        auto there = [&] { return right ? PlayerX() >= x : PlayerX() <= x; };
        float last = PlayerX();
        int stuck = 0, jumping = 0;
        for (int i = 0; i < maxFrames && !there(); ++i)
        {
            if (jumping > 0)
                --jumping;
            else if (std::abs(PlayerX() - last) < 1.0f ? ++stuck > 8 : (stuck = 0) != 0)
            {
                stuck = 0;
                jumping = 50;
            }
            last = PlayerX();
            InputFrame input = InputFrame::Keys({walk});
            if (jumping > 40)
                input = InputFrame::Keys({back});
            else if (jumping > 28 || (jumping > 0 && jumping < 24))
                input = InputFrame::Keys({walk, SDL_SCANCODE_SPACE}); // a jump, and one more in the air
            mRig.Step(1, input);
        }
        mRig.Step(1);
        return there();
    }

    // The logos, each of the three stages skipped with an action key; then the main menu.
    void ThroughTheLogos()
    {
        ASSERT_TRUE(mRig.Started());
        ASSERT_EQ(PlaythroughRig::Level(), kLogos) << "the start level of the shipped data";
        mRig.Step(20);
        GameObject* camera = PlayerRig::FindInSpace("Main", "Camera");
        auto* intro = camera ? camera->GetComponent<IntroCamera>() : nullptr;
        ASSERT_NE(intro, nullptr);
        EXPECT_EQ(intro->mStage, 0);
        EndStep("logos", kLogos);
        mRig.DocsPicture("logos");
        Press(SDL_SCANCODE_SPACE);
        Press(SDL_SCANCODE_SPACE);
        EXPECT_EQ(intro->mStage, 2);
        mRig.Step(10);
        EndStep("logos-last", kLogos);
        mRig.Step(1, InputFrame::Keys({SDL_SCANCODE_SPACE}));
        ASSERT_TRUE(mRig.StepUntilLevel(kMainMenu, kLoadFrames)) << PlaythroughRig::Level();
        mRig.Step(10);
        EndStep("main-menu", kMainMenu);
        mRig.DocsPicture("main-menu");
    }

    // Start, chosen with the pad's cursor, leads into the tutorial.
    void StartTheGame()
    {
        ASSERT_TRUE(mRig.PlugPad());
        ASSERT_TRUE(ChooseWithPad("Main", "StartButton"));
        ASSERT_TRUE(mRig.StepUntilLevel(kTutorial, kLoadFrames)) << PlaythroughRig::Level();
        mRig.Step(20);
        ExpectAGameplayLevel();
        EXPECT_EQ(PlayerRig::StateName(), "PlayerIdle");
        EndStep("tutorial", kTutorial);
    }

    // The level contract: the player and camera first in "Main", a HUD and a (closed) pause menu.
    static void ExpectAGameplayLevel()
    {
        Space* main = Scene::Instance()->GetFirstSpace();
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->GetName(), "Main");
        EXPECT_NE(PlayerRig::Player(), nullptr);
        EXPECT_NE(main->FindObjectByName("Camera"), nullptr);
        ASSERT_NE(Scene::Instance()->FindSpace("HUD"), nullptr);
        EXPECT_TRUE(Scene::Instance()->FindSpace("HUD")->IsEnabled());
        ASSERT_NE(Scene::Instance()->FindSpace("PauseMenu"), nullptr);
        EXPECT_FALSE(Scene::Instance()->FindSpace("PauseMenu")->IsEnabled());
        ASSERT_NE(PlayerRig::PlayerHealth(), nullptr);
        EXPECT_FLOAT_EQ(PlayerRig::PlayerHealth()->GetHealth(), 100.0f);
    }

    // Teleport "5" drops the player into the level's exit, which changes to the next level.
    void LeaveByTheExit(const std::string& next, const std::string& name)
    {
        Teleport(5);
        ASSERT_TRUE(mRig.StepUntilLevel(next, kLoadFrames)) << PlaythroughRig::Level();
        mRig.Step(20);
        ExpectAGameplayLevel();
        EndStep(name, next);
    }

    // Back in the main menu: Quit ends the loop; the shutdown runs every step and leaves the data
    // folder clean.
    void QuitFromTheMenu()
    {
        ASSERT_TRUE(ChooseWithPad("Main", "QuitButton"));
        EXPECT_FALSE(PlaythroughRig::Running());
        std::vector<int> steps = mRig.Shutdown();
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.back(), 16) << "the singletons go last";
        std::sort(steps.begin(), steps.end());
        EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
        EXPECT_TRUE(mRig.Missing().empty()) << Lines(mRig.Missing());
        const fs::path root = mRig.Data().Root();
        EXPECT_TRUE(fs::is_regular_file(root / "data/Settings.txt")) << "saved on the way out";
        EXPECT_FALSE(fs::exists(root / "data/temp"));
        EXPECT_FALSE(fs::exists(root / "home/Documents/VorlunesCheckpoints")) << "quitting removes the snapshots";
    }

    PlaythroughRig mRig;
    size_t mReported = 0;
};

// The menus and the tutorial: a dialogue typed and read to its end, the dummy beaten, the
// barricades gone and the way on walked; then back to the main menu through the pause menu, and
// Quit.
TEST_F(PlaythroughTest, MenusTutorialAndQuit)
{
    ThroughTheLogos();
    StartTheGame();

    // The welcome sign: E opens it, the line is typed letter by letter, E completes it, E moves on;
    // after the last line it closes.
    {
        GameObject* sign = PlayerRig::FindInSpace("Main", "WelcomeSign");
        auto* dialog = sign ? sign->GetComponent<DialogComponent>() : nullptr;
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(WalkTo(490.0f, 120));
        mRig.Step(5);
        Press(SDL_SCANCODE_E);
        ASSERT_TRUE(dialog->mOpen);
        mRig.Step(5);
        const int typed = dialog->mShownCount;
        EXPECT_GT(typed, 0);
        EXPECT_LT(typed, DialogComponent::CharacterCount(dialog->CurrentLineText())) << "typed, not shown at once";
        EndStep("dialogue-typing", kTutorial);
        Press(SDL_SCANCODE_E);
        EXPECT_GE(dialog->mShownCount, DialogComponent::CharacterCount(dialog->CurrentLineText())) << "the whole line";
        mRig.DocsPicture("tutorial-sign");
        Press(SDL_SCANCODE_E);
        EXPECT_EQ(dialog->mLineIndex, 1);
        for (int press = 0; press < 6 && dialog->mOpen; ++press)
            Press(SDL_SCANCODE_E);
        mRig.Step(2);
        EXPECT_FALSE(dialog->mOpen) << "closed after its last line";
    }

    // The dummy: light attacks in a steady rhythm until it is beaten; it runs off and takes the
    // barricades with it.
    {
        GameObject* dummyObject = PlayerRig::FindInSpace("Main", "Dummy");
        auto* dummy = dummyObject ? dummyObject->GetComponent<TutorialDummy>() : nullptr;
        ASSERT_NE(dummy, nullptr);
        ASSERT_NE(PlayerRig::FindInSpace("Main", "Barricada1"), nullptr);
        ASSERT_TRUE(WalkTo(6000.0f, 900)) << PlayerX();
        EndStep("dummy", kTutorial);
        auto* dummyAt = dummyObject->GetComponent<TransformComponent>();
        for (int swing = 0; swing < 60 && !dummy->mBeaten; ++swing)
        {
            // A swing reaches it from 60 to 100 units away, facing it; the next one comes once
            // the last is over.
            const float dx = dummyAt->GetWorldPosition().x - PlayerX();
            if (dx < 60.0f)
            {
                mRig.Step(8, InputFrame::Keys({SDL_SCANCODE_A}));
                mRig.Step(2, InputFrame::Keys({SDL_SCANCODE_D}));
                continue;
            }
            if (dx > 100.0f)
            {
                mRig.Step(3, InputFrame::Keys({SDL_SCANCODE_D}));
                continue;
            }
            mRig.Step(1, InputFrame::Mouse({SDL_BUTTON_LEFT}));
            mRig.Step(25);
        }
        ASSERT_TRUE(dummy->mBeaten) << "the dummy at " << dummyAt->GetWorldPosition().x << ", the player at " << PlayerX();
        EndStep("dummy-beaten", kTutorial);
        EXPECT_TRUE(mRig.StepUntil([] { return PlayerRig::FindInSpace("Main", "Barricada1") == nullptr; }, 400,
                                    "Barricada1 gone"));
        for (const char* barricade : {"DummyTrigger", "Barricada1", "Barricada6", "Dummy"})
            EXPECT_EQ(PlayerRig::FindInSpace("Main", barricade), nullptr) << barricade;
        ASSERT_TRUE(WalkTo(7500.0f, 600)) << "the way on is open; the player stopped at x " << PlayerX();
        EndStep("barricades-open", kTutorial);
    }

    LeaveByTheExit(kCity, "city");

    // The pause menu, clicked with the mouse: back to the main menu.
    Pause();
    EXPECT_TRUE(Settings::Instance()->mPaused);
    EXPECT_TRUE(Scene::Instance()->FindSpace("PauseMenu")->IsEnabled());
    EndStep("pause", kCity);
    ASSERT_TRUE(ClickWithMouse("PauseMenu", "MenuButton"));
    ASSERT_TRUE(mRig.StepUntilLevel(kMainMenu, kLoadFrames)) << PlaythroughRig::Level();
    EXPECT_FALSE(Settings::Instance()->mPaused);
    mRig.Step(10);
    EndStep("back-in-the-menu", kMainMenu);
    QuitFromTheMenu();
}

// The rest of the game in one chain from the logos: the city's arena locks and is beaten, its
// checkpoint reached, a death comes back there; the forest; the hoverboard stretch ridden to its
// exit; the final arena's four phases; the credits; back in the main menu, Quit.
TEST_F(PlaythroughTest, CityToTheCredits)
{
    ResetCheckpoints reset;
    ThroughTheLogos();
    StartTheGame();
    // Smaller still: the final arena's drains alone are some 2500 frames (the docs' pictures keep
    // the size but for the fight).
    if (!PlaythroughRig::DocsPictures())
        Window::Instance()->ChangeResolution(320.0f, 180.0f);
    LeaveByTheExit(kCity, "city");

    // The arena: locked at the touch of its trigger, open again once its enemies are beaten.
    {
        GameObject* managerObject = PlayerRig::FindInSpace("Main", "ArenaManager");
        ASSERT_NE(managerObject, nullptr);
        const auto* arena = managerObject->GetComponent<ArenaManager>();
        ASSERT_NE(arena, nullptr);
        ToggleImmortality();
        Teleport(2);
        mRig.Step(8);
        const std::vector<GameObject*> locks =
            Scene::Instance()->GetFirstSpace()->FindObjectsByArchetype(TriggerArena::kLockArchetype);
        ASSERT_FALSE(locks.empty());
        for (GameObject* lock : locks)
            EXPECT_TRUE(lock->IsEnabled()) << "locked";
        EndStep("city-arena-locked", kCity);
        // Worn down to 10 health (the immortality keeps it there), the player gets a purification
        // offered over nine in ten beaten enemies.
        PlayerRig::PlayerHealth()->mHealth = 10.0f;
        std::vector<std::string> names;
        for (GameObject* enemy : arena->GetEnemies())
            names.push_back(enemy->GetName());
        ASSERT_EQ(names.size(), 2u);
        const int purified = FightArena(arena, names, 60 * 20);
        EXPECT_GE(purified, 1) << "an enemy purified";
        ASSERT_EQ(PlayerRig::FindInSpace("Main", "ArenaManager"), nullptr) << "the arena ended";
        // One that rolled its death goes once the death has played.
        EXPECT_TRUE(mRig.StepUntil(
            [&] {
                return std::none_of(names.begin(), names.end(),
                                    [](const std::string& name) { return PlayerRig::FindInSpace("Main", name); });
            },
            120, "the beaten enemies gone"));
        EXPECT_EQ(Scene::Instance()->GetFirstSpace()->FindObjectsByArchetype("BasicPurified").size(), size_t(purified));
        for (GameObject* lock : locks)
            EXPECT_FALSE(lock->IsEnabled()) << "open again";
        EndStep("city-arena-beaten", kCity);
    }

    // The checkpoint at teleport 1; killed there (the immortality off), the level comes back from it.
    Teleport(1);
    mRig.Step(5);
    ASSERT_TRUE(Checkpoint::sReached);
    const std::string snapshot = CheckpointSnapshotPath(Checkpoint::sLastNumber);
    EndStep("checkpoint", kCity);
    ToggleImmortality();
    ASSERT_TRUE(PlayerRig::PlayerHealth()->can_get_damaged);
    PlayerRig::PlayerHealth()->Damage(1000.0f);
    ASSERT_TRUE(mRig.StepUntil([&] { return Scene::Instance()->GetCurrentLevelPath() == snapshot; }, 600,
                               "the checkpoint snapshot " + snapshot + " in play"))
        << Scene::Instance()->GetCurrentLevelPath();
    mRig.Step(5);
    EXPECT_NEAR(PlayerX(), 14780.0f, 60.0f) << "back at the checkpoint";
    EXPECT_EQ(PlayerRig::FindInSpace("Main", "ArenaManager"), nullptr) << "the beaten arena stays beaten";
    EndStep("respawned", PlaythroughRig::Level());

    LeaveByTheExit(kForest, "forest");
    mRig.DocsPicture("forest");
    LeaveByTheExit(kHoverBoard, "hoverboard");

    // From the last pads: walk into the launch gate, ride, land, walk into the exit.
    Teleport(4);
    int flying = 0;
    for (int frame = 0; frame < 60 * 20 && PlaythroughRig::Level() == kHoverBoard; ++frame)
    {
        const bool onBoard = PlayerRig::StateName().rfind("HoverBoard", 0) == 0;
        mRig.Step(1, onBoard ? InputFrame() : InputFrame::Keys({SDL_SCANCODE_D}));
        flying = PlayerRig::StateName() == "HoverBoardState" ? flying + 1 : 0;
        if (flying == 20)
            mRig.DocsPicture("hoverboard");
    }
    ASSERT_TRUE(mRig.StepUntilLevel(kFinalArena, kLoadFrames)) << PlaythroughRig::Level() << " at " << PlayerX();
    mRig.Step(20);
    ExpectAGameplayLevel();
    EndStep("final-arena", kFinalArena);

    // Teleport 5 drops the player onto the middle platform, which starts the fight.
    ToggleImmortality();
    GameObject* bossObject = PlayerRig::FindInSpace("Main", "FinalBoss");
    ASSERT_NE(bossObject, nullptr);
    FinalBossManager* boss = bossObject->GetComponent<FinalBossManager>();
    ASSERT_NE(boss, nullptr);
    Teleport(5);
    ASSERT_TRUE(mRig.StepUntil([&] { return boss->mFightStarted; }, 300, "the boss fight started"));
    EndStep("fight", kFinalArena);
    mRig.DocsPicture("final-arena");
    if (PlaythroughRig::DocsPictures())
        Window::Instance()->ChangeResolution(320.0f, 180.0f);
    const std::vector<int> phases = FightTheBoss(boss, 60 * 120);
    ASSERT_EQ(PlaythroughRig::Level(), kCredits);
    EXPECT_EQ(phases, (std::vector<int>{0, 1, 2, 3}));
    if (PlaythroughRig::DocsPictures())
        Window::Instance()->ChangeResolution(640.0f, 360.0f);
    mRig.Step(30);
    EndStep("credits", kCredits);
    mRig.DocsPicture("credits");

    // A confirm press ends the credits.
    Press(SDL_SCANCODE_SPACE);
    ASSERT_TRUE(mRig.StepUntilLevel(kMainMenu, kLoadFrames)) << PlaythroughRig::Level();
    mRig.Step(10);
    EndStep("menu-again", kMainMenu);
    // The menu cursor is walked at the size the menus were laid out for.
    Window::Instance()->ChangeResolution(640.0f, 360.0f);
    mRig.Step(5);
    QuitFromTheMenu();
}
} // namespace
