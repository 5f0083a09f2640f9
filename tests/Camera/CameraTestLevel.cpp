/*
 * Puts the camera fixture level into a running engine and gives tests direct access to its camera
 * and player. The JSON is edited before the engine gets it, so edits act as level content, while
 * placing and sizing change live objects afterwards. Objects are looked up by name on each call; a
 * missing one gives null from the pointer getters, but the calls that read or set values need it
 * present.
 */
#include "CameraTestLevel.h"

#include <algorithm>

#include "Core/GameObject.h"
#include "Engine/BrainComponent.h"
#include "Engine/TransformComponent.h"
#include "Game/Camera/CameraMachine.h"
#include "Graphics/CameraComponent.h"
#include "Support/TempDataDir.h"

namespace
{
TransformComponent* TransformOf(const std::string& objectName)
{
    GameObject* object = SteppedEngine::Find(objectName);
    return object ? object->GetComponent<TransformComponent>() : nullptr;
}

CameraComponent* CameraOf()
{
    GameObject* camera = SteppedEngine::Find("Camera");
    return camera ? camera->GetComponent<CameraComponent>() : nullptr;
}
} // namespace

CameraTestLevel::CameraTestLevel(const Edit& edit, const std::string& levelFile)
{
    nlohmann::json level = Fixture();
    if (edit)
        edit(level);
    // The edit has to be finished by now: the engine gets the level as text, and later changes to
    // the JSON would not reach it.
    mEngine = std::make_unique<SteppedEngine>(levelFile, level.dump(4));
}

nlohmann::json CameraTestLevel::Fixture()
{
    return nlohmann::json::parse(ReadFixture("camera/CameraLevel.lvl"));
}

nlohmann::json* CameraTestLevel::FindObject(nlohmann::json& level, const std::string& objectName)
{
    for (nlohmann::json& object : level["spaces"][0]["objects"])
        if (object["name"] == objectName)
            return &object;
    return nullptr;
}

void CameraTestLevel::RemoveObject(nlohmann::json& level, const std::string& objectName)
{
    nlohmann::json& objects = level["spaces"][0]["objects"];
    for (auto it = objects.begin(); it != objects.end(); ++it)
        if ((*it)["name"] == objectName)
        {
            objects.erase(it);
            // Erasing invalidates the iterator, so the loop must end here; a second object of the
            // same name would stay.
            return;
        }
}

CameraMachine* CameraTestLevel::Machine() const
{
    GameObject* camera = SteppedEngine::Find("Camera");
    auto* brain = camera ? camera->GetComponent<BrainComponent>() : nullptr;
    return brain ? dynamic_cast<CameraMachine*>(brain->FindMachine("CameraMachine")) : nullptr;
}

TransformComponent* CameraTestLevel::CameraTransform() const
{
    return TransformOf("Camera");
}

TransformComponent* CameraTestLevel::PlayerTransform() const
{
    return TransformOf("Player");
}

glm::vec3 CameraTestLevel::CameraPosition() const
{
    return CameraTransform()->GetWorldPosition();
}

glm::vec2 CameraTestLevel::ViewSize() const
{
    return CameraOf()->GetCamera().GetSize();
}

void CameraTestLevel::SetViewSize(const glm::vec2& size) const
{
    CameraOf()->GetCamera().SetSize(size);
}

void CameraTestLevel::PlaceCamera(const glm::vec3& position) const
{
    CameraTransform()->SetWorldPosition(position);
}

void CameraTestLevel::PlacePlayer(const glm::vec2& position) const
{
    TransformComponent* player = PlayerTransform();
    // The player keeps its own z, since callers give only x and y.
    player->SetWorldPosition({position.x, position.y, player->GetWorldPosition().z});
}
