/*
 * Carries out the camera shakes and bounces one frame at a time. FindFunction turns a type into a
 * static function, and the caller runs it on the effect, whose own fields keep the timers between
 * calls. The transforms and the saved position have to be filled in before the first call.
 */
#include "Game/Camera/CameraEffect.h"

#include <map>

#include "Engine/FRC.h"
#include "Engine/TransformComponent.h"
#include "Platform/Random.h"

namespace
{
float FrameTime()
{
    return static_cast<float>(FRC::Instance()->GetDeltaTime());
}

// -1 to 1 in tenths.
float ShakeStep(int drawn)
{
    // For a non-negative draw the remainder runs from 0 to 20: 0 gives -1, 10 gives 0, and 25
    // leaves 4, which gives -0.6.
    return static_cast<float>(drawn % 21 - 10) * 0.1f;
}
} // namespace

CameraEffectFunction CameraEffect::FindFunction(int type)
{
    static const std::map<int, CameraEffectFunction> kFunctions = {
        {kShake, &CameraEffect::Shake},
        {kStoppableShake, &CameraEffect::Shake},
        {kBounce, &CameraEffect::Bounce},
    };
    auto it = kFunctions.find(type);
    return it == kFunctions.end() ? nullptr : it->second;
}

void CameraEffect::Shake(CameraEffect& effect)
{
    effect.mElapsed += FrameTime();
    TransformComponent* camera = effect.mCameraTransform;
    if (effect.mElapsed >= effect.mDuration)
    {
        // IsOver asks for an elapsed time strictly above the duration, so on an exact tie the
        // effect runs once more and lands here again.
        if (!effect.mKeepPosition && camera)
            camera->SetWorldPosition(effect.mSavedPosition);
        return;
    }
    const int r1 = Random::Next();
    const int r2 = Random::Next();
    if (!camera)
        return;
    const glm::vec3 c = camera->GetWorldPosition();
    camera->SetWorldPosition(
        {c.x + effect.mIntensity * ShakeStep(r1), c.y + effect.mIntensity * ShakeStep(r2), c.z});
}

void CameraEffect::Bounce(CameraEffect& effect)
{
    const float dt = FrameTime();
    if (effect.mElapsed < effect.mDuration)
    {
        if (effect.mBounceTimer > effect.mBouncePeriod)
        {
            effect.mBounceTimer = 0.0f;
            // From the defaults the rise time halves six times, from 0.5 to about 0.0078, and the
            // period then stays near 0.0156.
            if (effect.mRiseTime > 0.01f)
            {
                effect.mBouncePeriod *= 0.5f;
                effect.mRiseTime *= 0.5f;
            }
        }
        if (effect.mCameraTransform && effect.mPlayerTransform)
        {
            const glm::vec3 p = effect.mPlayerTransform->GetWorldPosition();
            const float z = effect.mCameraTransform->GetWorldPosition().z;
            const float lift = effect.mBounceTimer < effect.mRiseTime ? 1.0f : -1.0f;
            effect.mCameraTransform->SetWorldPosition({p.x, p.y + lift, z});
        }
        effect.mBounceTimer += dt;
    }
    effect.mElapsed += dt * 0.25f;
}

bool CameraEffect::EndsSoonerThan(const CameraEffect& other) const
{
    return mDuration - mElapsed < other.mDuration - other.mElapsed;
}

bool CameraEffect::Matches(const CameraEffect& other) const
{
    return mType == other.mType || mDuration == other.mDuration || mElapsed == other.mElapsed;
}
