#pragma once
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "Engine/LogicComponent.h"

// A timed point of a path.
struct PathPoint
{
    float time = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// Moves its object back and forth along timed points: a timer runs from 0 to the last point's time
// and back (ping-pong), and the object's world position is interpolated between the two points
// whose times bracket it.
class Path2D : public LogicComponent
{
    VORLUNE_TYPE(Path2D, "LogicComponent")

public:
    Path2D() : LogicComponent("Path2D") {}

    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;
    void Initialize() override;
    void Update() override;
    // A copy with the same points and next point time.
    IComp* CloneComponent() const override;
    bool Edit() override;

    void AddPoint(float time, const glm::vec3& position);
    // Where the path stands at time t (the points must be at least two).
    glm::vec3 PositionAt(float t) const;

    float mTimer = 0.0f;
    // Time the next point added with the mouse gets.
    float mNextPointTime = 0.0f;
    bool mReturning = false;
    std::vector<PathPoint> mPoints;
};
