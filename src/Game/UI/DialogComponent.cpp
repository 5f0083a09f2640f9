/*
 * Runs a dialogue as a small state machine, advanced once per Update. mOpen says whether lines are
 * being typed, mLineIndex which entry of DialogsID is current and mShownCount how far it has been
 * typed. Update first types and handles presses or the timer, then closes everything if the player
 * has left, and only then offers the prompt and looks for an opening press. The component holds
 * ids only; texts and speeds come from DialogSystem. Initialize must have found the text, the
 * transforms and the player, or Update returns at once.
 */
#include "Game/UI/DialogComponent.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_scancode.h>
#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Editor/Menus.h"
#include "Engine/Archetype.h"
#include "Engine/Console.h"
#include "Engine/FRC.h"
#include "Engine/InputManager.h"
#include "Engine/TransformComponent.h"
#include "Game/UI/DialogAnim.h"
#include "Game/UI/DialogSystem.h"
#include "Graphics/FontAtlas.h"
#include "Graphics/GLThread.h"
#include "Graphics/Renderable.h"
#include "Graphics/SkeletonRenderable.h"
#include "Graphics/TextRenderable.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
constexpr const char* kName = "DialogComponent";

bool AdvancePressed()
{
    const InputManager* input = InputManager::Instance();
    return input->IsKeyPressed(SDL_SCANCODE_E) || input->IsPadButtonPressed(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
}

float FrameTime()
{
    return static_cast<float>(FRC::Instance()->GetDeltaTime());
}

// Accepts a null object or one without a Renderable, so a prompt whose archetype could not be
// created needs no check by the callers.
void SetRenderableVisible(GameObject* object, bool visible)
{
    if (Renderable* renderable = object ? object->GetComponent<Renderable>() : nullptr)
        renderable->SetVisible(visible);
}
} // namespace

int32_t DialogComponent::CharacterCount(const std::string& text)
{
    int32_t count = 0;
    // NextCodePoint moves i on by a whole character, so the loop only counts: "añ" is three bytes
    // in UTF-8 but gives 2.
    for (size_t i = 0; i < text.size(); ++count)
        NextCodePoint(text, i);
    return count;
}

std::string DialogComponent::CharacterPrefix(const std::string& text, int32_t characters)
{
    size_t end = 0;
    // Stops at the end of the text, so a number that is too large yields all of it, and zero or
    // less yields an empty string. Two characters of "añb" are its first three bytes.
    for (int32_t n = 0; n < characters && end < text.size(); ++n)
        NextCodePoint(text, end);
    return text.substr(0, end);
}

void DialogComponent::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
    j["TotalDialogs"] = DialogsID.size();
    // push_back turns a null value into an array, so the key stays null when there are no ids.
    j["DialogsID"] = nlohmann::json(nullptr);
    for (int32_t id : DialogsID)
        j["DialogsID"].push_back(id);
    j["timed"] = timed;
    j["time"] = static_cast<double>(time);
}

void DialogComponent::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
    auto total = j.find("TotalDialogs");
    if (total == j.end())
        return;
    // Everything is read before anything is kept: a wrongly typed key throws and nothing changes.
    const uint64_t count = total->get<uint64_t>();
    bool readTimed = timed;
    float readTime = time;
    if (auto it = j.find("timed"); it != j.end())
        readTimed = it->get<bool>();
    if (auto it = j.find("time"); it != j.end())
        readTime = it->get<float>();
    // Starts from the ids already held: those in the JSON are appended to them, not put in their
    // place.
    std::vector<int32_t> ids = DialogsID;
    auto list = j.find("DialogsID");
    // A null or missing list counts as holding nothing, which is how an empty dialogue is saved.
    const size_t held = list != j.end() && list->is_array() ? list->size() : 0;
    size_t skipped = 0;
    // Reads no further than the shorter of the two counts. With a total of 5 and the list [4, "x",
    // 7], the ids 4 and 7 are added, and the message reports 2 ids and 1 that is not a number.
    for (size_t i = 0; i < std::min<uint64_t>(count, held); ++i)
    {
        const nlohmann::json& id = (*list)[i];
        if (id.is_number())
            ids.push_back(id.is_number_float() ? static_cast<int32_t>(id.get<double>()) : id.get<int32_t>());
        else
            ++skipped;
    }
    if (count > held || skipped > 0)
        Console::Instance()->Print("%s \"%s\": \"TotalDialogs\" is %llu but \"DialogsID\" holds %zu ids (%zu not "
                                   "numbers); the ids there are read",
                                   kName, GetName().c_str(), static_cast<unsigned long long>(count),
                                   held - skipped, skipped);
    DialogsID = std::move(ids);
    timed = readTimed;
    time = readTime;
}

void DialogComponent::Initialize()
{
    LogicComponent::Initialize();
    GameObject* owner = GetOwner();
    Space* first = Scene::Instance()->GetFirstSpace();
    // The player is looked up by name in the scene's first space, which need not be the owner's.
    mPlayer = first ? first->FindObjectByName("Player") : nullptr;
    mTransform = owner ? owner->GetComponent<TransformComponent>() : nullptr;
    mPlayerTransform = mPlayer ? mPlayer->GetComponent<TransformComponent>() : nullptr;
    mText = owner ? owner->GetComponent<TextRenderable>() : nullptr;
    if (!mText || !mTransform || !mPlayerTransform)
    {
        // Nothing to type into or nobody to read: the trigger stays inert for the level.
        if (owner && (!mText || !mTransform))
            Console::Instance()->Print("%s on \"%s\": no TextRenderable or transform; it does nothing",
                                       kName, owner->GetName().c_str());
        // mText may well be set here, so mPlayer has to be cleared for IsInert to hold and keep
        // Update away from the missing transforms.
        mPlayer = nullptr;
        return;
    }
    Space* space = owner->GetSpace();
    const glm::vec3 at = mTransform->GetWorldPosition() + glm::vec3(0.0f, kPromptRise, 0.0f);
    mKeyboardPrompt = InstantiateArchetype(kKeyboardPrompt, space, at);
    mPadPrompt = InstantiateArchetype(kPadPrompt, space, at);
    for (const auto& [prompt, archetype] : {std::pair{mKeyboardPrompt, kKeyboardPrompt}, {mPadPrompt, kPadPrompt}})
        if (!prompt)
            Console::Instance()->Print("%s on \"%s\": no archetype \"%s\"; that prompt is not shown", kName,
                                       owner->GetName().c_str(), archetype);

    mText->mText.clear();
    // The mesh may be rebuilt only where GL work is allowed. Otherwise the text is queued for
    // later, and the search keeps it from being queued twice.
    if (Menus::Instance()->mGLWorkAllowed && IsGLThread())
        mText->RebuildMesh();
    else if (std::find(Menus::Instance()->mDeferredRenderables.begin(), Menus::Instance()->mDeferredRenderables.end(),
                       mText) == Menus::Instance()->mDeferredRenderables.end())
        Menus::Instance()->mDeferredRenderables.push_back(mText);

    DialogSystem* store = DialogSystem::Instance();
    for (int32_t id : DialogsID)
    {
        // The line is a reference, so the fill is written through to the store's own entry. A line
        // written for one device then serves the other too, and neither shows up blank.
        Dialog& line = store->GetCurrentDialog(id);
        if (line.mDialog.empty())
            line.mDialog = line.mDialogGamepad;
        else if (line.mDialogGamepad.empty())
            line.mDialogGamepad = line.mDialog;
    }
    // Optional: it stays null without a DialogAnim, so each use tests it first.
    mDemonstration = owner->GetComponent<DialogAnim>();
}

void DialogComponent::Shutdown()
{
    LogicComponent::Shutdown();
    // The queue holds a plain pointer, which must not outlive this component's use of the text.
    if (mText)
        Menus::Instance()->RemoveDeferredRenderable(mText);
}

IComp* DialogComponent::CloneComponent() const
{
    auto* copy = Factory::Instance()->Create<DialogComponent>();
    copy->CopyParams(*this);
    return copy;
}

// Copies just the saved settings. Pointers to the player, text and prompts belong to one owner, so
// the copy finds its own in Initialize.
void DialogComponent::CopyParams(const DialogComponent& other)
{
    timed = other.timed;
    time = other.time;
    DialogsID = other.DialogsID;
}

// Needs a non-null mText. TypeLine gets here only after Update's inert check, and ClearText tests
// for itself. Where GL work is not allowed, the string changes but the mesh does not.
void DialogComponent::ShowText(const std::string& text)
{
    mText->mText = text;
    if (Menus::Instance()->mGLWorkAllowed && IsGLThread())
        mText->RebuildMesh();
}

void DialogComponent::ShowPrompt(GameObject* prompt, bool visible)
{
    SetRenderableVisible(prompt, visible);
}

void DialogComponent::HidePrompts()
{
    ShowPrompt(mKeyboardPrompt, false);
    ShowPrompt(mPadPrompt, false);
}

// Back to the closed state at the first line. Update calls this on every frame the player is away,
// so it has to stay harmless when repeated.
void DialogComponent::ClearText()
{
    mLineIndex = 0;
    mShownCount = 0;
    mOpen = false;
    mController = false;
    if (mText)
        ShowText("");
    if (mDemonstration)
    {
        if (mDemonstration->mSkeleton)
            mDemonstration->mSkeleton->SetVisible(false);
        mDemonstration->SetActive(false);
    }
}

std::string DialogComponent::CurrentLineText()
{
    // An index past the end gives an empty string. A real line can be empty as well, so TypeLine
    // tests the index itself to decide whether to close.
    if (mLineIndex < 0 || static_cast<size_t>(mLineIndex) >= DialogsID.size())
        return {};
    const Dialog& line = DialogSystem::Instance()->GetCurrentDialog(DialogsID[static_cast<size_t>(mLineIndex)]);
    return mController ? line.mDialogGamepad : line.mDialog;
}

void DialogComponent::TypeKeyboardLine()
{
    TypeLine(CurrentLineText());
}

void DialogComponent::TypeGamepadLine()
{
    TypeLine(CurrentLineText());
}

// Makes one step of typing per call. mShownCount is the length of the next prefix to show,
// starting at 0, and a value above the line's length means the line is complete. "Hi" shows
// prefixes of 0, 1 and 2 characters and ends with the count at 3.
void DialogComponent::TypeLine(const std::string& line)
{
    if (mLineIndex < 0 || static_cast<size_t>(mLineIndex) >= DialogsID.size())
    {
        // Past the last line: closed, ready to replay; the prompt shows again next frame.
        mOpen = false;
        // Marks the frame as used, so Update does not go on to treat a press as completing a line.
        mAdvancedThisFrame = true;
        mLineIndex = 0;
        mShownCount = 0;
        ShowText("");
        mController = false;
        return;
    }
    mAdvancedThisFrame = false;
    const int32_t length = CharacterCount(line);
    const int32_t speed = DialogSystem::Instance()->GetCurrentDialog(DialogsID[static_cast<size_t>(mLineIndex)]).mSpeed;
    // A call either shows a prefix or adds time, so at most every second call shows one. At speed
    // 120 and 1/60 s per frame, one frame adds 2 and the next shows a character and resets to 0.
    if (mTypingAccumulator > 1.0f && mShownCount <= length)
    {
        mShownText = CharacterPrefix(line, mShownCount);
        ShowText(mShownText);
        ++mShownCount;
        mTypingAccumulator = 0.0f;
    }
    else
        mTypingAccumulator += static_cast<float>(speed) * FrameTime();
    // From here on the whole line is visible; until then neither time nor a press can move past
    // it.
    if (mShownCount <= length)
        return;
    // Only the waiting time is added here. Update compares it with the limit and changes the line.
    if (timed)
        mLineTimer += FrameTime();
    else if (AdvancePressed())
    {
        // This may step past the last line on purpose: the next call then finds the index out of
        // range and closes.
        ++mLineIndex;
        mShownCount = 0;
        mAdvancedThisFrame = true;
    }
}

// Overlap test of two boxes in x and y, widened by the margin; z plays no part. With widths of 100
// and 60 the limit is (100 + 50 + 60) * 0.5 = 105, and a distance of exactly 105 still counts as
// near.
bool DialogComponent::PlayerIsNear() const
{
    const glm::vec3 own = mTransform->GetWorldPosition();
    const glm::vec3 player = mPlayerTransform->GetWorldPosition();
    const glm::vec3 ownSize = mTransform->GetComputedWorldScale();
    const glm::vec3 playerSize = mPlayerTransform->GetComputedWorldScale();
    return !(std::fabs(own.x - player.x) > (ownSize.x + kNearMargin + playerSize.x) * 0.5f) &&
           !(std::fabs(own.y - player.y) > (ownSize.y + kNearMargin + playerSize.y) * 0.5f);
}

void DialogComponent::Update()
{
    if (IsInert())
        return;
    if (mOpen)
    {
        if (mController)
            TypeGamepadLine();
        else
            TypeKeyboardLine();
        if (!timed)
        {
            // A press that TypeLine used to move on is excluded, so this one came while the line
            // was still being typed.
            if (AdvancePressed() && !mAdvancedThisFrame)
            {
                // Set to the full length, not beyond it: TypeLine still has to show that last
                // prefix, and its increment then marks the line complete.
                mShownCount = CharacterCount(CurrentLineText());
                if (mDemonstration)
                    mDemonstration->mActive = true;
            }
        }
        else if (mLineTimer > time)
        {
            mLineTimer = 0.0f;
            mShownCount = 0;
            if (static_cast<size_t>(mLineIndex) >= DialogsID.size())
            {
                HidePrompts();
                ClearText();
            }
            else
                ++mLineIndex;
        }
    }
    // Checked after typing and whether or not a dialogue is open, so leaving closes it within the
    // same frame.
    if (!PlayerIsNear())
    {
        HidePrompts();
        ClearText();
        return;
    }
    if (mOpen)
        return;
    ShowPrompt(InputManager::Instance()->mPadUsedLast ? mPadPrompt : mKeyboardPrompt, true);
    if (mDemonstration && mDemonstration->mSkeleton)
        mDemonstration->mSkeleton->SetVisible(true);
    const InputManager* input = InputManager::Instance();
    // The device that opens the dialogue decides which text is shown until it closes. The keyboard
    // wins when both are pressed in one frame.
    if (input->IsKeyPressed(SDL_SCANCODE_E))
        mController = false;
    else if (input->IsPadButtonPressed(SDL_CONTROLLER_BUTTON_LEFTSHOULDER))
        mController = true;
    else
        return;
    // Typing has already had its turn in this call, so the opening press cannot also complete the
    // first line.
    mOpen = true;
    HidePrompts();
    if (mDemonstration)
        mDemonstration->mActive = true;
}

bool DialogComponent::EditLines()
{
    DialogSystem* store = DialogSystem::Instance();
    ImGui::Begin("Dialogues menu");
    int language = store->mEditingLanguage;
    bool picked = false;
    if (ImGui::BeginCombo("Languages", DialogSystem::LanguageName(language)))
    {
        for (int i = 0; i < DialogSystem::kLanguageCount; ++i)
            if (ImGui::Selectable(DialogSystem::LanguageName(i), i == language))
            {
                store->mEditingLanguage = i;
                picked = true;
            }
        ImGui::EndCombo();
    }
    for (size_t i = 0; i < DialogsID.size(); ++i)
    {
        const std::string header = "Dialog number " + std::to_string(i);
        // The widgets below have the same labels for each line, and the index keeps their ImGui
        // ids apart.
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::CollapsingHeader(header.c_str()))
        {
            const int32_t id = DialogsID[i];
            Dialog& line = store->GetDialog(store->mEditingLanguage, id);
            // Begin with a name already used this frame appends to that window, so several opened
            // headers share one editor.
            ImGui::Begin("Dialogue Editor");
            // ImGui keeps a separate id stack for each window, so the index pushed outside does
            // not count in here.
            ImGui::PushID(static_cast<int>(i));
            ImGui::TextUnformatted(header.c_str());
            ImGui::TextUnformatted(line.mDialog.c_str());
            ImGui::TextUnformatted("Edit Keyboard controls");
            // One buffer per device serves all lines. It holds what was typed, up to 499 bytes and
            // the terminator, and reaches a line only through its Apply button.
            ImGui::InputTextMultiline("KEYBOARD", mKeyboardBuffer, sizeof(mKeyboardBuffer));
            if (ImGui::Button("Apply ONLY for keyboard"))
                store->SetDialogText(mKeyboardBuffer, id);
            ImGui::TextUnformatted(line.mDialogGamepad.c_str());
            ImGui::TextUnformatted("Edit Gamepad controls");
            ImGui::InputTextMultiline("GAMEPAD", mGamepadBuffer, sizeof(mGamepadBuffer));
            if (ImGui::Button("Apply ONLY for gamepad"))
                store->SetDialogGamepadText(mGamepadBuffer, id);
            ImGui::TextUnformatted("Speed at which the dialog will be played");
            ImGui::SliderInt("Dialog Speed", &line.mSpeed, 1, 500);
            // The slider changes the edited language directly. On release the speed is copied to
            // the other languages, since a line is meant to type equally fast in all of them.
            if (ImGui::IsItemDeactivatedAfterEdit())
                for (int l = 0; l < DialogSystem::kLanguageCount; ++l)
                    store->GetDialog(l, id).mSpeed = line.mSpeed;
            ImGui::PopID();
            ImGui::End();
        }
        ImGui::PopID();
    }
    ImGui::End();
    return picked;
}

bool DialogComponent::Edit()
{
    DialogSystem* store = DialogSystem::Instance();
    bool ended = false;
    ImGui::Checkbox("Timed dialog", &timed);
    // ImGui answers for the last widget drawn, so this must directly follow it, and it stands
    // first in the condition so that it is evaluated.
    ended = ImGui::IsItemDeactivatedAfterEdit() || ended;
    if (timed)
    {
        ImGui::SliderFloat("Dialog time", &time, 0.0f, 100.0f, "%.3f");
        ended = ImGui::IsItemDeactivatedAfterEdit() || ended;
    }
    if (ImGui::Button("Add Dialogue"))
    {
        // The store creates the line in all languages; only its id is kept here.
        DialogsID.push_back(static_cast<int32_t>(store->NewDialog()));
        ended = true;
    }
    if (ImGui::CollapsingHeader("Get From Existing dialogues"))
    {
        // The picker lists the English lines, whichever language is being edited.
        std::map<int, Dialog>& english = store->mDialogs[0];
        if (ImGui::BeginCombo("Dialogues", ""))
        {
            for (const auto& [id, line] : english)
            {
                // Lines may have identical text, such as fresh placeholders, so the id tells the
                // entries apart.
                ImGui::PushID(id);
                if (ImGui::Selectable(line.mDialog.c_str()))
                    DialogsID.push_back(line.mID);
                ImGui::PopID();
            }
            ImGui::EndCombo();
        }
    }
    if (ImGui::CollapsingHeader("List of dialogues ID"))
    {
        for (size_t i = 0; i < DialogsID.size(); ++i)
        {
            const int32_t id = DialogsID[i];
            ImGui::PushID(static_cast<int>(i));
            ImGui::TextUnformatted(store->GetCurrentDialog(id).mDialog.c_str());
            const bool remove = ImGui::Button("Delete");
            ImGui::PopID();
            if (remove)
            {
                DialogsID.erase(std::find(DialogsID.begin(), DialogsID.end(), id));
                // Erasing shifts the entries, so the loop stops and the list is drawn in full next
                // frame. The line itself stays in the store.
                break;
            }
        }
    }
    // EditLines must come first: with the operands swapped, a finished edit would skip it, and its
    // windows would vanish for that frame.
    return EditLines() || ended;
}
