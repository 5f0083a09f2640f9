#pragma once
#include <glm/vec3.hpp>

class TransformComponent;
class CameraEffect;

using CameraEffectFunction = void (*)(CameraEffect& effect);

// A short camera movement laid over the camera state's placement, kept by value in the camera
// machine: types 0 and 1 shake, 2 bounces on the player. The machine fills in the transforms and
// the saved position when it takes the effect.
class CameraEffect
{
public:
    static constexpr int kShake = 0;
    // Like kShake, but the machine's StopShakes ends it.
    static constexpr int kStoppableShake = 1;
    static constexpr int kBounce = 2;

    CameraEffect() = default;
    CameraEffect(int type, float duration, float intensity = 1.0f) : mType(type), mDuration(duration), mIntensity(intensity) {}

    // The function of a type; null for a type without one. The table is built once and only read.
    static CameraEffectFunction FindFunction(int type);
    // A random step of up to one intensity per axis, in tenths of it; at the end the camera goes
    // back to the saved position unless mKeepPosition is set.
    static void Shake(CameraEffect& effect);
    // Holds the camera one unit above the player during the rise time of each period and one unit
    // below for the rest; periods halve while the rise time is above 0.01. Lasts 4 x duration.
    static void Bounce(CameraEffect& effect);

    // Remaining time (duration - elapsed) below the other's.
    bool EndsSoonerThan(const CameraEffect& other) const;
    // Same type, same duration or same elapsed time.
    bool Matches(const CameraEffect& other) const;
    bool IsOver() const { return mDuration < mElapsed; }

    int mType = kShake;
    float mDuration = 0.0f; // effect seconds
    float mElapsed = 0.0f;
    TransformComponent* mCameraTransform = nullptr;
    TransformComponent* mPlayerTransform = nullptr;
    glm::vec3 mSavedPosition{0.0f};
    float mIntensity = 1.0f;
    bool mKeepPosition = false;
    float mBounceTimer = 0.0f;
    float mBouncePeriod = 1.0f;
    float mRiseTime = 0.5f;
};
