#pragma once
#include <glm/vec2.hpp>

#include "Core/IBase.h"

class TransformComponent;
struct TransformData;

// A named ray of a ray caster: an offset from a transform's world position (not rotated), an
// angle added to the transform's and a length used only for drawing; casts are unbounded. Does
// not own its transform. Registered under the logic components, although it is no component.
class Ray : public IBase
{
    VORLUNE_TYPE(Ray, "LogicComponent")

public:
    static constexpr float kDefaultLength = 1000.0f;

    Ray() { name = "Ray"; }

    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;
    // The inspector rows; true when an edit has just ended.
    bool Edit();
    // A red line of mLength into the scene's first space; nothing without a transform.
    void DrawDebug() const;

    // False without a transform. The direction is a unit vector, so casts give world distances.
    bool GetWorldRay(glm::vec2& start, glm::vec2& direction) const;
    // The casts of this ray; -1.0 for a miss and for a ray without a transform.
    float CastBox(const TransformData& box, glm::vec2* hit = nullptr) const;
    float CastCircle(const glm::vec2& centre, float radius, glm::vec2* hit = nullptr) const;

    TransformComponent* GetTransform() const { return mTransform; }
    void SetTransform(TransformComponent* transform) { mTransform = transform; }
    const glm::vec2& GetOrigin() const { return mOrigin; }
    void SetOrigin(const glm::vec2& origin) { mOrigin = origin; }
    void SetOrientation(float orientation) { mOrientation = orientation; }
    void ResetLength() { mLength = kDefaultLength; }

    bool DrawInGame = false;
    glm::vec2 mOrigin{0.0f, 0.0f};
    float mLength = kDefaultLength;
    float mOrientation = 0.0f; // radians added to the transform's world angle
    TransformComponent* mTransform = nullptr;
};
