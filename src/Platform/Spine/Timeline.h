#pragma once
#include <cstddef>
#include <vector>

namespace spine
{
class Skeleton;

// Setup: the keyed value is blended with the setup pose (the first animation of a track).
// Replace: it is blended with the current pose (an animation fading in over another).
enum class MixBlend { Setup, Replace };
enum class CurveType { Linear, Stepped, Bezier };

// Keys over time for one property of one bone or slot. Each frame holds a time, its values and the
// curve that leads to the next frame.
class Timeline
{
public:
    Timeline(size_t frameCount, size_t valuesPerFrame);
    virtual ~Timeline();

    // time in seconds within the animation; alpha 0..1 is how much of the keyed value is taken.
    virtual void apply(Skeleton& skeleton, float time, float alpha, MixBlend blend) const = 0;
    // Moves the property toward its setup value by alpha (a fading-out animation's leftovers).
    virtual void resetToSetup(Skeleton& skeleton, float alpha) const = 0;
    // Which property is keyed: kind in the high byte, bone or slot index below.
    virtual int getPropertyId() const = 0;

    size_t getFrameCount() const { return mTimes.size(); }
    float getFrameTime(size_t frame) const { return mTimes[frame]; }
    void setFrame(size_t frame, float time, const float* values);
    void setLinear(size_t frame);
    void setStepped(size_t frame);
    // Control points of the unit cubic from (0,0) to (1,1); x is clamped to 0..1 so time runs forward.
    void setBezier(size_t frame, float cx1, float cy1, float cx2, float cy2);
    // Eased progress 0..1 from frame to frame + 1 for linear progress percent.
    float getCurvePercent(size_t frame, float percent) const;
    CurveType getCurveType(size_t frame) const { return mCurves[frame].type; }

protected:
    // Index of the last frame at or before time; time must not be before the first frame.
    size_t findFrame(float time) const;
    // The frame at or before time and the eased progress toward the next one (0 on the last frame);
    // false before the first frame.
    bool locate(float time, size_t& frame, float& percent) const;
    // Interpolated values at time into out (valuesPerFrame floats); false before the first frame.
    bool sample(float time, float* out) const;
    const float* frameValues(size_t frame) const { return &mValues[frame * mValuesPerFrame]; }

private:
    struct Curve
    {
        CurveType type = CurveType::Linear;
        float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;
    };
    std::vector<float> mTimes;
    std::vector<float> mValues;
    std::vector<Curve> mCurves;
    size_t mValuesPerFrame;
};
} // namespace spine
