#pragma once
#include <glm/vec2.hpp>
#include <nlohmann/json_fwd.hpp>

#include "Engine/LogicComponent.h"

class GameObject;
class Renderable;
class TransformComponent;

// The opening logos: moves its (camera) object to "Keldmark" for 3 s, "Tamberlin" for 3 s, then
// "Circuit" for up to 4 s while "LightSource" swells and "Logo" flickers its glow, then asks for
// the main menu. Any action input skips one stage; a skip keeps the stage timer running.
class IntroCamera : public LogicComponent
{
    VORLUNE_TYPE(IntroCamera, "IComp")

public:
    static constexpr const char* kMainMenu = "./data/Levels/MainMenu.lvl";
    static constexpr float kStageTime[3] = {3.0f, 3.0f, 4.0f};
    static constexpr float kLightGrowth = 8.0f; // starting scales per second
    static constexpr float kLightMaxWidth = 3000.0f;

    IntroCamera() : LogicComponent("IntroCamera") {}

    // No keys at all.
    void ToJson(nlohmann::json&) const override {}
    void FromJson(const nlohmann::json&) override {}
    // Finds the five objects in its own space (one console line names any that are missing).
    void Initialize() override;
    void Update() override;
    IComp* CloneComponent() const override;
    bool Edit() override { return false; }

    GameObject* mFirstLogo = nullptr;
    GameObject* mSecondLogo = nullptr;
    GameObject* mScreen = nullptr;
    GameObject* mLight = nullptr;
    GameObject* mLogo = nullptr;
    TransformComponent* mTransform = nullptr;
    Renderable* mLogoRenderable = nullptr;
    TransformComponent* mLightTransform = nullptr;
    int mStage = 0;
    float mTimer = 0.0f; // seconds in the current stage
    glm::vec2 mLightScale{0.0f};

private:
    void PlaceCamera() const;
    void GrowLight() const;
    void FlickerLogo() const;
};
