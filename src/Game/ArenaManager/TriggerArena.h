#pragma once
#include <nlohmann/json_fwd.hpp>

#include "Core/PropertyBag.h"
#include "Engine/LogicComponent.h"

// Starts its arena when the player enters. Its tuning values ("YOffSet", "mLeftLock",
// "mRightLock") live in its property bag.
class TriggerArena : public LogicComponent
{
    VORLUNE_TYPE(TriggerArena, "LogicComponent")

public:
    static constexpr const char* kPropertyNames[] = {"YOffSet", "mRightLock", "mLeftLock"};

    TriggerArena();
    ~TriggerArena() override;

    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;
    // Joins the logic system; the locks are created (and reported) when missing.
    void Initialize() override;
    bool Edit() override;

    PropertyBag& GetProperties() { return mProperties; }

    PropertyBag mProperties;
};
