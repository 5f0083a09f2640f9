#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <nlohmann/json.hpp>

#include "Core/GameObject.h"
#include "Engine/Settings.h"
#include "Engine/Window.h"
#include "Engine/TransformComponent.h"
#include "Game/Player/Health.h"
#include "Game/Player/MovementMachine.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Support/PlayerRig.h"
#include "Support/ShippedExtras.h"
#include "Support/ShippedLevels.h"
#include "Support/SteppedEngine.h"

namespace fs = std::filesystem;

namespace
{
constexpr float kPixel = 1280.0f / 160.0f;

void Press(SteppedEngine& engine, SDL_Scancode key)
{
    engine.KeyDown(key);
    engine.Step();
    engine.KeyUp(key);
}

// Frames until the player is in the state, at most limit; -1 when it never is.
int FramesUntil(SteppedEngine& engine, const std::string& state, int limit)
{
    for (int i = 0; i < limit; ++i)
    {
        if (PlayerRig::StateName() == state)
            return i;
        engine.Step();
    }
    return -1;
}

// The default level as shipped, started by the game: its player is the real one, standing on the
// floor with its HUD, and it runs, jumps and attacks on the keyboard and the mouse; Escape opens
// the pause menu, whose buttons show its settings page, come back and resume. Then the game over
// menu's menu button takes the game to the main menu.
TEST(ShippedPlayerTest, DefaultLevelPlayerPlaysAndGameOverLeadsToTheMenu)
{
    SteppedEngine engine("Default.lvl", ShippedExtras::GameFile("data/Levels/Default.lvl"),
                         ShippedExtras::DataFolder({"GameOverMenu.lvl", "MainMenu.lvl"}));
    ASSERT_TRUE(engine.Started());
    // A small window: the software rasteriser's full-window bloom passes would cost far more than
    // the game's own frame. Menus then see the pointer at one pixel for kPixel world units.
    ASSERT_TRUE(engine.ResizeWindow(160, 90));
    engine.Step(5);
    MovementMachine* machine = PlayerRig::Machine();
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(PlayerRig::StateName(), "PlayerIdle");
    // Feet (the object's position) on the floor's top at y -300; the HUD, the attack hitbox, the
    // laser and the camera found.
    const glm::vec3 start = PlayerRig::PlayerPosition();
    EXPECT_NEAR(start.y, -300.0f, 2.0f);
    EXPECT_TRUE(machine->mGrounded);
    EXPECT_NE(machine->mCallBars, nullptr);
    EXPECT_NE(machine->mAttackHitboxObject, nullptr);
    EXPECT_NE(machine->GetLaserObject(), nullptr);
    EXPECT_NE(machine->mCameraMachine, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(machine->GetDashBar(i), nullptr) << "dash bar " << i;
    EXPECT_EQ(PlayerRig::Animation(), "Tavik_Idle");

    engine.KeyDown(SDL_SCANCODE_D);
    engine.Step(25);
    EXPECT_EQ(PlayerRig::StateName(), "PlayerMoving");
    EXPECT_GT(PlayerRig::PlayerPosition().x, start.x + 40.0f);
    EXPECT_NEAR(PlayerRig::PlayerPosition().y, start.y, 2.0f);
    engine.KeyUp(SDL_SCANCODE_D);
    EXPECT_GE(FramesUntil(engine, "PlayerIdle", 30), 0);

    Press(engine, SDL_SCANCODE_SPACE);
    engine.Step(15);
    EXPECT_EQ(PlayerRig::StateName(), "PlayerJumping");
    EXPECT_GT(PlayerRig::PlayerPosition().y, start.y + 60.0f);
    EXPECT_GE(FramesUntil(engine, "PlayerIdle", 120), 0) << "lands";
    engine.Step(2);
    EXPECT_NEAR(PlayerRig::PlayerPosition().y, start.y, 2.0f);

    engine.MouseButton(true);
    engine.Step();
    engine.MouseButton(false);
    engine.Step(2);
    EXPECT_EQ(PlayerRig::StateName(), "PlayerAttack1");
    EXPECT_EQ(PlayerRig::Animation(), "Tavik_Combo_Frames/Tavik_Combo_Light01");
    // The swing at chest height, in reach of enemies standing on the same floor.
    ASSERT_NE(machine->mAttackHitboxTransform, nullptr);
    const float swing = machine->mAttackHitboxTransform->GetWorldPosition().y - PlayerRig::PlayerPosition().y;
    EXPECT_GT(swing, 20.0f);
    EXPECT_LT(swing, 70.0f);
    EXPECT_GE(FramesUntil(engine, "PlayerIdle", 60), 0) << "the attack ends";

    // Put beside the basic enemy, facing it, the first swing hurts it.
    GameObject* enemy = SteppedEngine::Find("Basic_Enemy");
    ASSERT_NE(enemy, nullptr);
    Health* enemyHealth = enemy->GetComponent<Health>();
    ASSERT_NE(enemyHealth, nullptr);
    const float before = enemyHealth->mHealth;
    const glm::vec3 enemyAt = enemy->GetComponent<TransformComponent>()->GetWorldPosition();
    PlayerRig::Player()->GetComponent<TransformComponent>()->SetWorldPosition({enemyAt.x - 60.0f, -300.0f, 1.0f});
    machine->mFacingRight = true;
    engine.Step();
    engine.MouseButton(true);
    engine.Step();
    engine.MouseButton(false);
    for (int i = 0; i < 30 && enemyHealth->mHealth == before; ++i)
        engine.Step();
    EXPECT_LT(enemyHealth->mHealth, before);
    EXPECT_GE(FramesUntil(engine, "PlayerIdle", 60), 0);

    // Escape pauses into the pause menu; its settings page and back; resume.
    Scene* scene = Scene::Instance();
    auto enabled = [scene](const char* spaceName) {
        Space* space = scene->FindSpace(spaceName);
        return space && space->IsEnabled();
    };
    Press(engine, SDL_SCANCODE_ESCAPE);
    engine.Step();
    EXPECT_TRUE(Settings::Instance()->mPaused);
    EXPECT_TRUE(enabled("PauseMenu"));
    EXPECT_FALSE(enabled("HUD"));
    struct Click
    {
        const char* button;
        glm::vec2 at;
        const char* shown;
    };
    for (const Click& click : {Click{"SettingsButton", {0, 60}, "Settings"}, Click{"BackButton", {0, -150}, "PauseMenu"},
                               Click{"ResumeButton", {0, 130}, "Main"}})
    {
        ASSERT_TRUE(engine.WarpMouse(click.at / kPixel)) << click.button;
        engine.MouseButton(true);
        engine.Step();
        engine.MouseButton(false);
        engine.Step();
        EXPECT_TRUE(enabled(click.shown)) << click.button;
    }
    EXPECT_FALSE(Settings::Instance()->mPaused);
    EXPECT_FALSE(enabled("PauseMenu"));
    EXPECT_TRUE(enabled("HUD"));

    scene->RequestLevel(ShippedLevels::kGameOverMenu);
    scene->mLevelChangeRequested = true;
    ASSERT_TRUE(engine.StepUntil([&] { return scene->GetCurrentLevelPath() == ShippedLevels::kGameOverMenu; }, 300,
                                 std::string("the level ") + ShippedLevels::kGameOverMenu + " in play"))
        << scene->GetCurrentLevelPath();
    engine.Step(2);
    ASSERT_NE(scene->FindObjectByName("MenuButton"), nullptr);
    ASSERT_TRUE(engine.WarpMouse(glm::vec2(0.0f, -120.0f) / kPixel));
    engine.MouseButton(true);
    engine.Step();
    engine.MouseButton(false);
    EXPECT_TRUE(engine.StepUntil([&] { return scene->GetCurrentLevelPath().find("MainMenu.lvl") != std::string::npos; },
                                 300, "the main menu in play"))
        << scene->GetCurrentLevelPath();
}

// Every button of the game over menu leads somewhere that ships: a level change names a level
// file, the others are the restarts and the way back to the main menu.
TEST(ShippedPlayerTest, GameOverMenuButtonsNameShippedLevels)
{
    const nlohmann::json level = nlohmann::json::parse(ShippedExtras::GameFile("data/Levels/GameOverMenu.lvl"));
    std::vector<int> actions;
    for (const auto& space : level["spaces"])
        for (const auto& object : space["objects"])
            for (const auto& component : object["components"])
                if (component["_type"] == "SelectableComp")
                {
                    const int action = component["my_action"];
                    actions.push_back(action);
                    if (action == 1)
                    {
                        const std::string path = component["go_to_name"];
                        EXPECT_TRUE(fs::exists(fs::path(VORLUNE_SOURCE_DIR) / path.substr(2))) << path;
                    }
                }
    // Restart from the checkpoint, restart the level, the main menu (whose file ships).
    EXPECT_EQ(actions, (std::vector<int>{6, 5, 4}));
    EXPECT_TRUE(fs::exists(fs::path(VORLUNE_SOURCE_DIR) / "data/Levels/MainMenu.lvl"));
}
} // namespace
