// One frame of N skeletons of 40 bones: advance, pose, world transforms and every region's world
// vertices into a renderer-strided array.
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Spine/AnimationState.h"
#include "Platform/Spine/AnimationStateData.h"
#include "Platform/Spine/Atlas.h"
#include "Platform/Spine/RegionAttachment.h"
#include "Platform/Spine/Skeleton.h"
#include "Platform/Spine/SkeletonData.h"
#include "Platform/Spine/SkeletonJson.h"
#include "Platform/Spine/Slot.h"

namespace
{
// Holds what differs between characters. The skeleton data and state data they are built from are
// shared and belong to the benchmark function.
struct Character
{
    std::unique_ptr<spine::Skeleton> skeleton;
    std::unique_ptr<spine::AnimationState> state;
};

void BM_SkeletonFrame(benchmark::State& state)
{
    const std::string folder = std::string(VORLUNE_FIXTURES_DIR) + "/spine/";
    auto atlas = spine::Atlas::readFile(folder + "chain40.atlas", nullptr);
    spine::SkeletonJson json(atlas.get());
    // The file is read only if the atlas loaded, and the check below also rejects a skeleton
    // without exactly 40 bones, which keeps results comparable.
    auto data = atlas ? json.readSkeletonDataFile(folder + "chain40.json") : nullptr;
    if (!data || data->getBones().size() != 40)
    {
        state.SkipWithError("chain40 fixture did not load");
        return;
    }
    // Declared before characters, so it outlives the states that were given its address.
    spine::AnimationStateData stateData(data.get());
    std::vector<Character> characters(static_cast<size_t>(state.range(0)));
    for (size_t i = 0; i < characters.size(); ++i)
    {
        characters[i].skeleton = std::make_unique<spine::Skeleton>(data.get());
        characters[i].state = std::make_unique<spine::AnimationState>(&stateData);
        characters[i].state->setAnimation(0, "wave", true);
        characters[i].state->update(0.013f * i); // out of step with one another
    }
    // Room for 2048 vertices of 9 floats, or 512 regions of four. Each character starts again at
    // the front.
    std::vector<float> vertices(2048 * 9);
    for (auto _ : state)
    {
        for (Character& c : characters)
        {
            c.skeleton->update(1 / 60.0f);
            c.state->update(1 / 60.0f);
            // The order matters: apply poses the bones, updateWorldTransform turns that pose into
            // world transforms, and the vertices are computed from those.
            c.state->apply(*c.skeleton);
            c.skeleton->updateWorldTransform();
            size_t n = 0;
            for (spine::Slot* slot : c.skeleton->getDrawOrder())
                if (slot->getAttachment() && slot->getAttachment()->getType() == spine::AttachmentType::Region)
                {
                    // n counts vertices, so n * 9 is the float offset: the second region starts at
                    // 36.
                    static_cast<spine::RegionAttachment*>(slot->getAttachment())
                        ->computeWorldVertices(slot->getBone(), vertices.data(), n * 9, 9);
                    n += 4;
                }
            // Nothing reads the array, so this keeps the compiler from dropping the writes.
            benchmark::DoNotOptimize(vertices.data());
        }
    }
    // One item is one skeleton frame, so Arg(50) counts 50 per iteration.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_SkeletonFrame)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);
} // namespace
