#pragma once
#include <nlohmann/json_fwd.hpp>

#include "Engine/LogicComponent.h"

class GameObject;

// An area that hides its own sprite while "Player" is inside it and shows (mAppear) or hides the
// object named after it without its first four characters ("FadeTree" links "Tree").
class FadeObject : public LogicComponent
{
    VORLUNE_TYPE(FadeObject, "IComp")

public:
    FadeObject() : LogicComponent("FadeObject") {}

    // "mAppear" only.
    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;
    // Joins the logic system and links the named object of its own space.
    void Initialize() override;
    // A new area with the defaults: nothing is copied.
    IComp* CloneComponent() const override;
    bool Edit() override;
    void OnCollisionStarted(GameObject* other) override;
    void OnCollisionEnded(GameObject* other) override;

    GameObject* mLinked = nullptr;
    bool mAppear = false; // the linked object is shown while the player is inside

private:
    // The player is inside: the linked object shown as mAppear says, the own sprite hidden.
    void Show(bool inside) const;
};
