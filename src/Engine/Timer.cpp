/*
 * Counts up frame time while not stopped and saves just the limit, so loading leaves elapsed time
 * and the stopped flag as they were.
 */
#include "Engine/Timer.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Engine/Console.h"
#include "Engine/FRC.h"

void Timer::Update()
{
    if (!mStopped)
        mElapsed += static_cast<float>(FRC::Instance()->mDeltaTime);
}

bool Timer::EditMaximumTime(const std::string& label)
{
    // Equal bounds switch ImGui's clamping off, so negative values are possible: with -1 the timer
    // is finished even at elapsed 0.
    ImGui::DragFloat(label.c_str(), &mMaximumTime, 0.1f, 0.0f, 0.0f, "%.3f");
    return false;
}

void Timer::ToJson(nlohmann::json& j) const
{
    j["MaximumTime"] = static_cast<double>(mMaximumTime);
}

void Timer::FromJson(const nlohmann::json& j)
{
    if (!j.is_object())
        return;
    auto it = j.find("MaximumTime");
    if (it == j.end())
        return;
    if (!it->is_number())
    {
        Console::Instance()->Print("Timer: \"MaximumTime\" is not a number: keeping %g\n",
                                   static_cast<double>(mMaximumTime));
        return;
    }
    mMaximumTime = it->get<float>();
}
