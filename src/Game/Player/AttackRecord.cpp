/*
 * Move assignment for a combo step: the numbers are copied, the animation string changes hands,
 * and self-assignment changes nothing.
 */
#include "Game/Player/AttackRecord.h"

#include <utility>

AttackRecord& AttackRecord::operator=(AttackRecord&& other) noexcept
{
    if (this == &other)
        return *this;
    Damage = other.Damage;
    Delay = other.Delay;
    Time = other.Time;
    Recovery = other.Recovery;
    InputMargin = other.InputMargin;
    Knockback = other.Knockback;
    Scale = other.Scale;
    Displacement = other.Displacement;
    mNextLight = other.mNextLight;
    mNextHeavy = other.mNextHeavy;
    mAnimation = std::move(other.mAnimation);
    // A moved-from string holds an unspecified value, so it is emptied explicitly.
    other.mAnimation.clear();
    return *this;
}
