#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "Engine/LogicComponent.h"

// One control point of a spline; length is that of the piece starting at this point (see SplineComp).
struct SplinePoint
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float length = 0.0f;
};

// The control points of a uniform Catmull-Rom curve in the level plane. With n points the curve has
// n - 3 pieces; piece k runs from point k + 1 to point k + 2 and its length is kept on point k + 1.
// The M key starts a camera-on-rails playback shared by every spline of the process.
class SplineComp : public LogicComponent
{
    VORLUNE_TYPE(SplineComp, "LogicComponent")

public:
    // World units the playback moves along the curve each frame (not per second).
    static constexpr float kPlaybackStep = 5.0f;
    // Depth the camera is given on the curve.
    static constexpr float kCameraDepth = 20.0f;

    SplineComp() : LogicComponent("SplineComp") {}

    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;
    void OnCreate() override {}
    void Update() override;
    // A copy with the same points and total length.
    IComp* CloneComponent() const override;
    bool Edit() override;

    // The curve position at param, 0 <= param < n - 3 (clamped into that range); (0, 0, 0) with fewer
    // than four points. z is always 0.
    glm::vec3 GetPoint(float param) const;
    // Piece lengths from 101 samples each, and their sum; nothing with fewer than four points.
    void ComputeLengths();
    void AddPoint(const glm::vec3& position);
    int32_t GetPieceCount() const { return mPoints.size() < 4 ? 0 : static_cast<int32_t>(mPoints.size()) - 3; }

    std::vector<SplinePoint> mPoints;
    int32_t mSelected = -1;
    float mTotalLength = 0.0f;

    // Process-wide playback: set by the first M press and never cleared, and the distance along the
    // curve that every updating spline advances.
    static bool sSplinePlaying;
    static float sSplineDistance;

private:
    // The curve as red debug lines, sampled every step up to end.
    void DrawCurve(float step, float end) const;
    // The playback parameter for a distance along the curve; false past the curve's end.
    bool ParameterAt(float distance, float& param) const;
};
