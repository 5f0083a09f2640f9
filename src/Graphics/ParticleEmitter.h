#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "Graphics/Renderable.h"

class Collider;
class GameObject;

// One pooled particle.
struct Particle
{
    Particle() = default;
    // All three colours white, everything else 0 (life too).
    void Reset();

    glm::vec3 mPosition{0.0f};
    // What is drawn: the position after the last step.
    glm::vec3 mDrawPosition{0.0f};
    glm::vec3 mVelocity{0.0f}; // world units per second
    glm::vec4 mColor{1.0f};
    glm::vec4 mBeginColor{1.0f};
    glm::vec4 mEndColor{1.0f};
    glm::vec2 mSizeBegin{0.0f};
    glm::vec2 mSizeEnd{0.0f};
    float mRotation = 0.0f;      // radians about z
    float mRotationSpeed = 0.0f; // radians per second
    glm::vec2 mSize{0.0f};
    float mLife = 1.0f; // seconds
    float mAge = 0.0f;  // seconds
    float mGravity = 0.0f;
};

// Where particles are born. Stored (and saved) as its number; the names are scoped, as collider
// shapes use some of the same words.
struct EmitterShape
{
    enum : int32_t
    {
        POINT = 0,
        RECT = 1,
        CIRCLE = 2,
        LINE = 3,
        SPLINE = 4,
        ELLIPSE = 5,
    };
};

// The per-particle settings of an emitter, as its particle file holds them.
struct EmitterSettings
{
    glm::vec2 InitialOffset{0.0f, 0.0f};
    glm::vec3 Velocity{0.0f, 100.0f, 0.0f};
    glm::vec2 VelocityVariation{3.0f, 1.0f}; // full width of the random spread
    glm::vec2 CircularRot{0.0f, 0.0f};       // angle range (radians), drawn between y and x
    glm::vec4 BeginColors{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 EndColors{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec2 SizeBegin{20.0f, 20.0f};
    glm::vec2 SizeEnd{0.0f, 0.0f};
    glm::vec2 SizeVariation{0.3f, 0.3f};
    float RotationSpeed = 0.1f;
    float LifeTime = 1.0f;
    float Radius = 0.0f;
    bool FillCircle = false;
    int32_t Shape = EmitterShape::POINT;
    glm::vec2 LineStart{0.0f, 0.0f};
    glm::vec2 LineEnd{0.0f, 0.0f};
    glm::vec2 RectSize{0.0f, 0.0f};
    glm::vec2 EllipseSize{0.0f, 0.0f};
    bool using_physics = false;
    bool using_collisions = false;
    float gravity_acceleration = 0.0f;
};

// A particle system: a fixed pool of particles moved between a free and a live list, stepped every
// frame (optionally with gravity and bounces off "Wall" and "Platform" objects of the first space)
// and drawn with one instanced draw of the shared quad through "particle.shader".
class ParticleEmitter : public Renderable
{
    VORLUNE_TYPE(ParticleEmitter, nullptr)

public:
    static constexpr int32_t kCapacity = 5000;
    static constexpr const char* kParticleFolder = "./data/Particles/";

    ParticleEmitter();
    ~ParticleEmitter() override;
    ParticleEmitter(const ParticleEmitter&) = delete;
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;

    void ToJson(nlohmann::json& j) const override;
    // Ends in Initialize.
    void FromJson(const nlohmann::json& j) override;
    // Name and shader, the pool at capacity, and NumberOfParticles free particles.
    void Initialize() override;
    void Update() override;
    void Shutdown() override;
    // A new emitter with this one's saved settings (not switched on, pools not built).
    IComp* CloneComponent() const override;
    bool Edit() override;
    void Render() override;

    // The three stages of the instanced draw.
    virtual void PrepareRender();
    virtual void DrawInstances(int32_t count);
    virtual void EndRender();

    // A fresh pool, instance entries for NumberOfParticles, no live and NumberOfParticles free.
    void ResetPools();
    int32_t GetLiveCount() const { return static_cast<int32_t>(mLiveList.size()); }
    int32_t GetFreeCount() const { return static_cast<int32_t>(mFreeList.size()); }
    void RecreateInstanceBuffers();
    // Takes over the other's saved settings and texture; ActiveSystem is left alone.
    void CopySettings(const ParticleEmitter& other);
    // Writes the particle file (atomically); false with a console line when it cannot be written.
    bool SaveToFile(const std::string& path) const;
    // Reads the particle keys present in j; a wrong type throws the JSON library's error. An
    // integer out of range keeps its value, with a console line naming where (the file) and the key.
    void ReadParticleKeys(const nlohmann::json& j, const std::string& where);
    void WriteParticleKeys(nlohmann::json& j) const;
    // "./data/Particles/" + fileName + ".json"; false with a console line for a name that could
    // leave that folder (empty, "/", "\", "..", NUL).
    static bool ParticleFilePath(const std::string& fileName, std::string& path);
    // A picked texture path as the data folder knows it ("./data/..."); false, with a console line,
    // for a file outside a "data" folder.
    static bool TexturePathInData(const std::string& chosen, std::string& path);

    void Emit();
    void InitParticle(Particle& particle) const;
    // One step of one particle; false when it is dead.
    bool StepSimple(Particle& particle, double dt) const;
    bool StepPhysics(Particle& particle, double dt) const;
    bool StepCollisions(Particle& particle, double dt) const;
    bool StepPhysicsCollisions(Particle& particle, double dt) const;
    // Copies the live particles into the instance entries (and buffers); the number copied.
    int32_t UploadInstanceData();
    void SetupInstanceAttributes();
    void DisableInstanceAttributes();

    EmitterSettings mSettings;
    int32_t NumberOfParticles = 1000; // kept within 0 and the capacity
    bool ActiveSystem = false;
    bool Looping = false;
    // Saved and copied; emission does not read it.
    glm::vec3 mStoredPosition{0.0f};
    int32_t mCapacity = kCapacity;
    std::vector<GameObject*> mCollisionCandidates;
    uint32_t mPositionsBuffer = 0;
    uint32_t mSizesBuffer = 0;
    uint32_t mColorsBuffer = 0;
    std::vector<glm::vec3> mInstancePositions;
    std::vector<glm::vec3> mInstanceSizes; // size x, size y, rotation
    std::vector<glm::vec4> mInstanceColors;
    bool mInspectorOpen = false;
    // Both point into mPool, which is never reallocated while they hold anything.
    std::vector<Particle*> mFreeList;
    std::vector<Particle*> mLiveList;
    std::vector<Particle> mPool;

private:
    // A candidate that particles bounce off: its first collider and which rule applies.
    struct Obstacle
    {
        const Collider* collider;
        bool wall; // "Wall"; otherwise "Platform"
    };

    template <bool kGravity, bool kCollisions>
    bool Step(Particle& particle, double dt) const;
    void RebuildLists();
    void SizeInstances(int32_t count);
    void EditTexture();
    // "Add Texture": the chosen image, taken into the data folder's terms, joins the loaded textures.
    void AddTextureFromDialog();
    void EditShape();
    void Report(bool& once, const char* what) const;

    std::vector<Obstacle> mObstacles; // filled and emptied within one Update
    bool mReportedNoSpace = false;
    bool mReportedNoShader = false;
};

// Loads a particle file into the emitter and rebuilds its pools. A missing file leaves the emitter
// as it was; a malformed one too, with one console line naming the file.
void LoadParticleSystem(ParticleEmitter* emitter, const std::string& path);

// The random draws of the emitter: every u is one 15-bit draw scaled into 0..1, in the order named.
float RandomUnit();
glm::vec2 RandomVec2InRange(float a, float b, float c, float d);
glm::vec2 RandomPointInEllipse(const glm::vec2& centre, const glm::vec2& radii, float a1, float a2, bool fill);
glm::vec2 RandomPointInRect(const glm::vec2& centre, const glm::vec2& size, bool fill);
glm::vec2 RandomPointOnSegment(const glm::vec2& a, const glm::vec2& b);
float RandomFloatInRange(float a, float b);
glm::vec4 LerpVec3(const glm::vec3& a, const glm::vec3& b, float t);
