/*
 * Mixes a slot's colour towards the keyed colour, or back towards the setup colour, by alpha. Both
 * paths share one linear mix that works on the slot's colour in place.
 */
#include "Platform/Spine/ColorTimeline.h"

#include "Platform/Spine/Skeleton.h"
#include "Platform/Spine/Slot.h"
#include "Platform/Spine/SlotData.h"

namespace spine
{
namespace
{
void Blend(Color& color, const float* target, float alpha)
{
    color.set(color.r + (target[0] - color.r) * alpha, color.g + (target[1] - color.g) * alpha,
              color.b + (target[2] - color.b) * alpha, color.a + (target[3] - color.a) * alpha);
}
} // namespace

void ColorTimeline::apply(Skeleton& skeleton, float time, float alpha, MixBlend blend) const
{
    if (static_cast<size_t>(mSlotIndex) >= skeleton.getSlots().size())
        return; // an animation of other skeleton data
    Slot& slot = *skeleton.getSlots()[mSlotIndex];
    float v[4];
    bool keyed = sample(time, v);
    // A Setup blend restarts from the setup colour even when sample finds no key; other blends
    // then leave the slot as it is. Setup opacity 1 with a keyed 0 at alpha 0.25 ends at 0.75.
    if (blend == MixBlend::Setup)
        slot.getColor() = slot.getData().color;
    else if (!keyed)
        return;
    if (keyed)
        Blend(slot.getColor(), v, alpha);
}

void ColorTimeline::resetToSetup(Skeleton& skeleton, float alpha) const
{
    if (static_cast<size_t>(mSlotIndex) >= skeleton.getSlots().size())
        return;
    Slot& slot = *skeleton.getSlots()[mSlotIndex];
    const Color& setup = slot.getData().color;
    const float target[4] = {setup.r, setup.g, setup.b, setup.a};
    Blend(slot.getColor(), target, alpha);
}
} // namespace spine
