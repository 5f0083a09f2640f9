#pragma once
#include <string>

#include "Graphics/Renderable.h"

class SpineData;
template <class T>
class Resource;
namespace spine
{
class Animation;
class AnimationState;
class Skeleton;
} // namespace spine

// A Spine-animated drawable: one posed skeleton with its animation state, advanced every game
// frame and batched per atlas page into a mesh of its own. Gameplay plays animations by name on
// track 0. While GL work is put off (a level loading on the worker) the mesh waits for the loading
// loop; until then nothing draws.
class SkeletonRenderable : public Renderable
{
    VORLUNE_TYPE(SkeletonRenderable, "Renderable")

public:
    static constexpr size_t kMeshVertices = 2048;
    static constexpr size_t kMeshIndices = 4096;
    static constexpr const char* kDefaultSpineData = "./data/Animations/Spine-boy/spineboy.anim";
    static constexpr const char* kSpineShader = "spine.shader";
    static constexpr const char* kChargerShader = "charger.shader";
    static constexpr const char* kChargerFile = "./data/Animations\\ChargerEnemy\\ChargerEnemy.anim";
    static constexpr const char* kFlyingFile = "./data/Animations\\FlyingEnemy\\FlyingEnemy.anim";
    static constexpr const char* kPlayerFile = "./data/Animations/Tavik/Tavik.anim";
    static constexpr const char* kTurretFile = "./data/Animations\\TurretEnemy\\TurretEnemy.anim";
    static constexpr const char* kGasFile = "./data/Animations\\GasEnemy\\GasEnemy.anim";

    using PostAnimation = void (*)(SkeletonRenderable*);

    SkeletonRenderable();
    ~SkeletonRenderable() override;

    // Only "mSpineData"; without spine data the stored path is written.
    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;
    void Initialize() override;
    void Update() override;
    void Shutdown() override;
    IComp* CloneComponent() const override;
    bool Edit() override;
    void Render() override;
    // The loading screens' draw: the caller's program and target, always walked backward.
    void RenderToCurrentTarget();

    // Clock, animation state (dt x time scale), apply, the post-animation callback, world transform.
    void UpdateAnimation(float dt);
    // New skeleton and animation state from the spine data (when there is one).
    void CreateSkeleton();
    void DestroySkeleton();
    // The skeleton made again from the spine data, in its setup pose with the first animation
    // looping and the first skin.
    void BuildSkeleton();
    // The batch mesh made now (GL thread).
    void CreateMesh();

    spine::Animation* FindAnimation(const char* animationName) const;
    bool HasAnimation(const char* animationName) const { return FindAnimation(animationName) != nullptr; }
    // A name the skeleton data lacks changes nothing.
    void SetAnimation(const char* animationName, bool loop);
    // For every skeleton made from the same spine data.
    void SetMix(const char* from, const char* to, float seconds);
    // Null, "" or -1 while track 0 has no entry.
    spine::Animation* GetCurrentAnimation() const;
    std::string GetCurrentAnimationName() const;
    float GetAnimationTimeLeft() const;
    // Enabled, shader, visible, texture, colour, flips and the spine data; the skeleton made anew.
    void CopyFrom(const SkeletonRenderable& other);
    // The batches up to now uploaded and drawn; counts reset.
    void FlushBatch(size_t& vertexCount, size_t& indexCount);
    // Whether the draw order is walked from its last entry down.
    bool WalksBackward() const;
    SpineData* GetSpineData() const;
    const std::string& GetSpineDataPath() const { return mSpineDataPath; }

    PostAnimation mPostAnimation = nullptr;
    spine::Skeleton* mSkeleton = nullptr;
    spine::AnimationState* mAnimationState = nullptr;
    Resource<SpineData>* mSpineData = nullptr;
    float mTimeScale = 1.0f;
    std::string mSpineDataPath;
    bool mPaused = false;
    bool mReverseOrder = false;

private:
    // The walk over the draw order into the mesh and its draws, with the program in use.
    void DrawSkeleton(bool backward);
    // Model2World, FlipMatrix, ModulColor and texture1 where the program has them.
    void SetUniforms() const;
    // The spine data held under the path now, when it is another than the one the skeleton was
    // made from: taken and the skeleton rebuilt.
    void FollowSpineData(Resource<SpineData>* found);

    Mesh* mOwnMesh = nullptr;
    // The payload the skeleton was made from: a reload swaps the resource's payload.
    const SpineData* mBuiltFrom = nullptr;
};
