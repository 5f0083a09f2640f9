/*
 * Names a state and keeps its timer; Tick adds the frame time before Update, which therefore sees
 * the current frame counted.
 */
#include "Engine/State.h"

#include "Engine/FRC.h"

State::State(const char* stateName)
{
    name = stateName ? stateName : "unnamed";
}

State& State::operator=(const State& other)
{
    name = other.name;
    mTimeInState = other.mTimeInState;
    return *this;
}

void State::Initialize()
{
    mTimeInState = 0.0f;
}

void State::Tick()
{
    mTimeInState += static_cast<float>(FRC::Instance()->GetDeltaTime());
    Update();
}
