#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "Game/UI/MenuComponent.h"

class Renderable;
class SoundEmiter;
class TextRenderable;
class TransformComponent;

// The values of SelectableComp::my_action.
enum class MenuAction : int32_t
{
    None,
    ChangeLevel,
    Credits,
    Quit,
    GoToMenu,
    Restart,
    RestartFromCheckPoint,
    Resume,
    DisplayControls,
    DisplayCredits,
    Resolution_plus,
    Resolution_minus,
    Fullscreen,
    Sfx,
    Sfx_plus,
    Sfx_minus,
    Volume,
    Volume_plus,
    Volume_minus,
    Mute_all,
    Settings,
    GoToQuit,
    SettingsInGame,
    BackToMenuInGame,
    GoToCheck,
    VSync,
};

// A menu button: grows while hovered, may swap its texture and label colour, and runs its action
// on a click.
class SelectableComp : public MenuComponent
{
    VORLUNE_TYPE(SelectableComp, "IComp")

public:
    static constexpr float kHoverScale = 1.25f;
    static constexpr float kHoverTextScale = 0.8f;
    static constexpr const char* kBoxCheck = "./data/Textures/Settings_Menu\\Box_Check.png";
    static constexpr const char* kBoxClear = "./data/Textures/Settings_Menu\\Box_Clear.png";

    struct ResolutionEntry
    {
        glm::vec2 mSize;
        std::string mTexture;
    };

    SelectableComp() : MenuComponent("SelectableComponent") {}

    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;
    void Initialize() override;
    void Update() override;
    IComp* CloneComponent() const override;
    bool Edit() override;

    void DoAction();
    // The inspector's display order of the actions (BackToMenuInGame before SettingsInGame).
    static const std::vector<int32_t>& InspectorOrder();
    static const char* ActionName(int32_t action);
    // The volume as the menus show it: volume × 10 rounded up.
    static std::string VolumeText(float volume);

    // Shared by every button for the whole run; index into the resolution list.
    static int32_t sResolutionIndex;

    TransformComponent* mTransform = nullptr;
    TransformComponent* mCursorTransform = nullptr;
    glm::vec2 mBaseScale{0.0f};
    glm::vec2 mBaseTextScale{0.0f};
    glm::vec4 mBaseTextColor{0.0f};
    std::string go_to_name = "./data/Levels/Default.lvl";
    bool mChangeTexture = false;
    bool play_sound = false;
    bool change_color = false;
    glm::vec4 color_changed{0.0f, 1.0f, 1.0f, 1.0f};
    int32_t my_action = 0; // a MenuAction
    int32_t mInspectorEntry = 0;
    int32_t mInspectorLevelEntry = 0;
    std::string mSelectedLevel;
    Renderable* mRenderable = nullptr;
    SoundEmiter* mSoundEmitter = nullptr;
    TextRenderable* mText = nullptr;
    std::string mInitialTex;
    std::string mFinalTex;
    std::vector<ResolutionEntry> mResolutions;
    bool mFullscreen = false;
    bool mMuteAll = false;

private:
    void SwitchSpace(const char* target);
    void ChangeLevelTo(const std::string& path);
    void StepResolution(int32_t delta);
    void StepVolume(float& volume, bool up, bool minusFloor, const char* numberObject);
    // The named object's renderable in the button's own space, or null with one console line.
    Renderable* OwnSpaceRenderable(const char* objectName) const;
    void SetOwnTexture(const char* path);
    void StyleLabel(const glm::vec4& color, const glm::vec2& scale);
};
