#include <filesystem>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/GameObject.h"
#include "Engine/BrainComponent.h"
#include "Engine/FRC.h"
#include "Engine/TransformComponent.h"
#include "Engine/Window.h"
#include "Game/Enemies/TutorialDummy.h"
#include "Game/Player/Health.h"
#include "Game/Player/MovementMachine.h"
#include "Game/UI/DialogComponent.h"
#include "Game/UI/DialogSystem.h"
#include "Graphics/Renderable.h"
#include "Graphics/TextRenderable.h"
#include "Platform/FileSystem.h"
#include "Space/Scene.h"
#include "Support/SteppedEngine.h"

namespace fs = std::filesystem;

namespace
{
constexpr const char* kLevel = "Tutorial.lvl";
const std::vector<std::string> kWayBlockers = {"DummyTrigger", "Barricada1", "Barricada2", "Barricada3",
                                               "Barricada4",   "Barricada5", "Barricada6"};

// The whole shipped data set beside the level, with the shipped resource list.
SteppedEngine::Extras ShippedData()
{
    SteppedEngine::Extras extras;
    const fs::path data = fs::path(VORLUNE_SOURCE_DIR) / "data";
    for (const auto& entry : fs::recursive_directory_iterator(data))
    {
        const std::string path = "data/" + fs::relative(entry.path(), data).generic_string();
        if (entry.is_regular_file() && path != "data/EditorResources.meta" && path.rfind("data/shaders/", 0) != 0 &&
            path != std::string("data/Levels/") + kLevel)
            extras.gameFiles.push_back(path);
    }
    std::string meta;
    FileSystem::ReadFile((data / "EditorResources.meta").string(), meta);
    size_t start = 0;
    for (size_t end = meta.find('\n'); start < meta.size(); end = meta.find('\n', start))
    {
        const std::string line = meta.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line != std::string("./data/Levels/") + kLevel)
            extras.resources.push_back(line);
        start = end == std::string::npos ? meta.size() : end + 1;
    }
    return extras;
}

// The shipped level with its HUD space switched off: the HUD's glowing dash bars cost a full bloom
// every frame under the software renderer, and nothing here reads the HUD.
std::string ShippedLevel()
{
    std::string text;
    FileSystem::ReadFile(std::string(VORLUNE_SOURCE_DIR) + "/data/Levels/" + kLevel, text);
    nlohmann::json level = nlohmann::json::parse(text, nullptr, false);
    if (level.is_discarded())
        return text;
    for (nlohmann::json& space : level["spaces"])
        if (space.value("name", std::string()) == "HUD")
            space["enabled"] = false;
    return level.dump(4);
}

float PlayerX()
{
    GameObject* player = SteppedEngine::Find("Player");
    return player ? player->GetComponent<TransformComponent>()->GetWorldPosition().x : 0.0f;
}

template <class T>
T* On(const std::string& objectName)
{
    GameObject* object = SteppedEngine::Find(objectName);
    return object ? object->GetComponent<T>() : nullptr;
}

MovementMachine* Machine()
{
    GameObject* player = SteppedEngine::Find("Player");
    BrainComponent* brain = player ? player->GetComponent<BrainComponent>() : nullptr;
    return brain ? dynamic_cast<MovementMachine*>(brain->FindMachine("MovementMachine")) : nullptr;
}

bool PromptShown(const DialogComponent& dialog)
{
    const Renderable* prompt = dialog.mKeyboardPrompt ? dialog.mKeyboardPrompt->GetComponent<Renderable>() : nullptr;
    return prompt && prompt->IsVisible();
}

class TutorialLevelTest : public ::testing::Test
{
protected:
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
        {
            FRC::Instance()->mDeltaTime = SteppedEngine::kFrameTime;
            mEngine.Step(1);
        }
    }
    void Tap(SDL_Scancode key)
    {
        mEngine.KeyDown(key);
        Step(2);
        mEngine.KeyUp(key);
        Step(2);
    }
    // Holds the key until the condition holds (at most the frames given); true when it did.
    template <class Condition>
    bool HoldUntil(SDL_Scancode key, int frames, Condition done)
    {
        mEngine.KeyDown(key);
        bool reached = false;
        for (int i = 0; i < frames && !(reached = done()); ++i)
            Step();
        mEngine.KeyUp(key);
        Step(20);
        return reached;
    }

    SteppedEngine mEngine{kLevel, ShippedLevel(), ShippedData()};
};
} // namespace

// The shipped tutorial played with real input: the first sign's dialogue is typed and advanced
// with E, the training dummy is beaten with sword clicks, and then the trigger and the six
// barricades go, so the way on is open.
TEST_F(TutorialLevelTest, DialogueIsReadAndTheBeatenDummyOpensTheBarricades)
{
    ASSERT_TRUE(mEngine.Started());
    // A small window: nothing here looks at pixels, and the software rasteriser's full-window
    // bloom passes would cost far more than the game's own frame.
    ASSERT_TRUE(mEngine.ResizeWindow(160, 90));
    Step(2);
    ASSERT_EQ(Scene::Instance()->GetCurrentLevelPath(), std::string("./data/Levels/") + kLevel);
    ASSERT_NE(SteppedEngine::Find("Player"), nullptr);

    DialogComponent* welcome = On<DialogComponent>("WelcomeSign");
    ASSERT_NE(welcome, nullptr);
    ASSERT_FALSE(welcome->IsInert());
    ASSERT_FALSE(PromptShown(*welcome));
    ASSERT_TRUE(HoldUntil(SDL_SCANCODE_D, 200, [&] { return PromptShown(*welcome); }))
        << "no prompt on the way to the first sign; the player got to x " << PlayerX();
    ASSERT_TRUE(PromptShown(*welcome)) << "the player slid past the sign to x " << PlayerX();

    const std::string first = DialogSystem::Instance()->GetDialog(0, welcome->DialogsID.at(0)).mDialog;
    const std::string second = DialogSystem::Instance()->GetDialog(0, welcome->DialogsID.at(1)).mDialog;
    ASSERT_FALSE(first.empty());
    Tap(SDL_SCANCODE_E);
    EXPECT_TRUE(welcome->mOpen);
    Step(20);
    const std::string typed = welcome->mText->GetText();
    EXPECT_FALSE(typed.empty());
    EXPECT_LT(typed.size(), first.size()) << "typed one character at a time";
    EXPECT_EQ(first.rfind(typed, 0), 0u) << typed;
    Tap(SDL_SCANCODE_E);
    Step(4);
    EXPECT_EQ(welcome->mText->GetText(), first) << "a press shows the whole line";
    Tap(SDL_SCANCODE_E);
    EXPECT_EQ(welcome->mLineIndex, 1);
    Step(30);
    EXPECT_EQ(second.rfind(welcome->mText->GetText(), 0), 0u) << welcome->mText->GetText();
    EXPECT_FALSE(welcome->mText->GetText().empty());

    // Put down just before the dummy's sign, then on foot to the dummy.
    TutorialDummy* dummy = On<TutorialDummy>("Dummy");
    ASSERT_NE(dummy, nullptr);
    const float dummyX = dummy->mStartX;
    SteppedEngine::Find("Player")->GetComponent<TransformComponent>()->SetWorldPosition({dummyX - 500.0f, 1000.0f, 0.0f});
    Step(30);
    ASSERT_TRUE(HoldUntil(SDL_SCANCODE_D, 200, [&] { return PlayerX() > dummyX - 110.0f; }));
    const float health = dummy->mHealth->mHealth;
    for (int click = 0; click < 40 && !dummy->mBeaten; ++click)
    {
        // The sword's lunges carry the player past the dummy, and a finished combo may leave it
        // turned away: step back and face the dummy again, as a player would.
        const float gap = dummy->mTransform->GetWorldPosition().x - PlayerX();
        if (gap < 40.0f || !Machine()->mFacingRight)
        {
            mEngine.KeyDown(SDL_SCANCODE_A);
            for (int i = 0; i < 120 && dummy->mTransform->GetWorldPosition().x - PlayerX() < 90.0f; ++i)
                Step();
            mEngine.KeyUp(SDL_SCANCODE_A);
            mEngine.KeyDown(SDL_SCANCODE_D);
            for (int i = 0; i < 120 && (!Machine()->mFacingRight || dummy->mTransform->GetWorldPosition().x - PlayerX() > 110.0f); ++i)
                Step();
            mEngine.KeyUp(SDL_SCANCODE_D);
            Step(4);
        }
        mEngine.MouseButton(true);
        Step(2);
        mEngine.MouseButton(false);
        Step(16);
    }
    ASSERT_TRUE(dummy->mBeaten) << "health " << dummy->mHealth->mHealth << " of " << health << " player at " << PlayerX()
                                << " dummy at " << dummy->mTransform->GetWorldPosition().x;
    for (const std::string& blocker : kWayBlockers)
        EXPECT_NE(SteppedEngine::Find(blocker), nullptr) << blocker;
    // At the trigger, or at the latest 5 s after it was beaten, the dummy takes the way's blockers with it.
    for (int frame = 0; frame < 5 * 60 + 10 && SteppedEngine::Find("Barricada6"); ++frame)
        Step();
    for (const std::string& blocker : kWayBlockers)
        EXPECT_EQ(SteppedEngine::Find(blocker), nullptr) << blocker;
    EXPECT_EQ(SteppedEngine::Find("Dummy"), nullptr);

    EXPECT_TRUE(HoldUntil(SDL_SCANCODE_D, 240, [&] { return PlayerX() > 7450.0f; }))
        << "the way stays shut at x " << PlayerX();
}
