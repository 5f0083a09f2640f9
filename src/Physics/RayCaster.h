#pragma once
#include <string>
#include <vector>

#include "Engine/LogicComponent.h"

class Ray;

// Owns the named rays of its object, keeps them bound to the object's transform, saves them with
// the level and lets gameplay find them by name.
class RayCaster : public LogicComponent
{
    VORLUNE_TYPE(RayCaster, "LogicComponent")

public:
    RayCaster() : LogicComponent("RayCaster") {}
    RayCaster(const RayCaster&) = delete;
    RayCaster& operator=(const RayCaster&) = delete;
    ~RayCaster() override;

    // Joins the logic update, then binds every ray to the owner's transform.
    void Initialize() override;
    // Draws the rays marked DrawInGame while debug drawing is on.
    void Update() override;
    // Deletes every ray, then leaves the logic update.
    void Shutdown() override;
    IComp* CloneComponent() const override;
    bool Edit() override;
    // "rays" only when there is a ray.
    void ToJson(nlohmann::json& j) const override;
    // Reads "rays" only into a caster that holds no ray yet.
    void FromJson(const nlohmann::json& j) override;

    // Takes ownership; a held ray is returned as it is, null for null.
    Ray* AddRay(Ray* ray);
    // Deletes the ray when it is held.
    void RemoveRay(Ray* ray);
    Ray* FindRay(const std::string& rayName) const;
    // New rays with the other's rays' values. They follow this caster's owner (once it has one),
    // never the other's transform.
    void CopyFrom(const RayCaster& other);

    std::vector<Ray*> mRays;

private:
    void DeleteRays();

    char mRenameBuffer[64] = {};
};
