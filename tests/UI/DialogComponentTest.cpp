/*
 * Plays dialogue signs through a stepped engine and checks, frame by frame, their text, prompts,
 * demonstration and file keys. A DialogLevel turns its Options into a dialogue store, a font and
 * prompt archetypes for the engine, loads a level with one sign and one player, and then turns
 * each character of a press string into one frame of input. Results are read back by object name
 * or through singletons such as Scene, Menus and DialogSystem, so a test works with one level at a
 * time.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Editor/Menus.h"
#include "Engine/InputManager.h"
#include "Engine/TransformComponent.h"
#include "Engine/Window.h"
#include "Game/UI/DialogAnim.h"
#include "Game/UI/DialogComponent.h"
#include "Game/UI/DialogSystem.h"
#include "Graphics/FontAtlas.h"
#include "Graphics/GLThread.h"
#include "Graphics/Mesh.h"
#include "Graphics/Renderable.h"
#include "Graphics/SkeletonRenderable.h"
#include "Graphics/TextRenderable.h"
#include "Platform/FileSystem.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Support/SteppedEngine.h"
#include "UiLevel.h"

namespace
{
using UiLevel::Component;
using UiLevel::Object;
using UiLevel::Transform;

// 12 characters a second at 1/8 s frames: the accumulator gains 1.5 a frame, so every second
// frame is a typed step.
constexpr double kFrame = 0.125;
// Changing this or kFrame shifts the frame in which each character appears, and the expected texts
// would have to be counted again. At these values "Hi", opened in frame 0, has its typed steps in
// frames 2, 4 and 6, showing nothing, "H" and "Hi".
constexpr int kSpeed = 12;

struct Line
{
    std::string keyboard;
    std::string pad;
    int speed = kSpeed;
};

// Builds the text of the dialogue file. A line's position in the vector is its id, and its content
// is the same in the three languages, so the texts don't depend on which of them is current.
std::string Store(const std::vector<Line>& lines)
{
    nlohmann::json store = nlohmann::json::object();
    for (size_t id = 0; id < lines.size(); ++id)
        for (const char* language : {"English", "Spanish", "Basque"})
            store[std::to_string(id)][language] = {{"mDialog", lines[id].keyboard},
                                                   {"mDialogGamepad", lines[id].pad},
                                                   {"mID", id},
                                                   {"mSpeed", lines[id].speed}};
    store["TotalDialogs"] = lines.size();
    store["mLastDialogID"] = lines.size();
    return store.dump(4);
}

// The prompt's renderable starts hidden, so a prompt found visible has been shown by the running
// game and not by its archetype.
std::string Prompt(const char* archetype)
{
    nlohmann::json object = Object(archetype, 0,
                                   {Transform(0, 0, 30, 30, 1), Component("Renderable", {{"IsVisible", false}})});
    object["ArchetypeName"] = archetype;
    return object.dump(4);
}

// When the font can't be read, the expectation marks the test as failed, but the bytes are still
// returned and the test goes on.
std::string SystemFont()
{
    std::string bytes;
    EXPECT_TRUE(FileSystem::ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf", bytes));
    return bytes;
}

// What a DialogLevel is built from. The members without defaults come first, so a test can write
// {lines, dialog} and leave the flags alone.
struct Options
{
    std::vector<Line> lines;
    nlohmann::json dialog; // the DialogComponent's keys
    bool prompts = true;
    bool text = true;
    bool demonstration = false;
};

// One sign at the origin (1 × 1, its white text drawn one world unit per pixel) and the player 10
// to its right, near it; "E" and "Button_LB" held as archetypes. One warm-up frame puts the frame
// time at kFrame.
class DialogLevel
{
public:
    explicit DialogLevel(const Options& options)
    {
        std::vector<nlohmann::json> sign = {Transform(0, 0, 1, 1)};
        // The authored text is not empty, so an empty text after the start shows that the dialogue
        // cleared it.
        if (options.text)
            sign.push_back(Component("TextRenderable", {{"Text", "authored"}, {"Text_Color", {{"Color", {1, 1, 1, 1}}}}}));
        if (options.demonstration)
        {
            sign.push_back(Component("SkeletonRenderable", {{"mSpineData", SkeletonRenderable::kPlayerFile}}));
            sign.push_back(Component("DialogAnim", {{"mAnim", 0}, {"mIndexSelectable", 0}}));
        }
        sign.push_back(Component("DialogComponent", options.dialog));
        const std::string level = UiLevel::Level(
            {UiLevel::Space("Main", 1, true,
                            {UiLevel::CameraObject(1, 1280, 720), Object("Player", 1, {Transform(10, 0, 20, 40)}),
                             Object("Sign", 1, sign)})});
        SteppedEngine::Extras extras;
        extras.files = {{"data/Dialogues/Dialogues.json", Store(options.lines)},
                        {FontAtlas::kFontPath, SystemFont()}};
        if (options.prompts)
            for (const char* prompt : {"E", "Button_LB"})
            {
                const std::string path = std::string("data/Archetypes/") + prompt + ".archetype";
                extras.files.push_back({path, Prompt(prompt)});
                extras.resources.push_back("./" + path);
            }
        if (options.demonstration)
            UiLevel::AddPlayerSkeleton(extras);
        mEngine = std::make_unique<SteppedEngine>("Dialog.lvl", level, extras);
        if (mEngine->Started())
            mEngine->Step(1, kFrame);
    }

    // Also false when the engine runs but the level has no sign, because Dialog() and Text() use
    // Sign() without a null check.
    bool Started() const { return mEngine->Started() && Sign(); }
    SteppedEngine& Engine() { return *mEngine; }
    static GameObject* Sign() { return SteppedEngine::Find("Sign"); }
    static DialogComponent* Dialog() { return Sign()->GetComponent<DialogComponent>(); }
    static std::string Text() { return Sign()->GetComponent<TextRenderable>()->GetText(); }

    // 'E' presses E in this frame, 'L' the pad's left shoulder, anything else nothing.
    void Frame(char press)
    {
        // The press is sent before the step so that this frame sees it, and released after it, so
        // the key is down for one step and the next 'E' in a string is a press of its own.
        if (press == 'E')
            mEngine->KeyDown(SDL_SCANCODE_E);
        if (press == 'L')
            mEngine->PadButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
        mEngine->Step(1, kFrame);
        if (press == 'E')
            mEngine->KeyUp(SDL_SCANCODE_E);
        if (press == 'L')
            mEngine->PadButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
    }

    // 'k' the keyboard prompt shows, 'p' the pad's, 'b' both, '-' neither.
    static char Prompts()
    {
        const bool keyboard = Visible(SteppedEngine::Find("E"));
        const bool pad = Visible(SteppedEngine::Find("Button_LB"));
        return keyboard ? (pad ? 'b' : 'k') : (pad ? 'p' : '-');
    }

    // Only moves the player. The sign reacts when the next frame runs, so the tests step once
    // after a move before they check.
    static void MovePlayer(float x)
    {
        SteppedEngine::Find("Player")->GetComponent<TransformComponent>()->SetWorldPosition({x, 0, 0});
    }

private:
    static bool Visible(GameObject* prompt)
    {
        const Renderable* renderable = prompt ? prompt->GetComponent<Renderable>() : nullptr;
        return renderable && renderable->IsVisible();
    }

    std::unique_ptr<SteppedEngine> mEngine;
};

nlohmann::json Dialogs(const std::vector<int>& ids, bool timed = false, float time = 0.0f)
{
    return {{"TotalDialogs", ids.size()}, {"DialogsID", ids}, {"timed", timed}, {"time", time}};
}

// Frame by frame from the opening press: what the text shows and which prompt is up after each
// frame. A line of L characters takes L + 1 typed steps, the first showing nothing.
TEST(DialogComponentTest, FramesTypeCompleteAdvanceAndReplay)
{
    struct Case
    {
        const char* what;
        std::vector<Line> lines;
        nlohmann::json dialog;
        std::string presses;
        // The text after each frame, compared as bytes. In the UTF-8 row both letters take two
        // bytes, yet the line is complete after three typed steps, in frames 2, 4 and 6: steps
        // count characters.
        std::vector<std::string> texts;
        // One code from DialogLevel::Prompts() per frame. In the speed 0 rows it stays '-' to the
        // end, because the line never completes and later presses can't close it.
        std::string prompts;
    };
    // In the first row, frame 0 opens the sign and hides the prompt, and "Hi" is complete in frame
    // 6. The press in frame 8 leaves the text on show for that frame; in frame 9 it is gone and
    // the prompt is back. In the timed row "A" is complete in frame 4, "B" has its empty step in
    // frame 6 and shows in frame 8, and the dialogue closes in frame 9 without a press.
    const std::vector<Case> cases = {
        {"typed, held complete, then the press after closes; the prompt returns",
         {{"Hi", "Pad"}},
         Dialogs({0}),
         "E.......E..",
         {"", "", "", "", "H", "H", "Hi", "Hi", "Hi", "", ""},
         "---------kk"},
        {"a press while typing shows the rest at the next typed step; the same press never advances",
         {{"Hey", "Pad"}},
         Dialogs({0}),
         "E..E.E.",
         {"", "", "", "", "Hey", "Hey", ""},
         "------k"},
        {"speed 0 never types and never completes",
         {{"Hi", "Pad", 0}},
         Dialogs({0}),
         "E...E...E",
         {"", "", "", "", "", "", "", "", ""},
         "---------"},
        {"timed with time 0: the next line starts as a line completes; presses do nothing",
         {{"A", "Pad"}, {"B", "Pad"}},
         Dialogs({0, 1}, true, 0.0f),
         "E....E.....",
         {"", "", "", "", "A", "A", "", "", "B", "", ""},
         "---------kk"},
        {"an empty list opens and closes at once",
         {{"unused", "unused"}},
         Dialogs({}),
         "E..",
         {"", "", ""},
         "-kk"},
        {"the same id listed twice is typed twice",
         {{"A", "Pad"}},
         Dialogs({0, 0}),
         "E....E...E.",
         {"", "", "", "", "A", "A", "", "", "A", "A", ""},
         "----------k"},
        {"a prefix never ends inside a UTF-8 sequence",
         {{"\xC3\xB1\xC3\xA1", "Pad"}},
         Dialogs({0}),
         "E......E.",
         {"", "", "", "", "\xC3\xB1", "\xC3\xB1", "\xC3\xB1\xC3\xA1", "\xC3\xB1\xC3\xA1", ""},
         "--------k"},
        {"a missing line is made empty at speed 0: it stays open until the player walks away",
         {{"A", "Pad"}},
         Dialogs({7}),
         "E...E.",
         {"", "", "", "", "", ""},
         "------"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        DialogLevel level({c.lines, c.dialog});
        ASSERT_TRUE(level.Started());
        EXPECT_EQ(DialogLevel::Prompts(), 'k') << "near and closed: the keyboard prompt";
        // The sign is at the origin, so a prompt's world position is the rise alone. The pad's
        // prompt is placed too, though it is hidden now.
        for (const char* prompt : {"E", "Button_LB"})
            EXPECT_EQ(SteppedEngine::Find(prompt)->GetComponent<TransformComponent>()->GetWorldPosition(),
                      glm::vec3(0.0f, DialogComponent::kPromptRise, 0.0f))
                << prompt << " floats above the sign";
        // The loop indexes texts by frame, so a row with too few entries would be read past its
        // end.
        ASSERT_EQ(c.presses.size(), c.texts.size());
        std::string prompts;
        for (size_t f = 0; f < c.presses.size(); ++f)
        {
            level.Frame(c.presses[f]);
            EXPECT_EQ(DialogLevel::Text(), c.texts[f]) << "frame " << f;
            prompts += DialogLevel::Prompts();
        }
        EXPECT_EQ(prompts, c.prompts);
    }
}

// Opened with the pad's left shoulder: the pad texts are typed, and the pad prompt is the one that
// comes back. Walking away clears the dialogue in that same frame and hides both prompts.
TEST(DialogComponentTest, PadOpensPadTextsAndWalkingAwayClears)
{
    DialogLevel level({{{"Kb", "Pd"}}, Dialogs({0})});
    ASSERT_TRUE(level.Started());
    ASSERT_TRUE(level.Engine().PlugPad());
    level.Frame('.');
    std::vector<std::string> texts;
    for (char press : std::string("L.......L."))
    {
        level.Frame(press);
        texts.push_back(DialogLevel::Text());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"", "", "", "", "P", "P", "Pd", "Pd", "Pd", ""}));
    EXPECT_EQ(DialogLevel::Prompts(), 'p') << "the device used last";

    // Open again, type a little, then step away: up to (1 + 50 + 20) / 2 = 35.5 the player is near.
    level.Frame('E');
    // Four frames after the opening one hold two typed steps, the empty one and "K". It is the
    // keyboard text this time, since E opened the dialogue.
    for (int f = 0; f < 4; ++f)
        level.Frame('.');
    ASSERT_EQ(DialogLevel::Text(), "K");
    // The 1 and the 20 in the sum above are the widths of the sign and the player. Exactly 35.5
    // still counts as near, so the bound is inclusive; 36 is past it.
    DialogLevel::MovePlayer(35.5f);
    level.Frame('.');
    EXPECT_TRUE(DialogLevel::Dialog()->mOpen) << "the bound is near";
    DialogLevel::MovePlayer(36.0f);
    level.Frame('.');
    EXPECT_FALSE(DialogLevel::Dialog()->mOpen);
    EXPECT_EQ(DialogLevel::Text(), "");
    EXPECT_EQ(DialogLevel::Prompts(), '-');
    EXPECT_EQ(DialogLevel::Dialog()->mLineIndex, 0);
    DialogLevel::MovePlayer(0.0f);
    level.Frame('.');
    EXPECT_EQ(DialogLevel::Prompts(), 'k') << "back near: the prompt of the keyboard, used last";
}

// The lit pixels right of the sign (the text starts at its origin), as a box in world units.
glm::ivec4 TextBox()
{
    const int width = Window::Instance()->GetWidth(), height = Window::Instance()->GetHeight();
    // The area read runs 300 pixels to the right of the window's centre and from 40 pixels below
    // it to 79 above, as GL counts rows from the bottom. Text beyond that area is not measured.
    const int w = 300, h = 120;
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
    glReadBuffer(GL_BACK);
    glReadPixels(width / 2, height / 2 - 40, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // -1 in all four means that nothing is lit. A real box can't be mistaken for it, since x
    // starts at 0 and is never negative.
    glm::ivec4 box(-1);
    bool any = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const unsigned char* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
            if (p[0] < 128 || p[1] < 128 || p[2] < 128)
                continue;
            // Takes off the 40 rows read below the centre: row 40 becomes y = 0, the height of the
            // sign's origin.
            const glm::ivec2 at(x, y - 40);
            // The bounds are inclusive: a single lit column at x = 5 gives 5 for both box.x and
            // box.z. The first lit pixel sets the box by itself, because a minimum taken with the
            // starting -1 would stay at -1.
            box = any ? glm::ivec4(std::min(box.x, at.x), std::min(box.y, at.y), std::max(box.z, at.x),
                                   std::max(box.w, at.y))
                      : glm::ivec4(at, at);
            any = true;
        }
    return box;
}

// Under Xvfb the typed prefix is what the window shows: nothing, then "I", then "IIII" wider, and
// nothing again once cleared.
TEST(DialogComponentTest, TheWindowShowsTheTypedPrefix)
{
    DialogLevel level({{{"IIII", "Pad"}}, Dialogs({0})});
    ASSERT_TRUE(level.Started());
    // The box is compared with world units, which needs one pixel per unit, so the window has to
    // be as wide as the level's 1280 camera.
    ASSERT_EQ(Window::Instance()->GetWidth(), 1280);
    EXPECT_EQ(TextBox(), glm::ivec4(-1)) << "the authored text was emptied at the start";
    for (char press : std::string("E...."))
        level.Frame(press);
    ASSERT_EQ(DialogLevel::Text(), "I");
    const glm::ivec4 one = TextBox();
    ASSERT_NE(one, glm::ivec4(-1));
    EXPECT_LT(one.x, 10);
    EXPECT_GT(one.w, 20) << "a capital's height above the baseline";
    // Frames 0 to 4 have run. Six more reach frame 10, where the fifth typed step, one empty and
    // four letters, completes the line.
    for (int f = 0; f < 6; ++f)
        level.Frame('.');
    ASSERT_EQ(DialogLevel::Text(), "IIII");
    const glm::ivec4 four = TextBox();
    EXPECT_EQ(four.x, one.x);
    EXPECT_GT(four.z - four.x, 3 * (one.z - one.x)) << "four strokes side by side";
    DialogLevel::MovePlayer(500.0f);
    level.Frame('.');
    EXPECT_EQ(TextBox(), glm::ivec4(-1));
}

// The demonstration shows with the prompt, plays while open and hides and stops when the player
// walks away.
TEST(DialogComponentTest, DemonstrationFollowsTheDialogue)
{
    Options options{{{"Hi", "Pad"}}, Dialogs({0})};
    options.demonstration = true;
    DialogLevel level(options);
    ASSERT_TRUE(level.Started());
    auto* figure = DialogLevel::Sign()->GetComponent<SkeletonRenderable>();
    auto* demo = DialogLevel::Sign()->GetComponent<DialogAnim>();
    ASSERT_EQ(DialogLevel::Dialog()->mDemonstration, demo);
    EXPECT_TRUE(figure->IsVisible());
    EXPECT_FALSE(demo->mActive);
    level.Frame('E');
    EXPECT_TRUE(demo->mActive);
    // Opening sets mActive in the frame of the press; one more frame runs before the animation's
    // name is checked.
    level.Frame('.');
    EXPECT_EQ(figure->GetCurrentAnimationName(), "Tavik_Dash") << "the dash plays while open";
    DialogLevel::MovePlayer(500.0f);
    level.Frame('.');
    EXPECT_FALSE(figure->IsVisible());
    EXPECT_FALSE(demo->mActive);
    EXPECT_EQ(figure->GetCurrentAnimationName(), "Tavik_Idle");
    DialogLevel::MovePlayer(0.0f);
    level.Frame('.');
    EXPECT_TRUE(figure->IsVisible());
    EXPECT_FALSE(demo->mActive) << "shown with the prompt, active only once opened";
}

// Start-up: the empty-text repairs reach the store; a sign without its prompts still works; one
// without a text or without a player stays inert.
TEST(DialogComponentTest, StartRepairsLinesAndMissingPartsDegrade)
{
    {
        DialogLevel level({{{"", "Pad only"}, {"Keys only", ""}, {"Both", "Two"}}, Dialogs({0, 1, 2})});
        ASSERT_TRUE(level.Started());
        DialogSystem* store = DialogSystem::Instance();
        EXPECT_EQ(store->GetCurrentDialog(0).mDialog, "Pad only");
        EXPECT_EQ(store->GetCurrentDialog(1).mDialogGamepad, "Keys only");
        EXPECT_EQ(store->GetCurrentDialog(2).mDialog, "Both");
        EXPECT_EQ(store->GetCurrentDialog(2).mDialogGamepad, "Two");
        EXPECT_EQ(store->GetDialog(1, 0).mDialog, "") << "only the current language is repaired";
    }
    {
        Options options{{{"A", "Pad"}}, Dialogs({0})};
        options.prompts = false;
        DialogLevel level(options);
        ASSERT_TRUE(level.Started());
        EXPECT_EQ(SteppedEngine::ConsoleLinesWith("no archetype \"E\"").size(), 1u);
        EXPECT_EQ(SteppedEngine::ConsoleLinesWith("no archetype \"Button_LB\"").size(), 1u);
        for (char press : std::string("E...."))
            level.Frame(press);
        EXPECT_EQ(DialogLevel::Text(), "A");
    }
    {
        Options options{{{"A", "Pad"}}, Dialogs({0})};
        options.text = false;
        DialogLevel level(options);
        ASSERT_TRUE(level.Started());
        EXPECT_EQ(SteppedEngine::ConsoleLinesWith("no TextRenderable").size(), 1u);
        // An inert sign ignores the press and stays closed. The prompt archetypes are among this
        // level's files, so the prompts are absent because the sign is inert and not because they
        // can't be found.
        EXPECT_TRUE(DialogLevel::Dialog()->IsInert());
        level.Frame('E');
        level.Frame('.');
        EXPECT_FALSE(DialogLevel::Dialog()->mOpen);
        EXPECT_EQ(SteppedEngine::Find("E"), nullptr) << "no prompts for an inert sign";
    }
}

// The text mesh waits on the editor state's list while GL work is put off, and leaves it at
// Shutdown; with GL work allowed it is rebuilt at once from the empty text.
TEST(DialogComponentTest, TextMeshIsDeferredWhileGLWorkIsNotAllowed)
{
    DialogLevel level({{{"A", "Pad"}}, Dialogs({0})});
    ASSERT_TRUE(level.Started());
    Space* space = Scene::Instance()->GetFirstSpace();
    struct Case
    {
        bool allowed;
        bool listed;
    };
    for (const Case& c : {Case{true, false}, Case{false, true}})
    {
        SCOPED_TRACE(c.allowed);
        GameObject* sign = space->CreateObject("Later");
        sign->AddComponent(Factory::Instance()->Create<TransformComponent>());
        auto* text = Factory::Instance()->Create<TextRenderable>();
        sign->AddComponent(text);
        // Gives the text a mesh with vertices; whether they are still there afterwards tells if
        // Initialize() rebuilt it.
        text->SetText("old");
        ASSERT_NE(text->mMesh, nullptr);
        auto* dialog = Factory::Instance()->Create<DialogComponent>();
        sign->AddComponent(dialog);
        // The flag is changed only around Initialize() and set back at once, so Shutdown() and the
        // next case run with GL work allowed.
        Menus::Instance()->mGLWorkAllowed = c.allowed;
        dialog->Initialize();
        Menus::Instance()->mGLWorkAllowed = true;
        std::vector<Renderable*>& list = Menus::Instance()->mDeferredRenderables;
        EXPECT_EQ(std::count(list.begin(), list.end(), text), c.listed ? 1 : 0);
        EXPECT_EQ(text->GetText(), "");
        // With GL work put off, the text is already empty while the mesh still has the vertices of
        // "old".
        EXPECT_EQ(text->mMesh->mVertices.empty(), c.allowed) << "rebuilt now only when allowed";
        // The list holds plain pointers, so the sign has to take its text off it here; an entry
        // left behind could outlive the component.
        dialog->Shutdown();
        EXPECT_EQ(std::count(list.begin(), list.end(), text), 0);
    }
}

// Through the game's level switch the sign is started on the loading worker: its empty text gets
// its mesh once the load is over, off every waiting list, and it types as before.
TEST(DialogComponentTest, ASignStartedBehindTheLoadingScreenTypesAfterTheLoad)
{
    DialogLevel level({{{"Hi", "Pad"}}, Dialogs({0})});
    ASSERT_TRUE(level.Started());
    // Only the growth of this counter over the level change is judged, so it need not start at
    // zero.
    const size_t violations = GLThreadViolations();
    Scene::Instance()->RequestLevel("./data/Levels/Dialog.lvl");
    Scene::Instance()->mLevelChangeRequested = true;
    level.Frame('.');
    ASSERT_NE(DialogLevel::Sign(), nullptr);
    // Looked up after the level change, because a pointer taken before it would belong to the sign
    // of the old level.
    auto* text = DialogLevel::Sign()->GetComponent<TextRenderable>();
    ASSERT_NE(text->mMesh, nullptr);
    EXPECT_TRUE(text->mMesh->mVertices.empty()) << "built from the emptied text";
    EXPECT_TRUE(Menus::Instance()->mDeferredRenderables.empty());
    EXPECT_TRUE(Scene::Instance()->mTextAwaitingMesh.empty());
    EXPECT_EQ(GLThreadViolations(), violations);
    for (char press : std::string("E......"))
        level.Frame(press);
    EXPECT_EQ(DialogLevel::Text(), "Hi");
    // Each letter is two triangles of three vertices, so two letters give 2 × 6 = 12.
    EXPECT_EQ(text->mMesh->mVertices.size(), 12u) << "two letters";
}

// File keys: "TotalDialogs" past the ids there, null lists and non-numbers read what is there with
// one console line; without "TotalDialogs" only the IBase keys count; a wrongly typed key changes
// nothing. Written back, an empty list is null.
TEST(DialogComponentTest, FileKeysReadWhatIsThere)
{
    struct Case
    {
        const char* json;
        std::vector<int32_t> ids;
        bool timed;
        float time;
        size_t consoleLines;
        bool throws;
    };
    // A count below the list's length wins: 2 with [4, 5, 6] reads 4 and 5 without a word. A
    // larger one reads what there is and is reported once. In the mixed list "two" is passed over
    // and 3.0 is taken as 3. In the row where "timed" is a string, the valid ids are not kept
    // either: a read that throws leaves the component as it was.
    const std::vector<Case> cases = {
        {R"({"TotalDialogs": 2, "DialogsID": [4, 5, 6], "timed": true, "time": 1.5})", {4, 5}, true, 1.5f, 0, false},
        {R"({"TotalDialogs": 5, "DialogsID": [4, 5]})", {4, 5}, false, 0.0f, 1, false},
        {R"({"TotalDialogs": 3, "DialogsID": null})", {}, false, 0.0f, 1, false},
        {R"({"TotalDialogs": 3, "DialogsID": [1, "two", 3.0]})", {1, 3}, false, 0.0f, 1, false},
        {R"({"DialogsID": [1], "timed": true, "time": 2})", {}, false, 0.0f, 0, false},
        {R"({"TotalDialogs": 1, "DialogsID": [1], "timed": "yes"})", {}, false, 0.0f, 0, true},
        {R"({"TotalDialogs": "1", "DialogsID": [1]})", {}, false, 0.0f, 0, true},
    };
    DialogLevel level({{{"A", "Pad"}}, Dialogs({0})});
    ASSERT_TRUE(level.Started());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.json);
        DialogComponent dialog;
        // The console keeps its lines from row to row, so each row is judged by how many it adds.
        const size_t before = SteppedEngine::ConsoleLinesWith("TotalDialogs").size();
        if (c.throws)
            EXPECT_ANY_THROW(dialog.FromJson(nlohmann::json::parse(c.json)));
        else
            dialog.FromJson(nlohmann::json::parse(c.json));
        EXPECT_EQ(dialog.DialogsID, c.ids);
        EXPECT_EQ(dialog.timed, c.timed);
        EXPECT_FLOAT_EQ(dialog.time, c.time);
        EXPECT_EQ(SteppedEngine::ConsoleLinesWith("TotalDialogs").size() - before, c.consoleLines);
    }

    DialogComponent empty;
    nlohmann::json written;
    empty.ToJson(written);
    // An empty list is written as null and not as [], and the null row above shows that null reads
    // as an empty list.
    EXPECT_TRUE(written.at("DialogsID").is_null());
    EXPECT_EQ(written.at("TotalDialogs"), 0);
    DialogComponent full;
    // The repeated 2 has to survive, since a list may name a line twice. 0.25 has an exact binary
    // form, so it can be compared without a tolerance after passing through a float.
    full.FromJson({{"TotalDialogs", 3}, {"DialogsID", {2, 2, 9}}, {"timed", true}, {"time", 0.25}});
    full.ToJson(written);
    EXPECT_EQ(written.at("DialogsID"), nlohmann::json({2, 2, 9}));
    EXPECT_EQ(written.at("TotalDialogs"), 3);
    EXPECT_EQ(written.at("time"), 0.25);
    std::unique_ptr<IComp> copy(full.CloneComponent());
    auto* cloned = dynamic_cast<DialogComponent*>(copy.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->DialogsID, full.DialogsID);
    EXPECT_TRUE(cloned->timed);
    EXPECT_FLOAT_EQ(cloned->time, 0.25f);
}
} // namespace
