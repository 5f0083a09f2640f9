/*
 * Moves the program's settings between their JSON file and the fields here, and applies the ones
 * that act on the window and the scene. Load lets the file overwrite only the fields it holds with
 * the right type, then sets up the window and render targets whether or not the file could be
 * read. Component names get integer keys that are saved with the settings, so a name keeps its
 * number from run to run. Update polls the pause input each time it is called, and Shutdown saves
 * everything.
 */
#include "Engine/Settings.h"

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_scancode.h>
#include <nlohmann/json.hpp>

#include "Audio/CameraSound.h"
#include "Core/IComp.h"
#include "Engine/Console.h"
#include "Engine/InputManager.h"
#include "Engine/Window.h"
#include "Graphics/EditorCamera.h"
#include "Graphics/RenderManager.h"
#include "Platform/FileSystem.h"
#include "Platform/JsonFile.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
// Reads one key when present; a value of the wrong type leaves the field and is reported.
template <class T, class Check>
void ReadKey(const nlohmann::json& j, const char* key, T& field, Check isRightType, std::string& wrong)
{
    // An absent key is no error: the field keeps its value and nothing is reported.
    auto it = j.find(key);
    if (it == j.end())
        return;
    if (!isRightType(*it))
    {
        // Bad keys are gathered into one text such as "fullscreen, debug_draw", so the caller
        // prints a single line for the whole file.
        wrong += wrong.empty() ? key : std::string(", ") + key;
        return;
    }
    field = it->template get<T>();
}

bool IsBool(const nlohmann::json& v) { return v.is_boolean(); }
bool IsNumber(const nlohmann::json& v) { return v.is_number(); }

std::string CurrentLevelPath()
{
    return Scene::Instance()->GetCurrentLevelPath();
}

void SetFirstSpaceEnabled(const char* spaceName, bool value)
{
    // A scene without a space of this name is left alone, so a level need not have every menu
    // page.
    if (Space* space = Scene::Instance()->FindSpace(spaceName))
        space->SetEnabled(value);
}
} // namespace

void Settings::ReadFileValue(const nlohmann::json& j)
{
    if (!j.is_object())
    {
        // A JSON null keeps the defaults silently; an array, string or number is reported first.
        if (!j.is_null())
            Console::Instance()->Print("%s does not hold a JSON object: using defaults\n", kPath);
        return;
    }
    std::string wrong;
    ReadKey(j, "fullscreen", mFullscreen, IsBool, wrong);
    ReadKey(j, "console_to_text", mConsoleToText, IsBool, wrong);
    ReadKey(j, "current_res.x", mCurrentResolution.x, IsNumber, wrong);
    ReadKey(j, "current_res.y", mCurrentResolution.y, IsNumber, wrong);
    ReadKey(j, "debug_draw", mDebugDraw, IsBool, wrong);
    ReadKey(j, "fast_load", mFastLoad, IsBool, wrong);
    ReadKey(j, "EditorViewport", mEditorViewport, IsBool, wrong);
    ReadKey(j, "VisualGrid", mVisualGrid, IsBool, wrong);
    if (auto it = j.find("GridSize"); it != j.end())
    {
        if (it->is_number())
            JsonFile::ReadInt32(*it, mGridSize, std::string(kPath) + " GridSize");
        else
            wrong += wrong.empty() ? "GridSize" : ", GridSize";
    }
    ReadKey(j, "SpacePartitioning", mSpacePartitioning, IsBool, wrong);
    ReadKey(j, "DrawPartitions", mDrawPartitions, IsBool, wrong);
    ReadKey(j, "DrawActivePartitions", mDrawActivePartitions, IsBool, wrong);
    ReadKey(j, "EnableHotReload", mHotReload, IsBool, wrong);
    ReadKey(j, "camera_move_speed", mCameraMoveSpeed, IsNumber, wrong);
    ReadKey(j, "camera_rotate_speed", mCameraRotateSpeed, IsNumber, wrong);
    ReadKey(j, "threadedCollsions", mThreadedCollisions, IsBool, wrong);

    auto keys = j.find("ComponentsKeys");
    // The whole key table depends on "mLastKey": without it names and keys are ignored, even if
    // their arrays are present.
    if (keys != j.end() && keys->is_object() && keys->contains("mLastKey"))
    {
        const nlohmann::json& ck = *keys;
        const nlohmann::json& last = ck["mLastKey"];
        if (last.is_number() || last.is_boolean())
            JsonFile::ReadInt32(last, mNextComponentKey, std::string(kPath) + " mLastKey");
        else
            wrong += wrong.empty() ? "mLastKey" : ", mLastKey";
        size_t count = 0;
        if (auto c = ck.find("count"); c != ck.end() && c->is_number())
        {
            // Anything beyond the arrays is cut below: a huge count only has to stay huge, and the
            // double is compared before it is converted.
            if (c->is_number_unsigned())
                count = static_cast<size_t>(std::min<uint64_t>(c->get<uint64_t>(), UINT32_MAX));
            else if (c->is_number_integer())
                count = 0; // negative
            else
            {
                // A fraction is cut off and the range is clamped: 2.7 gives 2, -1.5 gives 0 and
                // 1e300 gives 4294967295. Converting an out-of-range double directly would be
                // undefined behaviour.
                const double d = c->get<double>();
                count = d <= 0.0 ? 0 : d >= 4294967295.0 ? size_t{UINT32_MAX} : static_cast<size_t>(d);
            }
        }
        // The contains checks must come first, because operator[] on a const JSON object requires
        // the key to exist. A missing or non-array entry becomes null and counts as length 0
        // below.
        const nlohmann::json* names = ck.contains("CompName") && ck["CompName"].is_array() ? &ck["CompName"] : nullptr;
        const nlohmann::json* values = ck.contains("Key") && ck["Key"].is_array() ? &ck["Key"] : nullptr;
        // Never read past the arrays, whatever "count" says.
        size_t available = std::min(names ? names->size() : 0, values ? values->size() : 0);
        // With a count of 5, three names and four keys, available is 3: the mismatch is printed
        // and three pairs are read. A count of 2 with the same arrays reads two pairs and prints
        // nothing.
        if (count > available)
        {
            Console::Instance()->Print("%s: \"ComponentsKeys\" lists %zu keys but holds %zu: reading %zu\n", kPath,
                                       count, available, available);
            count = available;
        }
        for (size_t i = 0; i < count; ++i)
        {
            const nlohmann::json& n = (*names)[i];
            const nlohmann::json& v = (*values)[i];
            // A bad pair is skipped on its own; names and keys are matched by index, so the pairs
            // after it still line up.
            if (!n.is_string() || !(v.is_number() || v.is_boolean()))
                continue;
            int32_t key = 0;
            if (JsonFile::ReadInt32(v, key, std::string(kPath) + " key of " + n.get<std::string>()))
                mComponentKeys[n.get<std::string>()] = key;
        }
    }
    if (!wrong.empty())
        Console::Instance()->Print("%s: wrong type for %s: keeping the defaults\n", kPath, wrong.c_str());
}

void Settings::Load()
{
    nlohmann::json j;
    std::string text;
    if (!FileSystem::ReadFile(kPath, text))
        Console::Instance()->Print("%s could not be opened: using defaults\n", kPath);
    else if (JsonFile::Parse(text, kPath, j))
        ReadFileValue(j);

    // Loading ends in game mode whatever the flags held before, so mLaunchedAsGame becomes true
    // here.
    mInEditor = false;
    mLaunchedAsGame = !mInEditor;
    ApplyWindowState();
}

std::string Settings::ToFileText() const
{
    nlohmann::json keys;
    // The two arrays are filled in the same pass because the reader pairs them by index. With no
    // keys they are left out, and the reader takes that as length 0.
    if (!mComponentKeys.empty())
    {
        nlohmann::json names = nlohmann::json::array(), values = nlohmann::json::array();
        for (const auto& [name, key] : mComponentKeys)
        {
            names.push_back(name);
            // Written as unsigned, so a key of -1 appears in the file as 4294967295.
            values.push_back(static_cast<uint32_t>(key));
        }
        keys["CompName"] = names;
        keys["Key"] = values;
    }
    keys["count"] = static_cast<uint64_t>(mComponentKeys.size());
    // Written even when there are no keys, since ReadFileValue skips the section without it.
    keys["mLastKey"] = mNextComponentKey;

    nlohmann::json j;
    j["ComponentsKeys"] = keys;
    j["DrawActivePartitions"] = mDrawActivePartitions;
    j["DrawPartitions"] = mDrawPartitions;
    j["EditorViewport"] = mEditorViewport;
    j["EnableHotReload"] = mHotReload;
    j["GridSize"] = mGridSize;
    j["SpacePartitioning"] = mSpacePartitioning;
    j["VisualGrid"] = mVisualGrid;
    j["camera_move_speed"] = static_cast<double>(mCameraMoveSpeed);
    j["camera_rotate_speed"] = static_cast<double>(mCameraRotateSpeed);
    j["console_to_text"] = mConsoleToText;
    j["current_res.x"] = static_cast<double>(mCurrentResolution.x);
    j["current_res.y"] = static_cast<double>(mCurrentResolution.y);
    j["debug_draw"] = mDebugDraw;
    j["fast_load"] = mFastLoad;
    j["fullscreen"] = mFullscreen;
    j["inEditor"] = true;
    j["levelname"] = CurrentLevelPath();
    j["threadedCollsions"] = mThreadedCollisions;
    return JsonFile::Dump(j);
}

void Settings::Save()
{
    // ToFileText asks the Scene for the current level path, so the scene must still be usable when
    // the settings are saved.
    FileSystem::WriteFileAtomic(kPath, ToFileText());
}

void Settings::AssignComponentKey(IComp* component)
{
    if (!component)
        return;
    auto it = mComponentKeys.find(component->GetName());
    // Keys belong to names, not to single components. If the next key is 7, the first component of
    // a new name gets 7 and the next new name 8, while another component of the first name gets 7
    // again.
    if (it == mComponentKeys.end())
        it = mComponentKeys.emplace(component->GetName(), mNextComponentKey++).first;
    component->mCompKey = it->second;
}

void Settings::TogglePause()
{
    // Escape, or Start outside the editor; both in one frame still toggle once.
    const InputManager& input = *InputManager::Instance();
    const bool escape = input.IsKeyPressed(SDL_SCANCODE_ESCAPE);
    const bool start = input.IsPadButtonPressed(SDL_CONTROLLER_BUTTON_START);
    if (!escape && !(start && !mInEditor))
        return;
    mPaused = !mPaused;
    // mPaused has already flipped, so its negation means the game has just resumed: going from
    // true to false passes true.
    ApplyPauseToScene(!mPaused);
}

void Settings::ApplyFullscreen()
{
    // Changes the window only; the render targets are not rebuilt here as they are in
    // ApplyWindowState.
    Window::Instance()->SetFullscreen(mFullscreen);
}

void Settings::ApplyWindowState()
{
    if (mFullscreen)
        Window::Instance()->SetFullscreen(true);
    else
        Window::Instance()->ChangeResolution(mCurrentResolution);
    RenderManager* renderer = RenderManager::Instance();
    // The targets are replaced after the window has changed, with the old ones deleted before new
    // ones are created.
    renderer->DeleteRenderTargets();
    renderer->CreateRenderTargets();
    if (mFullscreen)
    {
        EditorCamera* camera = renderer->GetEditorCamera();
        camera->SetSize(camera->mSizeToWindow * mCurrentResolution);
    }
}

void Settings::ApplyPauseToScene(bool justResumed)
{
    SetFirstSpaceEnabled("Main", !mPaused);
    SetFirstSpaceEnabled("PauseMenu", mPaused);
    SetFirstSpaceEnabled("HUD", !mPaused);
    // Resuming also closes the pages that may be open on top of the pause menu; otherwise they
    // would stay enabled over the running game. Pausing does not touch them.
    if (justResumed)
        for (const char* page : {"Settings", "CheckMenu", "Controls", "Credits"})
            SetFirstSpaceEnabled(page, false);
    SetCameraSoundPaused(mPaused);
}

bool Settings::Initialize()
{
    Load();
    return true;
}

void Settings::Update()
{
    TogglePause();
}

void Settings::Shutdown()
{
    Save();
}
