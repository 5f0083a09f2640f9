#pragma once

// The speeds and facing that both player controllers carry (MovementMachine and
// SimpleMovementMachine), copied together when a controller is cloned. Speeds in world units per
// second, the acceleration per second squared.
struct PlayerMotion
{
    explicit PlayerMotion(float acceleration) : Acceleration(acceleration) {}

    // All of the above onto another controller's motion.
    void CopyMotionTo(PlayerMotion& other) const { other = *this; }

    float MaxXVelocity = 500.0f;
    float mVelocityX = 0.0f;
    float mVelocityY = 0.0f;
    float MaxYVelocity = 400.0f;
    float Acceleration;
    bool mFacingRight = true;
    bool mPrevFacingRight = true;
};
