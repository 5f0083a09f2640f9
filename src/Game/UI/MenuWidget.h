#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Game/UI/MenuComponent.h"

class Renderable;
class SoundEmiter;
class TransformComponent;

// What the volume bar and the mute box share: the parts of their object they use and the keys
// they keep in level files.
class MenuWidget : public MenuComponent
{
public:
    explicit MenuWidget(const char* defaultName) : MenuComponent(defaultName) {}

    void ToJson(nlohmann::json& j) const override;
    // All present keys or none: a wrongly typed key throws before anything is kept.
    void FromJson(const nlohmann::json& j) override;
    // Joins the menu list, caches the parts; mInitialTex becomes the renderable's texture (the
    // file's value stands without one).
    void Initialize() override;

    TransformComponent* mTransform = nullptr;
    TransformComponent* mCursorTransform = nullptr;
    Renderable* mRenderable = nullptr;
    SoundEmiter* mSoundEmitter = nullptr;
    bool play_sound = false;
    std::string mInitialTex;
    std::string mFinalTex;
    bool mChangeTexture = false;
    int32_t my_action = 0;
    int32_t mInspectorEntry = 0;
};
