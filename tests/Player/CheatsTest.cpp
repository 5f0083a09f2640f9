/*
 * Drives the player's cheat component with scripted keyboard frames in a running level, then on
 * its own for JSON, cloning and the inspector. The flag Inmortal and the health's can_get_damaged
 * are two halves of one state: wherever a health is attached, one must be the negation of the
 * other. In the level tests an edit adds the component to the level JSON, the rig starts, and only
 * then are components looked up, since the lookups go through the live scene.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/GameObject.h"
#include "Engine/TransformComponent.h"
#include "Game/Player/Cheats.h"
#include "Game/Player/Health.h"
#include "Physics/RigidBody.h"
#include "Support/InspectorFrames.h"
#include "Support/PlayerRig.h"

namespace
{
using json = nlohmann::json;

PlayerRig::Edit WithCheats(json fields = json::object())
{
    // Captures fields by value because the edit runs after this function has returned. The level
    // must already hold an object named "Player", as the result of the search is dereferenced
    // directly.
    return [fields](json& level) {
        json component = PlayerRig::Component("Cheats", 199, fields);
        (*PlayerRig::FindObject(level, "Player"))["components"].push_back(component);
    };
}

Cheats* PlayerCheats()
{
    return PlayerRig::Player()->GetComponent<Cheats>();
}
} // namespace

TEST(CheatsTest, CtrlAndIToggleOncePerPress)
{
    PlayerRig rig(WithCheats({{"Inmortal", true}}));
    ASSERT_TRUE(rig.Started());
    Cheats* cheats = PlayerCheats();
    ASSERT_NE(cheats, nullptr);
    Health* health = PlayerRig::PlayerHealth();
    EXPECT_TRUE(cheats->Inmortal) << "read from the level";
    EXPECT_FALSE(health->can_get_damaged);

    struct Row
    {
        const char* what;
        InputFrame input;
        int frames;
        bool inmortal;
    };
    const InputFrame ctrl{{SDL_SCANCODE_LCTRL}, {}, {}};
    const InputFrame ctrlI{{SDL_SCANCODE_LCTRL, SDL_SCANCODE_I}, {}, {}};
    const std::vector<Row> rows = {
        {"nothing held", {}, 2, true},
        {"Ctrl and I down in the same frame: Ctrl is not held yet", ctrlI, 1, true},
        {"I kept down", ctrlI, 5, true},
        {"I let go, Ctrl kept", ctrl, 2, true},
        {"I again with Ctrl held toggles once", ctrlI, 10, false},
        {"I alone", {{SDL_SCANCODE_I}, {}, {}}, 1, false},
        {"nothing", {}, 1, false},
        {"I alone, pressed", {{SDL_SCANCODE_I}, {}, {}}, 1, false},
        {"Ctrl down", ctrl, 2, false},
        {"and I: back on", ctrlI, 3, true},
    };
    for (const Row& row : rows)
    {
        rig.Step(row.frames, row.input);
        EXPECT_EQ(cheats->Inmortal, row.inmortal) << row.what;
        EXPECT_EQ(health->can_get_damaged, !row.inmortal) << row.what;
    }
}

TEST(CheatsTest, NumberKeysTeleportTheHighestWinning)
{
    PlayerRig rig(WithCheats());
    ASSERT_TRUE(rig.Started());
    TransformComponent* transform = PlayerRig::Player()->GetComponent<TransformComponent>();
    struct Row
    {
        std::vector<SDL_Scancode> keys;
        glm::vec2 expected;
    };
    // The last two rows hold two keys each. One lists the higher key last and the other first, so
    // the winner depends on the number and not on the position in the list.
    const Row rows[] = {
        {{SDL_SCANCODE_1}, {14780, 974}},   {{SDL_SCANCODE_2}, {19065, 1423}},
        {{SDL_SCANCODE_3}, {22000, 1460}},  {{SDL_SCANCODE_4}, {30062, 1375}},
        {{SDL_SCANCODE_5}, {32100, 1457}},  {{SDL_SCANCODE_1, SDL_SCANCODE_5}, {32100, 1457}},
        {{SDL_SCANCODE_4, SDL_SCANCODE_2}, {30062, 1375}},
    };
    for (const Row& row : rows)
    {
        rig.Step(1); // every key up
        transform->SetWorldPosition({0.0f, -40.0f, 3.0f});
        // Clears the speed left from the previous row, so that the drift in the single measured
        // frame stays within the tolerance of 2 units.
        PlayerRig::Player()->GetComponent<RigidBody>()->Velocity = {0.0f, 0.0f};
        rig.Step(1, {row.keys, {}, {}});
        const glm::vec3 at = transform->GetWorldPosition();
        // The frame's physics has moved it a little since.
        EXPECT_NEAR(at.x, row.expected.x, 2.0f) << row.keys.size() << " keys, first " << row.keys[0];
        EXPECT_NEAR(at.y, row.expected.y, 2.0f);
        EXPECT_FLOAT_EQ(at.z, 3.0f) << "z is kept";
    }
}

TEST(CheatsTest, JsonAndAnOwnerWithoutHealth)
{
    Cheats cheats;
    cheats.FromJson({{"Inmortal", true}, {"name", "Cheats"}});
    EXPECT_TRUE(cheats.Inmortal);
    json j;
    cheats.ToJson(j);
    EXPECT_EQ(j["Inmortal"], true);
    EXPECT_TRUE(j.contains("mUID")) << "the base keys come first";

    // Console lines accumulate, so the count is taken first and only the difference of one is
    // checked.
    const size_t before = SteppedEngine::ConsoleLinesWith("\"Inmortal\"").size();
    Cheats wrong;
    wrong.FromJson({{"Inmortal", "yes"}});
    EXPECT_FALSE(wrong.Inmortal);
    EXPECT_EQ(SteppedEngine::ConsoleLinesWith("\"Inmortal\"").size(), before + 1);

    IComp* copy = cheats.CloneComponent();
    EXPECT_TRUE(dynamic_cast<Cheats*>(copy)->Inmortal);
    delete copy;

    // On an object without Health, the toggle changes the flag only.
    PlayerRig rig([](json& level) {
        PlayerRig::AddObject(level, "Main",
                             PlayerRig::Object("Cheater", 960, 1,
                                               {PlayerRig::Transform(961, 500, 500, 10, 10),
                                                PlayerRig::Component("Cheats", 962)}));
    });
    ASSERT_TRUE(rig.Started());
    Cheats* loose = SteppedEngine::Find("Cheater")->GetComponent<Cheats>();
    EXPECT_EQ(loose->mHealthComponent, nullptr);
    // Ctrl goes down one frame ahead, because both keys in the same frame would not toggle.
    rig.Step(1, {{SDL_SCANCODE_LCTRL}, {}, {}});
    rig.Step(1, {{SDL_SCANCODE_LCTRL, SDL_SCANCODE_I}, {}, {}});
    EXPECT_TRUE(loose->Inmortal);
    EXPECT_TRUE(PlayerRig::PlayerHealth()->can_get_damaged) << "the player's health is not its";
}

TEST(CheatsTest, InspectorCheckBoxAppliesToTheHealth)
{
    Cheats cheats;
    Health health;
    // No level is running to link the two, so the pointer is set by hand; it refers to the local
    // health above.
    cheats.mHealthComponent = &health;
    InspectorFrames inspector([&cheats] { return cheats.Edit(); }); // "Inmotal" is the only item
    // A frame without a click must report no change; the click below must report one.
    EXPECT_FALSE(inspector.Frame());
    EXPECT_TRUE(inspector.ClickLastItem());
    EXPECT_TRUE(cheats.Inmortal);
    EXPECT_FALSE(health.can_get_damaged);
}
