/*
 * Checks which sound falls silent when the game pauses, by the pause key or by loss of window
 * focus: the one on the emitter of "Camera" in the first space. The fixture plays a looping tone
 * on a slot of its own, and AddCamera decides whether an emitter points at that slot. Press and
 * LoseFocus send SDL events through the input manager, and the tests then compare the slot's flag
 * with what Heard measures in the mix.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "Audio/AudioManager.h"
#include "Audio/ChannelSlot.h"
#include "Audio/SoundEmiter.h"
#include "Core/GameObject.h"
#include "Engine/InputManager.h"
#include "Engine/SoundTestFiles.h"
#include "Engine/Settings.h"
#include "Platform/Audio/Fmod.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Support/TempDataDir.h"

namespace
{
// A looping tone really playing through FMOD on the dummy device, held by a channel slot that the
// scene's emitters can point at. Both pauses are driven through SDL's real event queue.
class CameraSoundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
        Settings::Instance()->mPaused = false;
        mAudio = AudioManager::Instance();
        ASSERT_TRUE(mAudio->Initialize());
        mDir.Write("data/Sounds/tone.wav", SquareWav(0.5));
        ASSERT_EQ(mAudio->GetSystem()->createSound("./data/Sounds/tone.wav", FMOD_LOOP_NORMAL, nullptr, &mSound),
                  FMOD_OK);
        ASSERT_EQ(mAudio->GetSystem()->playSound(mSound, nullptr, false, &mSlot.mChannel), FMOD_OK);
        // The channel was started directly on the system and not through the manager, so the
        // slot's flag has to be brought into line by hand.
        mSlot.mPaused = false;
    }
    void TearDown() override
    {
        // The scene goes first because its emitters may point at mSlot; then the channel stops
        // before its sound is released, and the system closes last.
        Scene::Instance()->Clear();
        // Channel and sound can be null here, as gtest runs TearDown even when an ASSERT ended
        // SetUp early.
        if (mSlot.mChannel)
            mSlot.mChannel->stop();
        if (mSound)
            mSound->release();
        mAudio->ReleaseSystem();
        Settings::Instance()->mPaused = false;
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
public:
    // Pulls real samples instead of trusting mPaused, so a flag that changes while the channel
    // plays on is noticed.
    bool Heard() const { return MixPeak(mAudio->GetSystem(), 1024) > 0.1f; }
    // withSlot counts only together with withEmitter. The emitter borrows the fixture's slot,
    // which must outlive the scene's objects.
    GameObject* AddCamera(Space* space, bool withEmitter, bool withSlot)
    {
        GameObject* camera = space->CreateObject("Camera");
        if (withEmitter)
        {
            auto* emitter = new SoundEmiter;
            emitter->mMainSlot = withSlot ? &mSlot : nullptr;
            camera->AddComponent(emitter);
        }
        return camera;
    }
    static void Press(SDL_Scancode key)
    {
        InputManager& input = *InputManager::Instance();
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP})
        {
            SDL_Event event{};
            event.type = type;
            event.key.keysym.scancode = key;
            SDL_PushEvent(&event);
            input.Update();
            // Runs for the release as well as the press. Were the release to toggle too, one Press
            // would leave the game unpaused and the first check on mPaused would fail.
            Settings::Instance()->TogglePause();
            input.EndFrame();
        }
    }
    // Neither TogglePause nor EndFrame is called, so the input manager's Update alone has to turn
    // the lost focus into a pause.
    static void LoseFocus()
    {
        SDL_Event lost{};
        lost.type = SDL_WINDOWEVENT;
        lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        SDL_PushEvent(&lost);
        InputManager::Instance()->Update();
    }

    TempDataDir mDir;
    AudioManager* mAudio = nullptr;
    FMOD::Sound* mSound = nullptr;
    ChannelSlot mSlot;
};

TEST_F(CameraSoundTest, PauseToggleStopsAndResumesTheFirstSpacesCameraSound)
{
    Space* main = Scene::Instance()->GetOrCreateSpace("Main");
    AddCamera(main, true, true);
    ASSERT_TRUE(Heard());

    Press(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(Settings::Instance()->mPaused);
    EXPECT_TRUE(mSlot.mPaused);
    EXPECT_FALSE(Heard());

    Press(SDL_SCANCODE_ESCAPE);
    ASSERT_FALSE(Settings::Instance()->mPaused);
    EXPECT_FALSE(mSlot.mPaused);
    EXPECT_TRUE(Heard());
}

TEST_F(CameraSoundTest, FocusLossPausesOnlyTheSoundTheLookupFinds)
{
    struct Case
    {
        const char* what;
        std::function<void(CameraSoundTest&)> build;
        bool paused;
    };
    const std::vector<Case> cases = {
        {"camera with its emitter in the first space",
         [](CameraSoundTest& t) { t.AddCamera(Scene::Instance()->GetOrCreateSpace("Main"), true, true); }, true},
        {"the camera of the second space is not looked at",
         [](CameraSoundTest& t) {
             // Creating "Main" first makes "HUD" the second space; without this line the camera
             // would stand in the first one and its sound would pause.
             Scene::Instance()->GetOrCreateSpace("Main");
             t.AddCamera(Scene::Instance()->GetOrCreateSpace("HUD"), true, true);
         },
         false},
        {"camera without an emitter",
         [](CameraSoundTest& t) { t.AddCamera(Scene::Instance()->GetOrCreateSpace("Main"), false, false); }, false},
        {"emitter without a slot",
         [](CameraSoundTest& t) { t.AddCamera(Scene::Instance()->GetOrCreateSpace("Main"), true, false); }, false},
        {"an empty scene", [](CameraSoundTest&) {}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Scene::Instance()->Clear();
        // The emitter of the previous case stopped its sound when the scene let it go.
        if (!mSlot.IsPlaying())
        {
            // A fresh channel goes into the same slot, so each case starts with a tone that can be
            // heard.
            ASSERT_EQ(mAudio->GetSystem()->playSound(mSound, nullptr, false, &mSlot.mChannel), FMOD_OK);
        }
        // The previous case ended paused. Game and slot are both set back before build, or a sound
        // that was silent already would pass as paused.
        Settings::Instance()->mPaused = false;
        mSlot.SetPaused(false);
        c.build(*this);
        LoseFocus();
        EXPECT_TRUE(Settings::Instance()->mPaused);
        EXPECT_EQ(mSlot.mPaused, c.paused);
        // In the cases that expect no pause the game is paused all the same, yet the tone must go
        // on.
        EXPECT_EQ(Heard(), !c.paused);
    }
}
} // namespace
