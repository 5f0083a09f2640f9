#include <typeinfo>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "Core/GameObject.h"
#include "Engine/Window.h"
#include "Game/Player/Health.h"
#include "Game/UI/DialogAnim.h"
#include "Game/UI/DialogComponent.h"
#include "Graphics/Renderable.h"
#include "Graphics/SkeletonRenderable.h"
#include "Graphics/TextRenderable.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Support/ShippedExtras.h"
#include "Support/SteppedEngine.h"

namespace
{
// The window pixel at world (x, y) of a camera showing 1280 × 720 units around the origin.
glm::ivec3 PixelAt(int x, int y)
{
    unsigned char p[4] = {};
    glReadBuffer(GL_BACK);
    glReadPixels(Window::Instance()->GetWidth() / 2 + x, Window::Instance()->GetHeight() / 2 + y, 1, 1, GL_RGBA,
                 GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

bool Lit(const glm::ivec3& p)
{
    return p.r + p.g + p.b > 60;
}

// Sprites whose texture is not held draw with whatever texture was bound last.
void ExpectEverySpriteHasItsTexture()
{
    for (Space* space : Scene::Instance()->GetSpaces())
        for (GameObject* object : space->GetObjects())
            for (IComp* component : object->GetComponents())
            {
                auto* sprite = dynamic_cast<Renderable*>(component);
                if (sprite && typeid(*sprite) == typeid(Renderable))
                {
                    EXPECT_NE(sprite->GetTexture(), nullptr) << space->GetName() << " " << object->GetName();
                }
            }
}

// The main menu as shipped draws its title and buttons, and its settings' volume bars show their
// number.
TEST(ShippedScreensTest, MainMenuDrawsItsButtonsAndNumbers)
{
    SteppedEngine engine("MainMenu.lvl", ShippedExtras::GameFile("data/Levels/MainMenu.lvl"),
                         ShippedExtras::Resources());
    ASSERT_TRUE(engine.Started());
    engine.Step(3);
    ExpectEverySpriteHasItsTexture();
    // The start button's frame (its edge is 4 of 320 texture pixels, 3 of its 240 units).
    EXPECT_TRUE(Lit(PixelAt(-119, 80))) << "the start button's frame";
    EXPECT_TRUE(Lit(PixelAt(-200, 230 - 59))) << "the title's frame";
    EXPECT_FALSE(Lit(PixelAt(-500, -300))) << "nothing in the corner";
    for (const char* bar : {"MusicBar", "SfxBar"})
    {
        GameObject* object = Scene::Instance()->FindObjectByName(bar);
        ASSERT_NE(object, nullptr) << bar;
        ASSERT_NE(object->GetComponent<TextRenderable>(), nullptr) << bar;
        EXPECT_EQ(object->GetComponent<TextRenderable>()->GetText(), "10") << bar;
    }
}

// The gameplay level as shipped: the HUD's bar is drawn and follows the player's health, and the
// first tutorial sign types its first line, in English, with its figure dashing.
TEST(ShippedScreensTest, DefaultLevelShowsTheLifeBarAndATutorial)
{
    SteppedEngine engine("Default.lvl", ShippedExtras::GameFile("data/Levels/Default.lvl"), ShippedExtras::Resources());
    ASSERT_TRUE(engine.Started());
    engine.Step(2);
    ExpectEverySpriteHasItsTexture();
    // Full health: 250 wide from the bar's left edge at -610, red over the level's sky.
    auto red = [](const glm::ivec3& p) { return Lit(p) && p.r > 2 * p.g; };
    EXPECT_TRUE(red(PixelAt(-600, 340)));
    EXPECT_TRUE(red(PixelAt(-370, 340)));
    EXPECT_TRUE(red(PixelAt(-500, 340))) << "the bar is red";
    Health* health = SteppedEngine::Find("Player")->GetComponent<Health>();
    ASSERT_NE(health, nullptr);
    health->mHealth = 50.0f;
    engine.Step(2);
    EXPECT_TRUE(red(PixelAt(-600, 340)));
    EXPECT_FALSE(red(PixelAt(-440, 340))) << "half the bar is gone";

    GameObject* sign = SteppedEngine::Find("TutorialSign");
    ASSERT_NE(sign, nullptr);
    auto* dialog = sign->GetComponent<DialogComponent>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->IsInert());
    ASSERT_NE(SteppedEngine::Find("E"), nullptr);
    engine.KeyDown(SDL_SCANCODE_E);
    engine.Step();
    engine.KeyUp(SDL_SCANCODE_E);
    ASSERT_TRUE(dialog->mOpen);
    engine.Step();
    EXPECT_EQ(sign->GetComponent<SkeletonRenderable>()->GetCurrentAnimationName(), "Tavik_Dash");
    engine.Step(60);
    const std::string text = sign->GetComponent<TextRenderable>()->GetText();
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(std::string("Welcome to Vorlune!").rfind(text.substr(0, 19), 0), 0u) << text;
}
} // namespace
