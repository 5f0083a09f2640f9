#pragma once
#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "Support/SteppedEngine.h"

class CameraMachine;
class GameObject;
class TransformComponent;

// The camera fixture level (tests/fixtures/camera/CameraLevel.lvl: "Camera" with its machine,
// "Player", a static-state "Trigger" and a parallax "Layer"), optionally edited before it is
// written, running in the stepped engine.
class CameraTestLevel
{
public:
    using Edit = std::function<void(nlohmann::json& level)>;

    explicit CameraTestLevel(const Edit& edit = {}, const std::string& levelFile = "CameraLevel.lvl");

    // The fixture level's JSON; objects by name in its first space.
    static nlohmann::json Fixture();
    static nlohmann::json* FindObject(nlohmann::json& level, const std::string& objectName);
    static void RemoveObject(nlohmann::json& level, const std::string& objectName);

    bool Started() const { return mEngine->Started(); }
    void Step(int frames = 1) { mEngine->Step(frames); }
    SteppedEngine& Engine() { return *mEngine; }

    CameraMachine* Machine() const;
    TransformComponent* CameraTransform() const;
    TransformComponent* PlayerTransform() const;
    glm::vec3 CameraPosition() const;
    glm::vec2 ViewSize() const;
    void SetViewSize(const glm::vec2& size) const;
    void PlaceCamera(const glm::vec3& position) const;
    void PlacePlayer(const glm::vec2& position) const;

private:
    std::unique_ptr<SteppedEngine> mEngine;
};
