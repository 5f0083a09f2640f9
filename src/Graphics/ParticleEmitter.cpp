/*
 * Simulates a pool of particles and draws them as instances of one shared quad. Particles move by
 * pointer between two lists: Emit empties the free list into the live list, and Update steps the
 * live ones and, when looping, hands the dead back to the free list. Render packs the live list
 * into three arrays, uploads them to per-instance buffers and draws. Both lists point into the
 * pool, so they are cleared and refilled whenever the pool is sized again. Settings arrive from
 * JSON or from the inspector, and a changed particle count takes effect only once the lists are
 * rebuilt.
 */
#include "Graphics/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include <GL/glew.h>
#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Editor/WindowLayout.h"
#include "Engine/Console.h"
#include "Engine/FRC.h"
#include "Engine/Resource.h"
#include "Engine/ResourceManager.h"
#include "Engine/TransformComponent.h"
#include "Graphics/GLThread.h"
#include "Graphics/Mesh.h"
#include "Graphics/RenderManager.h"
#include "Graphics/Shader.h"
#include "Graphics/Texture.h"
#include "Physics/Collider.h"
#include "Physics/SplineComp.h"
#include "Space/Scene.h"
#include "Platform/FileDialog.h"
#include "Platform/JsonFile.h"
#include "Platform/Random.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
// Scales a raw draw to a fraction: 0 gives 0 and kMax gives about 1.
constexpr float kRandomScale = 1.0f / static_cast<float>(Random::kMax);
constexpr double kTurn = 3.1415923;
// Both factors are negative, so they reverse the velocity they multiply. A wall turns 10 into -14,
// faster than before; a platform turns -10 into 8, slower than before.
constexpr float kWallBounce = -1.4f;
constexpr float kPlatformBounce = -0.8f;
constexpr const char* kShaderName = "particle.shader";
// Mesh uses attributes 0 to 2 for its vertices, so the per-instance data starts at 3 and the two
// can live in one vertex array.
constexpr GLuint kPositionAttribute = 3;
constexpr GLuint kSizeAttribute = 4;
constexpr GLuint kColorAttribute = 5;

// The JSON library holds fractions as doubles; widening a float is exact, so the cast back on
// reading returns the same float.
double Wide(float value)
{
    return static_cast<double>(value);
}

nlohmann::json Array(std::initializer_list<float> values)
{
    nlohmann::json out = nlohmann::json::array();
    for (float value : values)
        out.push_back(Wide(value));
    return out;
}

// A missing key leaves the target as it was. A value of the wrong type throws from get, and the
// caller has to deal with the members already changed by then.
template <class T>
void ReadIf(const nlohmann::json& j, const char* key, T& out)
{
    if (auto it = j.find(key); it != j.end())
        out = it->get<T>();
}

// Reads the first n numbers of an array key when it holds at least n.
void ReadArrayIf(const nlohmann::json& j, const char* key, float* out, size_t n)
{
    // A short array changes nothing: asked for 4 numbers, an array of 3 is skipped and one of 5
    // gives its first 4. An element that is not a number throws after the ones before it were
    // stored.
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() < n)
        return;
    for (size_t i = 0; i < n; ++i)
        out[i] = (*it)[i].get<float>();
}

// Keeps a count usable as a pool size. With a capacity of 100, 250 becomes 100 and -5 becomes 0.
int32_t ClampCount(int64_t count, int32_t capacity)
{
    return static_cast<int32_t>(std::clamp<int64_t>(count, 0, capacity));
}

// Everything a particle file sets, so a file that fails half-way can be undone.
struct FileBackedState
{
    // Takes exactly the members that ReadParticleKeys assigns. A new member read there also needs
    // a field here, a copy in this constructor and a line in RestoreInto, or a failed load would
    // leave it changed.
    explicit FileBackedState(const ParticleEmitter& e)
        : settings(e.mSettings), count(e.NumberOfParticles), active(e.ActiveSystem), looping(e.Looping),
          stored(e.mStoredPosition), componentName(e.name), texture(e.mTexture)
    {
    }
    void RestoreInto(ParticleEmitter& e) const
    {
        e.mSettings = settings;
        e.NumberOfParticles = count;
        e.ActiveSystem = active;
        e.Looping = looping;
        e.mStoredPosition = stored;
        e.name = componentName;
        e.mTexture = texture;
    }
    EmitterSettings settings;
    int32_t count;
    bool active;
    bool looping;
    glm::vec3 stored;
    std::string componentName;
    // Only the pointer is remembered; the resource itself is not owned here.
    Resource<Texture>* texture;
};

// The text fields and selections every emitter inspector shares.
struct InspectorState
{
    char loadName[500] = {};
    char saveName[500] = {};
    // A value of -1 means nothing has been picked yet; EditShape and EditTexture then take the
    // selection from the emitter being shown.
    int shape = -1;
    int texture = -1;
    std::string preview;
};
// Built on first use and kept until the program ends, so a typed file name survives closing the
// window.
InspectorState& Inspector()
{
    static InspectorState state;
    return state;
}
} // namespace

// --- random draws -------------------------------------------------------------------------------

float RandomUnit()
{
    return static_cast<float>(Random::Next()) * kRandomScale;
}

// The first two arguments bound x and the last two bound y, in either order. A draw of 0 gives b
// and a draw of 1 gives a: with a = -2, b = 2 and a draw of 0.25, x is 2 + 0.25 * -4 = 1.
glm::vec2 RandomVec2InRange(float a, float b, float c, float d)
{
    const float x = b + RandomUnit() * (a - b);
    const float y = d + RandomUnit() * (c - d);
    return {x, y};
}

// The angle, in radians, runs from a2 to a1 and picks a point on the edge. With fill, a second
// draw slides that point along the line to the centre: centre 0, radii 10, angle 0 and a draw of
// 0.3 give (3, 0). That draw is even along the radius, so points lie denser towards the centre.
glm::vec2 RandomPointInEllipse(const glm::vec2& centre, const glm::vec2& radii, float a1, float a2, bool fill)
{
    const float angle = a2 + RandomUnit() * (a1 - a2);
    const glm::vec2 e(centre.x + radii.x * std::cos(angle), centre.y + radii.y * std::sin(angle));
    if (!fill)
        return e;
    const float u = RandomUnit();
    return centre * (1.0f - u) + e * u;
}

// Draws a point inside the rectangle and, without fill, moves one coordinate to the nearer side.
// For centre (0, 0) and size (4, 2), a point (1.5, 0.3) becomes (2, 0.3) on an odd draw and (1.5,
// 1) on an even one.
glm::vec2 RandomPointInRect(const glm::vec2& centre, const glm::vec2& size, bool fill)
{
    const glm::vec2 half = size * 0.5f;
    const glm::vec2 r = RandomVec2InRange(-half.x, half.x, -half.y, half.y);
    glm::vec2 p = centre + r;
    if (fill)
        return p;
    // Onto the outline: an odd draw picks a vertical side, an even one a horizontal side.
    if (Random::Next() % 2 == 1)
        p.x = r.x > 0.0f ? centre.x + half.x : centre.x - half.x;
    else
        p.y = r.y > 0.0f ? centre.y + half.y : centre.y - half.y;
    return p;
}

glm::vec2 RandomPointOnSegment(const glm::vec2& a, const glm::vec2& b)
{
    const float u = RandomUnit();
    return a * (1.0f - u) + b * u;
}

float RandomFloatInRange(float a, float b)
{
    return b + RandomUnit() * (a - b);
}

// The weight is not clamped, so a t outside 0 to 1 runs past the two colours. The result is fully
// opaque.
glm::vec4 LerpVec3(const glm::vec3& a, const glm::vec3& b, float t)
{
    return {a + t * (b - a), 1.0f};
}

// --- particles ----------------------------------------------------------------------------------

void Particle::Reset()
{
    *this = Particle();
    // Step takes a particle for dead when its life is not above its age, so a life of 0 marks it
    // as spent until InitParticle draws a new one.
    mLife = 0.0f;
}

// --- emitter ------------------------------------------------------------------------------------

ParticleEmitter::ParticleEmitter() : Renderable("ParticleEmitter")
{
    RenderManager* renderer = RenderManager::Instance();
    mMesh = renderer->GetMesh(RenderManager::kQuadMesh);
    mShader = renderer->GetShader(kShaderName);
    SetTexture(ResourceManager::kDefaultTexture);
    // The pool gets its full size here but no list is filled, so Emit finds nothing to send out
    // until Initialize or ResetPools has run.
    mPool.resize(static_cast<size_t>(mCapacity));
    SizeInstances(mCapacity);
    mFreeList.reserve(static_cast<size_t>(mCapacity));
    mLiveList.reserve(static_cast<size_t>(mCapacity));
}

ParticleEmitter::~ParticleEmitter()
{
    // An emitter that was never drawn has no buffers, and can be destroyed on a thread without GL.
    if (!mPositionsBuffer && !mSizesBuffer && !mColorsBuffer)
        return;
    const GLuint buffers[] = {mPositionsBuffer, mSizesBuffer, mColorsBuffer};
    if (!IsGLThread() && !Scene::Instance()->mGLWorkAllowed)
    {
        // A level switch tears the old level down on a worker: the loading loop frees them.
        for (GLuint buffer : buffers)
            if (buffer)
                Scene::Instance()->mBuffersToDelete.push_back(buffer);
        return;
    }
    if (!CheckGLThread("ParticleEmitter::~ParticleEmitter"))
        return;
    // GL ignores a buffer name of 0, so the array may contain unset names.
    glDeleteBuffers(3, buffers);
}

// The caller passes a flag of its own for each kind of trouble, so a condition that lasts for many
// frames prints one line and two different conditions still both get theirs.
void ParticleEmitter::Report(bool& once, const char* what) const
{
    if (once)
        return;
    once = true;
    Console::Instance()->Print("ParticleEmitter \"%s\": %s\n", name.c_str(), what);
}

// The three arrays are kept at one length because entry i of each belongs to the same particle.
void ParticleEmitter::SizeInstances(int32_t count)
{
    const size_t n = static_cast<size_t>(count);
    mInstancePositions.resize(n);
    mInstanceSizes.resize(n);
    mInstanceColors.resize(n);
}

// Puts the first NumberOfParticles pool entries on the free list; with a count of 50 and a pool of
// 200, the last 150 stay idle. The pool must already hold that many entries, which is why both
// callers size it first.
void ParticleEmitter::RebuildLists()
{
    NumberOfParticles = ClampCount(NumberOfParticles, mCapacity);
    mFreeList.clear();
    mLiveList.clear();
    for (int32_t i = 0; i < NumberOfParticles; ++i)
        mFreeList.push_back(&mPool[static_cast<size_t>(i)]);
}

void ParticleEmitter::Initialize()
{
    name = "ParticleEmitter";
    mShader = RenderManager::Instance()->GetShader(kShaderName);
    // The lists go before the resize, since a growing vector may move its particles and leave the
    // old pointers dangling. Particles that were in flight are dropped.
    mFreeList.clear();
    mLiveList.clear();
    mPool.resize(static_cast<size_t>(mCapacity));
    SizeInstances(mCapacity);
    RebuildLists();
}

void ParticleEmitter::ResetPools()
{
    mFreeList.clear();
    mLiveList.clear();
    // Unlike Initialize, this replaces every particle with a fresh one instead of keeping the old
    // contents.
    mPool.assign(static_cast<size_t>(mCapacity), Particle());
    // The count is clamped before SizeInstances converts it to an unsigned size, where a negative
    // number would become enormous. From here on the instance arrays have room for the count, not
    // for the whole capacity.
    NumberOfParticles = ClampCount(NumberOfParticles, mCapacity);
    SizeInstances(NumberOfParticles);
    RebuildLists();
}

void ParticleEmitter::Shutdown()
{
    // Only the registration ends here. The GL buffers stay until the destructor.
    RenderManager::Instance()->RemoveParticleEmitter(this);
}

void ParticleEmitter::CopySettings(const ParticleEmitter& other)
{
    mTexture = other.mTexture;
    mSettings = other.mSettings;
    mStoredPosition = other.mStoredPosition;
    // The number alone changes; the lists still match the old one until Initialize or ResetPools
    // runs. ActiveSystem is left out on purpose of the copy staying switched off.
    NumberOfParticles = other.NumberOfParticles;
    Looping = other.Looping;
}

IComp* ParticleEmitter::CloneComponent() const
{
    auto* copy = Factory::Instance()->Create<ParticleEmitter>();
    // This copies settings and fills no list, so the copy needs Initialize to take up the copied
    // count.
    copy->CopySettings(*this);
    return copy;
}

// --- simulation ---------------------------------------------------------------------------------

void ParticleEmitter::InitParticle(Particle& particle) const
{
    const EmitterSettings& s = mSettings;
    // The draw is doubled before the multiplication, which spreads the start angle from 0 to about
    // 6.28; a draw of 0.5 gives 3.14.
    particle.mRotation = static_cast<float>(static_cast<double>(2.0f * RandomUnit()) * kTurn);
    particle.mVelocity = s.Velocity;
    // The draw is centred on zero, so the variation is the full width of the spread: a velocity of
    // 100 with a variation of 40 gives 80 to 120. The z velocity gets no variation.
    particle.mVelocity.x += (RandomUnit() - 0.5f) * s.VelocityVariation.x;
    particle.mVelocity.y += (RandomUnit() - 0.5f) * s.VelocityVariation.y;
    particle.mRotationSpeed = s.RotationSpeed;
    particle.mBeginColor = s.BeginColors;
    particle.mEndColor = s.EndColors;
    // LifeTime is the upper bound, and each particle gets a random share of it: with 2 and a draw
    // of 0.25 it lives for 0.5. Particles emitted together therefore die at different moments, and
    // most of them before their fade is complete.
    particle.mLife = RandomUnit() * s.LifeTime;
    particle.mAge = 0.0f;
    // One draw serves both axes, so width and height vary in step instead of independently.
    const float size = RandomUnit() - 0.5f;
    particle.mSizeBegin = s.SizeBegin + size * s.SizeVariation;
    particle.mSizeEnd = s.SizeEnd;
    particle.mGravity = s.gravity_acceleration;
}

// Sends out the whole free list at once. After that first burst a looping emitter gets its
// particles back one by one as they die, so the random lifetimes are what spreads the later
// emission over time.
void ParticleEmitter::Emit()
{
    if (mFreeList.empty())
        return;
    const EmitterSettings& s = mSettings;
    glm::vec3 origin(0.0f);
    // Without an owner or a transform, the shape is placed around the world origin.
    if (mOwner)
        if (auto* transform = mOwner->GetComponent<TransformComponent>())
            origin = transform->GetWorldPosition();
    const SplineComp* spline = mOwner ? mOwner->GetComponent<SplineComp>() : nullptr;

    for (Particle* particle : mFreeList)
    {
        mLiveList.push_back(particle);
        InitParticle(*particle);
        glm::vec3& position = particle->mPosition;
        switch (s.Shape)
        {
        case EmitterShape::POINT:
            position = origin;
            break;
        case EmitterShape::RECT:
        {
            const glm::vec2 p = RandomPointInRect(s.InitialOffset, s.RectSize, s.FillCircle);
            position = {origin.x + p.x, origin.y + p.y, origin.z};
            break;
        }
        case EmitterShape::CIRCLE:
        case EmitterShape::ELLIPSE:
        {
            // A circle is handled as an ellipse with both radii equal.
            const glm::vec2 radii = s.Shape == EmitterShape::CIRCLE ? glm::vec2(s.Radius) : s.EllipseSize;
            const glm::vec2 p =
                RandomPointInEllipse(s.InitialOffset, radii, s.CircularRot.x, s.CircularRot.y, s.FillCircle);
            position = {origin.x + p.x, origin.y + p.y, origin.z};
            break;
        }
        case EmitterShape::LINE:
        {
            const glm::vec2 p = RandomPointOnSegment(s.LineStart, s.LineEnd);
            position = {origin.x + p.x, origin.y + p.y, origin.z};
            break;
        }
        case EmitterShape::SPLINE:
            // The curve parameter runs from 0 to just under the point count minus 3: up to 0.99
            // for 4 points and 2.99 for 6. The piece count is checked first, because 3 points
            // would already make the upper end negative.
            if (!spline)
                position = origin;
            else if (spline->GetPieceCount() > 0)
                position = spline->GetPoint(RandomUnit() *
                                            (static_cast<float>(spline->mPoints.size()) - 3.01f));
            break;
        default:
            break;
        }
        // Also for the shapes already centred on the offset, which therefore sit at twice it.
        position.x += s.InitialOffset.x;
        position.y += s.InitialOffset.y;
        particle->mDrawPosition = position;
    }
    // Emptied only after the loop, which walks this very list.
    mFreeList.clear();
}

// One body for the four kinds of movement; the two flags are settled at compile time, so no
// particle pays for a branch it does not need. A dead particle returns false before anything is
// changed. Age is advanced last, so a new particle has its first step at age 0, with its starting
// size and colour.
template <bool kGravity, bool kCollisions>
bool ParticleEmitter::Step(Particle& p, double dt) const
{
    if (p.mLife <= p.mAge)
        return false;
    const float dtf = static_cast<float>(dt);
    // Velocity changes before position, so gravity already counts in this step: from rest, with
    // gravity 10 and dt 0.1, the velocity becomes -1 and y drops by 0.1.
    if constexpr (kGravity)
        p.mVelocity.y -= dtf * p.mGravity;
    p.mPosition.x += dtf * p.mVelocity.x;
    p.mPosition.y += dtf * p.mVelocity.y;
    // Depth moves only in the plain variant; with physics or collisions a particle stays on the z
    // it was emitted at.
    if constexpr (!kGravity && !kCollisions)
        p.mPosition.z += dtf * p.mVelocity.z;
    if constexpr (kCollisions)
    {
        for (const Obstacle& obstacle : mObstacles)
        {
            // The particle is tested as a point against an upright box, whose rotation is not
            // considered. A centre of 10 with a scale of 4 covers x from 8 to 12, both ends
            // included.
            const glm::vec3& centre = obstacle.collider->mTransform.GetWorldPosition();
            const glm::vec3 scale = obstacle.collider->mTransform.GetWorldScale();
            if (std::fabs(centre.x - p.mPosition.x) > scale.x * 0.5f ||
                std::fabs(centre.y - p.mPosition.y) > scale.y * 0.5f)
                continue;
            // After the reversal the particle moves once more with its new velocity, to carry it
            // back out. At a wall with velocity 10 and dt 0.1, it went 1 in and now goes 1.4 back.
            // Overlapping obstacles each act in turn.
            if (obstacle.wall)
            {
                p.mVelocity.x *= kWallBounce;
                p.mPosition.x += dtf * p.mVelocity.x;
            }
            else
            {
                p.mVelocity.y *= kPlatformBounce;
                p.mPosition.y += dtf * p.mVelocity.y;
            }
        }
    }
    p.mDrawPosition = p.mPosition;
    p.mRotation += dtf * p.mRotationSpeed;
    // A lifetime of 0 or less (changed while particles live) would divide by zero: the end values.
    const float lifeTime = mSettings.LifeTime;
    // The fade is measured against the emitter's LifeTime, not the particle's own shorter life.
    // With a LifeTime of 2 and an age of 0.5, t is 0.25, and a size going from 4 to 0 stands at 3.
    const float t = lifeTime > 0.0f ? p.mAge / lifeTime : 1.0f;
    p.mSize = p.mSizeBegin + t * (p.mSizeEnd - p.mSizeBegin);
    p.mColor.r = p.mBeginColor.r + t * (p.mEndColor.r - p.mBeginColor.r);
    p.mColor.g = p.mBeginColor.g + t * (p.mEndColor.g - p.mBeginColor.g);
    p.mColor.b = p.mBeginColor.b + t * (p.mEndColor.b - p.mBeginColor.b);
    // Alpha is the elapsed share itself and not a blend of the two colours' alphas: 0 at birth,
    // 0.25 after a quarter of LifeTime.
    p.mColor.a = t;
    p.mAge = static_cast<float>(static_cast<double>(p.mAge) + dt);
    return true;
}

// These four wrappers give the template's variants one signature, so that Update can keep the
// chosen one in a member pointer.
bool ParticleEmitter::StepSimple(Particle& particle, double dt) const
{
    return Step<false, false>(particle, dt);
}
bool ParticleEmitter::StepPhysics(Particle& particle, double dt) const
{
    return Step<true, false>(particle, dt);
}
bool ParticleEmitter::StepCollisions(Particle& particle, double dt) const
{
    return Step<false, true>(particle, dt);
}
bool ParticleEmitter::StepPhysicsCollisions(Particle& particle, double dt) const
{
    return Step<true, true>(particle, dt);
}

void ParticleEmitter::Update()
{
    // Emission comes first, so new particles are stepped in the same update, while those that die
    // below wait for the next one. With ActiveSystem off, the live particles still run to their
    // end.
    if (ActiveSystem)
        Emit();
    const EmitterSettings& s = mSettings;
    // A local copy, so that a missing space turns collisions off for this update without touching
    // the saved setting.
    bool collide = s.using_collisions;
    if (collide)
    {
        if (Space* first = Scene::Instance()->GetFirstSpace())
        {
            first->GetObjectsWithCollider(mCollisionCandidates);
            // Tags are read once per update, not once per particle: "Wall" wins over "Platform".
            for (GameObject* object : mCollisionCandidates)
            {
                const bool wall = object->HasTag("Wall");
                const Collider* collider = object->GetComponent<Collider>();
                // Objects with neither tag are no obstacle, even with a collider.
                if (collider && (wall || object->HasTag("Platform")))
                    mObstacles.push_back({collider, wall});
            }
        }
        else
        {
            Report(mReportedNoSpace, "no space to collide with; particles pass through");
            collide = false;
        }
    }
    // The variant is picked once here rather than for each particle. Collisions without physics
    // leave gravity out.
    bool (ParticleEmitter::*step)(Particle&, double) const = &ParticleEmitter::StepSimple;
    if (collide)
        step = s.using_physics ? &ParticleEmitter::StepPhysicsCollisions : &ParticleEmitter::StepCollisions;
    else if (s.using_physics)
        step = &ParticleEmitter::StepPhysics;

    const double dt = FRC::Instance()->GetDeltaTime();
    // Dead particles leave the live list in place, keeping the order of the others.
    size_t kept = 0;
    // The write position never passes the read position, so no unread entry is overwritten. With A
    // alive, B dead and C alive, C moves to slot 1 and the list is cut to 2.
    for (Particle* particle : mLiveList)
    {
        if ((this->*step)(*particle, dt))
        {
            mLiveList[kept++] = particle;
            continue;
        }
        // Without looping a dead particle goes on neither list, so the emitter gives a single
        // burst until Initialize or ResetPools refills the free list.
        if (Looping)
        {
            particle->Reset();
            mFreeList.push_back(particle);
        }
    }
    mLiveList.resize(kept);
    // Both lists hold plain pointers to scene objects that may be gone by the next update, so they
    // are emptied here; the vectors keep their memory for reuse.
    mCollisionCandidates.clear();
    mObstacles.clear();
}

// --- drawing ------------------------------------------------------------------------------------

void ParticleEmitter::Render()
{
    if (!CheckGLThread("ParticleEmitter::Render"))
        return;
    // The order matters: preparing switches on the instance attributes of the shared quad, upload
    // and draw rely on them, and EndRender must switch them off again.
    PrepareRender();
    // PrepareRender returns nothing, so its own condition for giving up is tested again before
    // anything is drawn.
    if (!mShader || !mShader->GetProgram() || !mMesh)
        return;
    const int32_t count = UploadInstanceData();
    DrawInstances(count);
    EndRender();
}

void ParticleEmitter::PrepareRender()
{
    if (!CheckGLThread("ParticleEmitter::PrepareRender"))
        return;
    RenderManager* renderer = RenderManager::Instance();
    // The shader is looked up for each draw, while a mesh once found is kept.
    mShader = renderer->GetShader(kShaderName);
    if (!mMesh)
        mMesh = renderer->GetMesh(RenderManager::kQuadMesh);
    if (!mShader || !mShader->GetProgram() || !mMesh)
    {
        Report(mReportedNoShader, "no \"particle.shader\" or \"quad.mesh\"; nothing drawn");
        return;
    }
    mShader->Use();
    mShader->SetMat4("CamToProj", renderer->mCamToProj);
    renderer->BindFramebuffer(renderer->mHdrFramebuffer);
    glActiveTexture(GL_TEXTURE0);
    if (mTexture && mTexture->Get() && mTexture->Get()->GetId() != 0)
        glBindTexture(GL_TEXTURE_2D, mTexture->Get()->GetId());
    // The 0 is the number of the texture unit made active above, not a texture name.
    mShader->SetInt("texture1", 0);
    // The buffers are made at the first draw, because this point is reached only on the GL thread.
    if (!mPositionsBuffer)
        RecreateInstanceBuffers();
    // Repeated for each draw, since EndRender disables the attributes and another emitter drawing
    // the same quad points them at its own buffers.
    SetupInstanceAttributes();
}

void ParticleEmitter::RecreateInstanceBuffers()
{
    if (!CheckGLThread("ParticleEmitter::RecreateInstanceBuffers"))
        return;
    // Old names are freed before new ones overwrite them, which would otherwise lose the only
    // record of them.
    for (uint32_t* buffer : {&mPositionsBuffer, &mSizesBuffer, &mColorsBuffer})
        if (*buffer)
        {
            glDeleteBuffers(1, buffer);
            *buffer = 0;
        }
    glGenBuffers(1, &mPositionsBuffer);
    glGenBuffers(1, &mSizesBuffer);
    glGenBuffers(1, &mColorsBuffer);
}

void ParticleEmitter::SetupInstanceAttributes()
{
    // GL stores the attribute settings in the vertex array bound at the time, so the quad's own
    // has to be bound first.
    glBindVertexArray(mMesh->GetVao());
    const struct
    {
        GLuint attribute;
        GLuint buffer;
        GLint components;
    } layout[] = {{kPositionAttribute, mPositionsBuffer, 3}, {kSizeAttribute, mSizesBuffer, 3}, {kColorAttribute, mColorsBuffer, 4}};
    for (const auto& entry : layout)
    {
        // The pointer call below records whichever buffer is bound now, so the bind has to come
        // before it.
        glBindBuffer(GL_ARRAY_BUFFER, entry.buffer);
        glVertexAttribPointer(entry.attribute, entry.components, GL_FLOAT, GL_FALSE,
                              static_cast<GLsizei>(entry.components * sizeof(float)), nullptr);
        glEnableVertexAttribArray(entry.attribute);
        // A divisor of 1 moves on once per instance instead of once per vertex, so all the corners
        // of a quad read the same particle.
        glVertexAttribDivisor(entry.attribute, 1);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
}

int32_t ParticleEmitter::UploadInstanceData()
{
    // The shortest array sets the limit; live particles beyond it are left out of the picture
    // instead of being written past the end.
    const size_t room = std::min({mInstancePositions.size(), mInstanceSizes.size(), mInstanceColors.size()});
    size_t n = 0;
    for (const Particle* particle : mLiveList)
    {
        if (n == room)
            break;
        mInstancePositions[n] = particle->mDrawPosition;
        // The rotation travels as the third component of the size, which is why that attribute has
        // three floats.
        mInstanceSizes[n] = {particle->mSize.x, particle->mSize.y, particle->mRotation};
        mInstanceColors[n] = particle->mColor;
        ++n;
    }
    // Filling the buffers after the attributes were set up is fine: the vertex array refers to the
    // buffer object, and glBufferData gives that same object new storage.
    if (n > 0 && CheckGLThread("ParticleEmitter::UploadInstanceData"))
    {
        glBindBuffer(GL_ARRAY_BUFFER, mPositionsBuffer);
        // An entry is 12 bytes for three floats and 16 for four, as in the strides of
        // SetupInstanceAttributes. Only the n filled entries are sent.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * 12), mInstancePositions.data(), GL_DYNAMIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, mSizesBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * 12), mInstanceSizes.data(), GL_DYNAMIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, mColorsBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * 16), mInstanceColors.data(), GL_DYNAMIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    return static_cast<int32_t>(n);
}

void ParticleEmitter::DrawInstances(int32_t count)
{
    if (mMesh)
        mMesh->DrawInstanced(count);
}

void ParticleEmitter::EndRender()
{
    DisableInstanceAttributes();
}

void ParticleEmitter::DisableInstanceAttributes()
{
    if (!mMesh || !CheckGLThread("ParticleEmitter::DisableInstanceAttributes"))
        return;
    // The quad is shared: ordinary quads must not draw with the instance attributes on.
    glBindVertexArray(mMesh->GetVao());
    glDisableVertexAttribArray(kPositionAttribute);
    glDisableVertexAttribArray(kSizeAttribute);
    glDisableVertexAttribArray(kColorAttribute);
    glBindVertexArray(0);
}

// --- files --------------------------------------------------------------------------------------

void ParticleEmitter::WriteParticleKeys(nlohmann::json& j) const
{
    // Each key here has its counterpart in ReadParticleKeys, and the spelling must agree on both
    // sides: a key that is not found there is passed over in silence.
    const EmitterSettings& s = mSettings;
    j["ActiveSystem"] = ActiveSystem;
    j["BeginColors"] = Array({s.BeginColors.r, s.BeginColors.g, s.BeginColors.b, s.BeginColors.a});
    j["CircularRotX"] = Wide(s.CircularRot.x);
    j["CircularRotY"] = Wide(s.CircularRot.y);
    // The texture is saved by path, and SetTexture finds it again on reading. No texture is
    // written as the default one.
    j["CurrentTex"] = mTexture ? mTexture->GetPath() : std::string(ResourceManager::kDefaultTexture);
    j["EllipseSizex"] = Wide(s.EllipseSize.x);
    j["EllipseSizey"] = Wide(s.EllipseSize.y);
    j["Emitter"] = {{"EmitShapeLineEnd", Array({s.LineEnd.x, s.LineEnd.y})},
                    {"EmitShapeLineStart", Array({s.LineStart.x, s.LineStart.y})}};
    j["EndColors"] = Array({s.EndColors.r, s.EndColors.g, s.EndColors.b, s.EndColors.a});
    j["FillCircle"] = s.FillCircle;
    j["InitialOffsetX"] = Wide(s.InitialOffset.x);
    j["InitialOffsetY"] = Wide(s.InitialOffset.y);
    j["LifeTime"] = Wide(s.LifeTime);
    j["Looping"] = Looping;
    j["Name"] = "ParticleEmitter";
    j["NumberOfParticles"] = NumberOfParticles;
    j["Radius"] = Wide(s.Radius);
    j["RectSizex"] = Wide(s.RectSize.x);
    j["RectSizey"] = Wide(s.RectSize.y);
    j["RotationSpeed"] = Wide(s.RotationSpeed);
    j["Shape"] = s.Shape;
    j["SizeBeginX"] = Wide(s.SizeBegin.x);
    j["SizeBeginY"] = Wide(s.SizeBegin.y);
    j["SizeEndX"] = Wide(s.SizeEnd.x);
    j["SizeEndY"] = Wide(s.SizeEnd.y);
    j["SizeVariationX"] = Wide(s.SizeVariation.x);
    j["SizeVariationY"] = Wide(s.SizeVariation.y);
    // In this code the position is only saved, loaded and copied; Emit takes its origin from the
    // owner's transform.
    j["Text_Transform"] = {{"Translation", Array({mStoredPosition.x, mStoredPosition.y, mStoredPosition.z})}};
    j["VelocityVarX"] = Wide(s.VelocityVariation.x);
    j["VelocityVarY"] = Wide(s.VelocityVariation.y);
    j["VelocityX"] = Wide(s.Velocity.x);
    j["VelocityY"] = Wide(s.Velocity.y);
    j["gravity_acceleration"] = Wide(s.gravity_acceleration);
    j["using_collisions"] = s.using_collisions;
    j["using_physics"] = s.using_physics;
}

void ParticleEmitter::ReadParticleKeys(const nlohmann::json& j, const std::string& where)
{
    // Members are assigned one key at a time, so an exception half-way leaves the earlier ones
    // changed. LoadParticleSystem puts them back, while FromJson passes the exception on.
    if (!j.is_object())
        throw nlohmann::json::type_error::create(302, "a particle system is a JSON object", &j);
    EmitterSettings& s = mSettings;
    ReadIf(j, "ActiveSystem", ActiveSystem);
    ReadArrayIf(j, "BeginColors", &s.BeginColors.r, 4);
    ReadIf(j, "CircularRotX", s.CircularRot.x);
    ReadIf(j, "CircularRotY", s.CircularRot.y);
    // The texture is the exception among missing keys: it falls back to the default instead of
    // keeping the present one.
    if (auto it = j.find("CurrentTex"); it != j.end())
        SetTexture(it->get<std::string>());
    else
        SetTexture(ResourceManager::kDefaultTexture);
    ReadIf(j, "EllipseSizex", s.EllipseSize.x);
    ReadIf(j, "EllipseSizey", s.EllipseSize.y);
    if (auto it = j.find("Emitter"); it != j.end())
    {
        // The wrong kind of value here fails the whole read, whereas a missing or short array
        // inside it is just skipped.
        if (!it->is_object())
            throw nlohmann::json::type_error::create(302, "\"Emitter\" is an object", &*it);
        ReadArrayIf(*it, "EmitShapeLineEnd", &s.LineEnd.x, 2);
        ReadArrayIf(*it, "EmitShapeLineStart", &s.LineStart.x, 2);
    }
    ReadArrayIf(j, "EndColors", &s.EndColors.r, 4);
    ReadIf(j, "FillCircle", s.FillCircle);
    ReadIf(j, "InitialOffsetX", s.InitialOffset.x);
    ReadIf(j, "InitialOffsetY", s.InitialOffset.y);
    ReadIf(j, "LifeTime", s.LifeTime);
    ReadIf(j, "Looping", Looping);
    ReadIf(j, "Name", name);
    if (auto it = j.find("NumberOfParticles"); it != j.end())
    {
        // Starts from the present count, and the member is assigned only when the read succeeds.
        // The lists are not touched here; each caller rebuilds them afterwards.
        int32_t count = NumberOfParticles;
        if (JsonFile::ReadInt32(*it, count, where + " NumberOfParticles"))
            NumberOfParticles = ClampCount(count, mCapacity);
    }
    ReadIf(j, "Radius", s.Radius);
    ReadIf(j, "RectSizex", s.RectSize.x);
    ReadIf(j, "RectSizey", s.RectSize.y);
    ReadIf(j, "RotationSpeed", s.RotationSpeed);
    if (auto it = j.find("Shape"); it != j.end())
        JsonFile::ReadInt32(*it, s.Shape, where + " Shape");
    ReadIf(j, "SizeBeginX", s.SizeBegin.x);
    ReadIf(j, "SizeBeginY", s.SizeBegin.y);
    ReadIf(j, "SizeEndX", s.SizeEnd.x);
    ReadIf(j, "SizeEndY", s.SizeEnd.y);
    ReadIf(j, "SizeVariationX", s.SizeVariation.x);
    ReadIf(j, "SizeVariationY", s.SizeVariation.y);
    if (auto it = j.find("Text_Transform"); it != j.end())
    {
        if (!it->is_object())
            throw nlohmann::json::type_error::create(302, "\"Text_Transform\" is an object", &*it);
        ReadArrayIf(*it, "Translation", &mStoredPosition.x, 3);
    }
    ReadIf(j, "VelocityVarX", s.VelocityVariation.x);
    ReadIf(j, "VelocityVarY", s.VelocityVariation.y);
    ReadIf(j, "VelocityX", s.Velocity.x);
    ReadIf(j, "VelocityY", s.Velocity.y);
    ReadIf(j, "gravity_acceleration", s.gravity_acceleration);
    ReadIf(j, "using_collisions", s.using_collisions);
    ReadIf(j, "using_physics", s.using_physics);
}

void ParticleEmitter::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
    WriteParticleKeys(j);
}

void ParticleEmitter::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
    ReadParticleKeys(j, "ParticleEmitter \"" + name + "\"");
    // Has to come last, because it fills the free list from the count just read. It also sets the
    // name back to the fixed one.
    Initialize();
}

bool ParticleEmitter::SaveToFile(const std::string& path) const
{
    nlohmann::json j = nlohmann::json::object();
    // Only the particle keys go into the file, without those of IBase, and LoadParticleSystem
    // reads back just this set.
    WriteParticleKeys(j);
    return JsonFile::Write(path, j);
}

bool ParticleEmitter::ParticleFilePath(const std::string& fileName, std::string& path)
{
    // The name is a file inside the particle folder, never a way out of it.
    const bool refused = fileName.empty() || fileName.find_first_of("/\\") != std::string::npos ||
                         fileName.find("..") != std::string::npos || fileName.find('\0') != std::string::npos;
    if (refused)
    {
        Console::Instance()->Print("Particle file name \"%s\" refused: it must name a file in %s\n",
                                   fileName.c_str(), kParticleFolder);
        return false;
    }
    // A name such as fire becomes fire.json in the particle folder. A double dot is refused
    // anywhere in the name, so a..b does not pass either; on refusal path keeps its old value.
    path = std::string(kParticleFolder) + fileName + ".json";
    return true;
}

bool ParticleEmitter::TexturePathInData(const std::string& chosen, std::string& path)
{
    // The first folder that is exactly "data"; what follows it is the path inside the data folder.
    for (size_t at = chosen.find("data"); at != std::string::npos; at = chosen.find("data", at + 1))
    {
        // The word must be a whole folder name. In mydata/data/x.png the first hit follows a y and
        // is passed over, the second fits, and the result is ./data/x.png. A folder called
        // database fails on the character after the word.
        const bool startsFolder = at == 0 || chosen[at - 1] == '/' || chosen[at - 1] == '\\';
        const size_t after = at + 4;
        if (!startsFolder || after >= chosen.size() || (chosen[after] != '/' && chosen[after] != '\\'))
            continue;
        path = "./data/" + chosen.substr(after + 1);
        return true;
    }
    Console::Instance()->Print("Texture %s is not inside a data folder: not added\n", chosen.c_str());
    return false;
}

void LoadParticleSystem(ParticleEmitter* emitter, const std::string& path)
{
    if (!emitter)
        return;
    nlohmann::json doc;
    // Missing: the emitter goes on as it was, silently. Malformed: JsonFile names the file.
    if (!JsonFile::Read(path, doc))
        return;
    // Taken once the document has parsed and before the first member is assigned, so a failed read
    // can return to exactly this point.
    const FileBackedState before(*emitter);
    try
    {
        emitter->ReadParticleKeys(doc, path);
    }
    catch (const nlohmann::json::exception& error)
    {
        before.RestoreInto(*emitter);
        Console::Instance()->Print("Particle file %s not loaded: %s\n", path.c_str(), error.what());
        return;
    }
    // The count may have changed and the live particles still carry the old colours and sizes, so
    // the simulation starts afresh. After a failed load it goes on undisturbed.
    emitter->ResetPools();
}

// --- inspector ----------------------------------------------------------------------------------

bool ParticleEmitter::Edit()
{
    // In the editor the inspector drives the simulation.
    Update();
    InspectorState& shared = Inspector();
    EmitterSettings& s = mSettings;
    WindowLayout::PlaceNext("Particle System");
    mInspectorOpen = ImGui::Begin("Particle System");
    if (mInspectorOpen && ImGui::BeginTabBar("Options"))
    {
        if (ImGui::BeginTabItem("Properties"))
        {
            // The slider writes straight into the count, so the lists must be rebuilt at once.
            // ImGui also lets a number be typed in, which may lie outside the slider's range;
            // ResetPools clamps it.
            if (ImGui::SliderInt("NumberOfParticles", &NumberOfParticles, 5, mCapacity, "%d"))
                ResetPools();
            ImGui::Checkbox("ActiveSystem", &ActiveSystem);
            ImGui::Checkbox("Use physics", &s.using_physics);
            ImGui::Checkbox("Use collisions", &s.using_collisions);
            // The picker takes the address of the first component and writes the four floats that
            // follow one another in the vector.
            if (ImGui::CollapsingHeader("Birth Color"))
                ImGui::ColorPicker4("Birth Color", &s.BeginColors.r);
            if (ImGui::CollapsingHeader("Death Color"))
                ImGui::ColorPicker4("Death Color", &s.EndColors.r);
            ImGui::DragFloat("Life Time", &s.LifeTime, 0.1f, 0.0f, 1000.0f, "%.3f");
            // Equal lower and upper bounds tell ImGui that the drag has no limits.
            ImGui::DragFloat2("InitialOffset", &s.InitialOffset.x, 0.01f, 0.0f, 0.0f, "%.3f");
            ImGui::DragFloat2("Velocity_xy", &s.Velocity.x, 1.0f, 0.0f, 0.0f, "%.3f");
            ImGui::DragFloat2("Velocity Variation_xy", &s.VelocityVariation.x, 1.0f, 0.0f, 0.0f, "%.3f");
            ImGui::DragFloat("Rotation Speed", &s.RotationSpeed, 0.1f, 0.0f, 10000.0f, "%.3f");
            ImGui::DragFloat("Gravity acceleration", &s.gravity_acceleration, 0.1f, 0.0f, 10000.0f, "%.3f");
            ImGui::DragFloat2("Birth Size", &s.SizeBegin.x, 0.1f, 0.0f, 0.0f, "%.3f");
            ImGui::DragFloat2("Death Size", &s.SizeEnd.x, 0.1f, 0.0f, 0.0f, "%.3f");
            ImGui::DragFloat2("Size Variation", &s.SizeVariation.x, 0.1f, 0.0f, 0.0f, "%.3f");
            ImGui::Checkbox("Looping", &Looping);
            ImGui::Checkbox("Fill", &s.FillCircle);
            ImGui::EndTabItem();
        }
        if (ImGui::BeginTabItem("Texture"))
        {
            if (ImGui::CollapsingHeader("Add Textures") && ImGui::Button("Add Texture"))
                AddTextureFromDialog();
            EditTexture();
            if (ImGui::CollapsingHeader("Save/Load"))
            {
                ImGui::InputText("Load", shared.loadName, sizeof(shared.loadName));
                ImGui::SameLine();
                // Both buttons are labelled Apply, and ImGui tells widgets apart by label; the
                // pushed id keeps the two from being taken for one.
                ImGui::PushID("Load");
                std::string path;
                if (ImGui::Button("Apply") && ParticleFilePath(shared.loadName, path))
                    LoadParticleSystem(this, path);
                ImGui::PopID();
                ImGui::InputText("Save", shared.saveName, sizeof(shared.saveName));
                ImGui::SameLine();
                ImGui::PushID("Save");
                if (ImGui::Button("Apply") && ParticleFilePath(shared.saveName, path))
                    SaveToFile(path);
                ImGui::PopID();
            }
            ImGui::EndTabItem();
        }
        if (ImGui::BeginTabItem("EmitterShapes"))
        {
            EditShape();
            ImGui::EndTabItem();
        }
        ImGui::EndTabBar();
    }
    // Called whether or not Begin returned true, while EndTabBar above belongs only to a tab bar
    // that was opened.
    ImGui::End();
    return false;
}

void ParticleEmitter::AddTextureFromDialog()
{
    FileDialog dialog;
    std::string path;
    // The tests run from left to right: a cancelled dialog or an empty choice ends it before front
    // is called. Only the first chosen file counts.
    if (!dialog.Open("Open Texture") || dialog.mChosenPaths.empty() || !TexturePathInData(dialog.mChosenPaths.front(), path))
        return;
    // Only images: the combo lists them for any emitter; the emitter's own texture stays.
    if (GetResourceType(path) == kTextureResource)
        ResourceManager::Instance()->Load(path);
    else
        Console::Instance()->Print("Texture %s is not a png or jpg image: not added\n", path.c_str());
}

void ParticleEmitter::EditTexture()
{
    InspectorState& shared = Inspector();
    const auto& textures = ResourceManager::Instance()->Resources(kTextureResource);
    if (shared.texture < 0 && mTexture)
    {
        shared.preview = mTexture->GetPath();
        // If the path is not among the loaded textures, find gives the end and the index equals
        // the number of entries, so no row is marked as selected.
        shared.texture = static_cast<int>(std::distance(textures.begin(), textures.find(shared.preview)));
    }
    if (ImGui::BeginCombo("Texture", shared.preview.c_str()))
    {
        // Counts along with the container's order, the same order in which the starting index was
        // measured above.
        int index = 0;
        for (const auto& [path, resource] : textures)
        {
            const bool selected = index == shared.texture;
            if (ImGui::Selectable(path.c_str(), selected))
            {
                shared.texture = index;
                shared.preview = path;
                SetTexture(path);
            }
            if (selected)
                ImGui::SetItemDefaultFocus();
            auto* texture = dynamic_cast<Resource<Texture>*>(resource);
            if (ImGui::IsItemHovered() && texture && texture->Get())
            {
                const Texture& image = *texture->Get();
                ImGui::BeginTooltip();
                // The preview is drawn at a fifteenth of the image size, so 1500 by 750 shows as
                // 100 by 50. The GL name is widened to pointer size before it becomes ImGui's
                // texture handle.
                ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(image.mGLTexture)),
                             ImVec2(static_cast<float>(image.mWidth) / 15.0f, static_cast<float>(image.mHeight) / 15.0f));
                ImGui::EndTooltip();
            }
            ++index;
        }
        ImGui::EndCombo();
    }
}

void ParticleEmitter::EditShape()
{
    // The row number is stored directly as the shape, so the position of each label must equal the
    // value of its EmitterShape constant.
    static const char* const kShapes[] = {"POINT", "RECT", "CIRCLE", "LINE", "SPLINE", "ELLIPSE"};
    InspectorState& shared = Inspector();
    EmitterSettings& s = mSettings;
    // Opens the node the first time only; after that the user's folding is respected.
    ImGui::SetNextItemOpen(true, ImGuiCond_Once);
    if (ImGui::TreeNode("Emitter Shape:"))
    {
        if (shared.shape < 0)
            shared.shape = s.Shape;
        if (ImGui::ListBox("##Shapes", &shared.shape, kShapes, IM_ARRAYSIZE(kShapes)))
            s.Shape = shared.shape;
        ImGui::TreePop();
    }
    ImGui::Separator();
    ImGui::TextUnformatted("Emitter Specific:");
    ImGui::Separator();
    switch (s.Shape)
    {
    case EmitterShape::RECT:
        ImGui::DragFloat2("Rectangle scale", &s.RectSize.x, 1.0f, 0.0f, 0.0f, "%.3f");
        break;
    case EmitterShape::CIRCLE:
        // The two angles are the a1 and a2 of RandomPointInEllipse, in radians; 6.28 is about a
        // full turn, and a smaller span gives an arc.
        ImGui::DragFloat2("Angles", &s.CircularRot.x, 0.1f, 0.0f, 6.28f, "%.3f");
        ImGui::DragFloat("Angular Radius", &s.Radius, 0.1f, 0.0f, 500.0f, "%.3f");
        break;
    case EmitterShape::LINE:
        ImGui::DragFloat2("start", &s.LineStart.x, 1.0f, 0.0f, 0.0f, "%.3f");
        ImGui::DragFloat2("end", &s.LineEnd.x, 1.0f, 0.0f, 0.0f, "%.3f");
        break;
    case EmitterShape::ELLIPSE:
        ImGui::DragFloat2("Angles", &s.CircularRot.x, 0.1f, 0.0f, 6.28f, "%.3f");
        ImGui::DragFloat2("Scale ellipse", &s.EllipseSize.x, 0.1f, 0.0f, 500.0f, "%.3f");
        break;
    default:
        // Shapes without settings of their own, such as POINT and SPLINE, end up here.
        ImGui::TextUnformatted("NONE");
        break;
    }
}
