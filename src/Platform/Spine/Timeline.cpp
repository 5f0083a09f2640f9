/*
 * Stores keyframes and interpolates between them. sample calls locate, which picks the frame with
 * findFrame and eases the elapsed fraction with getCurvePercent, then blends that frame's values
 * with the next one's. Frame times must ascend, since the search is binary. Setters index
 * unchecked, so frames must be below the constructor's frame count.
 */
#include "Platform/Spine/Timeline.h"

#include <algorithm>

namespace spine
{
Timeline::Timeline(size_t frameCount, size_t valuesPerFrame)
    : mTimes(frameCount, 0.0f), mValues(frameCount * valuesPerFrame, 0.0f), mCurves(frameCount),
      mValuesPerFrame(valuesPerFrame)
{
}

Timeline::~Timeline() = default;

void Timeline::setFrame(size_t frame, float time, const float* values)
{
    mTimes[frame] = time;
    for (size_t i = 0; i < mValuesPerFrame; ++i)
        mValues[frame * mValuesPerFrame + i] = values[i];
}

void Timeline::setLinear(size_t frame)
{
    mCurves[frame] = Curve();
}

void Timeline::setStepped(size_t frame)
{
    mCurves[frame].type = CurveType::Stepped;
}

void Timeline::setBezier(size_t frame, float cx1, float cy1, float cx2, float cy2)
{
    // Clamping x keeps x(t) monotonic for the bisection; y stays free, so a curve may overshoot
    // its end values.
    mCurves[frame] = {CurveType::Bezier, std::clamp(cx1, 0.0f, 1.0f), cy1, std::clamp(cx2, 0.0f, 1.0f), cy2};
}

float Timeline::getCurvePercent(size_t frame, float percent) const
{
    percent = std::clamp(percent, 0.0f, 1.0f);
    const Curve& curve = mCurves[frame];
    if (curve.type == CurveType::Linear)
        return percent;
    // Zero holds this frame's values until the next frame's time.
    if (curve.type == CurveType::Stepped)
        return 0.0f;
    // x(t) rises monotonically for x controls in 0..1: bisect for the t that gives percent, then y(t).
    auto cubic = [](float p1, float p2, float t) {
        float u = 1 - t;
        return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
    };
    // Twenty halvings narrow t to about one millionth.
    float low = 0, high = 1;
    for (int i = 0; i < 20; ++i)
    {
        float mid = (low + high) * 0.5f;
        if (cubic(curve.cx1, curve.cx2, mid) < percent)
            low = mid;
        else
            high = mid;
    }
    return cubic(curve.cy1, curve.cy2, (low + high) * 0.5f);
}

size_t Timeline::findFrame(float time) const
{
    // Finds the first time beyond the given one, then steps back: with times 0, 1, 1, 2, time 1
    // gives frame 2, the later duplicate.
    auto it = std::upper_bound(mTimes.begin(), mTimes.end(), time);
    return it == mTimes.begin() ? 0 : static_cast<size_t>(it - mTimes.begin()) - 1;
}

bool Timeline::locate(float time, size_t& frame, float& percent) const
{
    // Before the first frame nothing applies, and the outputs stay untouched.
    if (mTimes.empty() || time < mTimes.front())
        return false;
    frame = findFrame(time);
    percent = 0.0f;
    // The last frame has no successor, so percent stays 0 and its values hold.
    if (frame + 1 < mTimes.size())
    {
        float span = mTimes[frame + 1] - mTimes[frame];
        percent = getCurvePercent(frame, span > 0 ? (time - mTimes[frame]) / span : 1.0f);
    }
    return true;
}

bool Timeline::sample(float time, float* out) const
{
    size_t frame = 0;
    float percent = 0.0f;
    if (!locate(time, frame, percent))
        return false;
    const float* current = frameValues(frame);
    const float* next = frame + 1 < mTimes.size() ? frameValues(frame + 1) : current;
    // With linear frames 10 at time 0 and 20 at time 2, time 0.5 gives percent 0.25 and 12.5.
    for (size_t i = 0; i < mValuesPerFrame; ++i)
        out[i] = current[i] + (next[i] - current[i]) * percent;
    return true;
}
} // namespace spine
