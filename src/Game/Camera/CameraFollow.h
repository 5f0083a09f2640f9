#pragma once
#include <nlohmann/json_fwd.hpp>

#include "Core/PropertyBag.h"
#include "Engine/LogicComponent.h"

// Moves the camera after the player within margins. Its tuning values live in its property bag.
class CameraFollow : public LogicComponent
{
    VORLUNE_TYPE(CameraFollow, "LogicComponent")

public:
    // The float properties every follow camera holds.
    static constexpr const char* kPropertyNames[] = {
        "mLeftMargin", "mRightMargin", "mTopMargin",   "mBotMargin",    "mTransitionSpeed", "cZCoord",
        "mYOffset",    "mVelocity",    "mAcceleration", "mMaxDistance", "mMaxVelocity"};

    CameraFollow();
    ~CameraFollow() override;

    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;
    // Joins the logic system; missing properties are created (and reported) first.
    void Initialize() override;
    bool Edit() override;

    PropertyBag& GetProperties() { return mProperties; }

    PropertyBag mProperties;
};
