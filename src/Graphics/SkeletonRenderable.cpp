/*
 * Animates a Spine skeleton and draws it as batches of textured triangles. The resource supplies
 * the skeleton and animation data; each component makes its own pose and animation state from it
 * and notes in mBuiltFrom which data it used. Updates, animation changes and draws first compare
 * that note with the resource's present data and rebuild when it has been replaced. An update
 * poses the bones, and a draw then turns the slots into vertices in the component's mesh, with a
 * separate GL draw for each run of slots on one atlas page. The mesh needs GL, so a component
 * constructed when GL work is not allowed waits on a list in Menus.
 */
#include "Graphics/SkeletonRenderable.h"

#include <algorithm>
#include <cstdio>

#include <GL/glew.h>
#include <glm/gtc/type_ptr.hpp>
#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Editor/Menus.h"
#include "Editor/WindowLayout.h"
#include "Engine/FRC.h"
#include "Engine/Resource.h"
#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "Engine/TransformData.h"
#include "Graphics/GLThread.h"
#include "Graphics/Mesh.h"
#include "Graphics/RenderManager.h"
#include "Graphics/Shader.h"
#include "Graphics/SpineData.h"
#include "Graphics/Texture.h"
#include "Platform/Spine/Animation.h"
#include "Platform/Spine/AnimationState.h"
#include "Platform/Spine/AnimationStateData.h"
#include "Platform/Spine/AtlasPage.h"
#include "Platform/Spine/AtlasRegion.h"
#include "Platform/Spine/BoneData.h"
#include "Platform/Spine/MeshAttachment.h"
#include "Platform/Spine/RegionAttachment.h"
#include "Platform/Spine/Skeleton.h"
#include "Platform/Spine/SkeletonData.h"
#include "Platform/Spine/Skin.h"
#include "Platform/Spine/Slot.h"
#include "Platform/Spine/TrackEntry.h"
#include "Space/LoadingScreen.h"

static_assert(sizeof(MeshVertex) == 9 * sizeof(float), "the batch writes positions with a stride of nine floats");

namespace
{
// Counted in floats, the unit computeWorldVertices steps by, so each step lands on the position of
// the next MeshVertex. If that struct changes size, this must change with it.
constexpr size_t kStride = 9;

GLint Location(GLint program, const char* uniform)
{
    return Shader::Location(static_cast<GLuint>(program), uniform);
}

GLint CurrentProgram()
{
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    return program;
}

// The engine texture of an attachment's atlas page; null when the page has none (its image failed).
Texture* PageTexture(const spine::AtlasRegion* region)
{
    // The cast is unchecked: a page's renderer object must have been stored as a Texture or be
    // null.
    return region && region->page ? static_cast<Texture*>(region->page->getRendererObject()) : nullptr;
}
} // namespace

SkeletonRenderable::SkeletonRenderable() : Renderable("SkeletonRenderable")
{
    // The base constructor set the shared quad. Null marks a mesh that is not made yet, which
    // Render tests for.
    mMesh = nullptr;
    mShader = RenderManager::Instance()->GetShader(kSpineShader);
    mSpineData = FindResource<SpineData>(kDefaultSpineData);
    if (mSpineData)
        BuildSkeleton();
    mColor.a = 1.0f;
    if (GLWorkAllowedNow())
        CreateMesh();
    else
        Menus::Instance()->mDeferredRenderables.push_back(this);
}

SkeletonRenderable::~SkeletonRenderable()
{
    // The list holds bare pointers, so this one must leave it before the object is gone.
    std::vector<Renderable*>& waiting = Menus::Instance()->mDeferredRenderables;
    waiting.erase(std::remove(waiting.begin(), waiting.end(), this), waiting.end());
    DestroySkeleton();
    ReplaceOwnMesh(mMesh, mOwnMesh, nullptr);
}

void SkeletonRenderable::CreateMesh()
{
    if (CheckGLThread("SkeletonRenderable::CreateMesh"))
        ReplaceOwnMesh(mMesh, mOwnMesh, MakeSkeletonMesh());
}

SpineData* SkeletonRenderable::GetSpineData() const
{
    return mSpineData ? mSpineData->Get() : nullptr;
}

void SkeletonRenderable::CreateSkeleton()
{
    const SpineData* data = GetSpineData();
    // A payload left empty by a failed reload keeps the skeleton there is.
    if (!data || !data->mSkeletonData || !data->mAnimationStateData)
        return;
    // The old pair goes only once the new data is known to be complete, and it must go, or the
    // assignments below would leak it.
    DestroySkeleton();
    mSkeleton = new spine::Skeleton(data->mSkeletonData);
    mAnimationState = new spine::AnimationState(data->mAnimationStateData);
    // The address is what FollowSpineData compares to notice a reload.
    mBuiltFrom = data;
}

// Clearing the pointers makes a second call harmless, which matters because Shutdown and the
// destructor both come here. With mBuiltFrom null, the next FollowSpineData sees a difference and
// can build again.
void SkeletonRenderable::DestroySkeleton()
{
    delete mSkeleton;
    delete mAnimationState;
    mSkeleton = nullptr;
    mAnimationState = nullptr;
    mBuiltFrom = nullptr;
}

void SkeletonRenderable::BuildSkeleton()
{
    CreateSkeleton();
    if (!mSkeleton || !mBuiltFrom)
        return;
    mSkeleton->setToSetupPose();
    mSkeleton->setPosition(0.0f, 0.0f);
    const spine::SkeletonData& data = *mBuiltFrom->mSkeletonData;
    // The first animation loops on track 0 and the first skin is put on. Either list may be empty,
    // and front() on an empty vector is undefined.
    if (!data.getAnimations().empty())
        mAnimationState->setAnimation(0, data.getAnimations().front().get(), true);
    if (!data.getSkins().empty())
        mSkeleton->setSkin(data.getSkins().front().get());
}

// The same data leaves the running animation alone. New data means a rebuild, which starts again
// from the setup pose with the first animation, whatever was playing before. Data without a
// skeleton part keeps the skeleton there is.
void SkeletonRenderable::FollowSpineData(Resource<SpineData>* found)
{
    mSpineData = found;
    const SpineData* data = GetSpineData();
    if (data && data != mBuiltFrom && data->mSkeletonData)
        BuildSkeleton();
}

void SkeletonRenderable::Initialize()
{
    Renderable::Initialize();
    // The resource may not have been held yet when the path was read, so it is looked up once
    // more.
    if (!mSpineData)
        FollowSpineData(FindResource<SpineData>(mSpineDataPath));
    // The base call chose a shader from these flags; skeletons clear them and take their own
    // shader instead.
    mHDR = false;
    mBloom = false;
    RenderManager* renderer = RenderManager::Instance();
    mShader = renderer->GetShader(kSpineShader);
    const std::string path = mSpineData ? mSpineData->GetPath() : std::string();
    if (path == kChargerFile || path == kFlyingFile || path == kPlayerFile || path == kTurretFile)
    {
        // WalksBackward then answers true for these files except kChargerFile, which it tests
        // first. The shader set below lasts only for that one, since Render puts the others back
        // on kSpineShader.
        mReverseOrder = true;
        mShader = renderer->GetShader(kChargerShader);
    }
}

void SkeletonRenderable::Update()
{
    // The pause counts only in the editor; outside it the animation runs regardless.
    if (!Settings::Instance()->mInEditor || !mPaused)
        UpdateAnimation(static_cast<float>(FRC::Instance()->GetDeltaTime()));
}

void SkeletonRenderable::UpdateAnimation(float dt)
{
    // A reload gave the resource new data: the skeleton follows it before its animations do.
    FollowSpineData(mSpineData);
    if (!mSkeleton || !mAnimationState)
        return;
    mSkeleton->update(dt);
    // The time scale reaches only the animation state. With dt 0.016 and a scale of 0.5 the
    // skeleton's clock moves 0.016 and the animation 0.008.
    mAnimationState->update(dt * mTimeScale);
    // The order matters: apply writes the local bone poses, the callback may then adjust them, and
    // updateWorldTransform turns the result into the transforms that drawing reads. An adjustment
    // made after it would not show until the next update.
    mAnimationState->apply(*mSkeleton);
    if (mPostAnimation)
        mPostAnimation(this);
    mSkeleton->updateWorldTransform();
}

void SkeletonRenderable::Shutdown()
{
    // Only the drawing pointer is cleared; mOwnMesh stays for the destructor to pass on. The
    // resource stays set as well, so an update after this would build the skeleton again.
    mMesh = nullptr;
    DestroySkeleton();
    Menus::Instance()->RemoveDeferredRenderable(this);
}

spine::Animation* SkeletonRenderable::FindAnimation(const char* animationName) const
{
    // Looked up in the data the skeleton was made from, so what is found can pose it.
    if (!mSpineData || !mBuiltFrom || !mBuiltFrom->mSkeletonData)
        return nullptr;
    // Building a string from a null pointer is undefined, so a null name becomes an empty one.
    return mBuiltFrom->mSkeletonData->findAnimation(animationName ? animationName : "");
}

void SkeletonRenderable::SetAnimation(const char* animationName, bool loop)
{
    // Following the data comes first, because a rebuild afterwards would go back to the first
    // animation and undo this choice. A name that is not found leaves the current animation
    // running.
    FollowSpineData(mSpineData);
    spine::Animation* animation = mAnimationState ? FindAnimation(animationName) : nullptr;
    if (animation)
        mAnimationState->setAnimation(0, animation, loop);
}

void SkeletonRenderable::SetMix(const char* from, const char* to, float seconds)
{
    // The mix time is stored in the animation data, not in this component, so it also applies to
    // other skeletons built from the same data.
    if (mSpineData && mBuiltFrom && mBuiltFrom->mAnimationStateData)
        mBuiltFrom->mAnimationStateData->setMix(from ? from : "", to ? to : "", seconds);
}

spine::Animation* SkeletonRenderable::GetCurrentAnimation() const
{
    // Track 0 is the one that BuildSkeleton, SetAnimation and the inspector play on.
    const spine::TrackEntry* entry = mAnimationState && mSpineData ? mAnimationState->getCurrent(0) : nullptr;
    return entry ? entry->getAnimation() : nullptr;
}

std::string SkeletonRenderable::GetCurrentAnimationName() const
{
    const spine::Animation* animation = GetCurrentAnimation();
    return animation ? animation->getName() : std::string();
}

float SkeletonRenderable::GetAnimationTimeLeft() const
{
    if (!mAnimationState || mAnimationState->getTracks().empty())
        return -1.0f;
    const spine::TrackEntry* entry = mAnimationState->getTracks().front().get();
    // The length of the entry's animation range, whatever the playback position: a range from 0.5
    // to 2.0 gives 1.5 throughout. Without an entry on the first track the answer is -1.
    return entry ? entry->getAnimationEnd() - entry->getAnimationStart() : -1.0f;
}

// Replaces the base version without calling it. The copy gets a skeleton of its own, so the two
// are posed independently, and it starts at the first animation, not at the point the other has
// reached.
void SkeletonRenderable::CopyFrom(const SkeletonRenderable& other)
{
    enabled = other.enabled;
    mShader = other.mShader;
    mVisible = other.mVisible;
    const std::string texturePath = other.GetTexturePath();
    mTexture = texturePath.empty() ? nullptr : FindResource<Texture>(texturePath);
    mColor = other.mColor;
    mFlipX = other.mFlipX;
    mFlipY = other.mFlipY;
    mSpineDataPath = other.mSpineDataPath;
    // When the other has a path but no resource, the lookup is tried again in case it is held by
    // now.
    mSpineData = other.mSpineData ? other.mSpineData : FindResource<SpineData>(mSpineDataPath);
    if (mSpineData)
        BuildSkeleton();
}

IComp* SkeletonRenderable::CloneComponent() const
{
    auto* copy = Factory::Instance()->Create<SkeletonRenderable>();
    copy->CopyFrom(*this);
    return copy;
}

void SkeletonRenderable::ToJson(nlohmann::json& j) const
{
    // Goes straight to IBase, so the keys Renderable writes are not in the output; FromJson skips
    // them in the same way.
    IBase::ToJson(j);
    // Without the resource the stored path keeps the file loadable.
    j["mSpineData"] = mSpineData ? mSpineData->GetPath() : mSpineDataPath;
}

void SkeletonRenderable::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
    auto it = j.find("mSpineData");
    if (it == j.end())
        return;
    // The path is kept even if the lookup below fails, so that Initialize can try again and ToJson
    // can write it back. Meanwhile the skeleton built earlier stays, but Render does not draw it
    // without a resource.
    mSpineDataPath = it->get<std::string>();
    mSpineData = FindResource<SpineData>(mSpineDataPath);
    if (mSpineData)
        BuildSkeleton();
}

bool SkeletonRenderable::WalksBackward() const
{
    const std::string path = mSpineData ? mSpineData->GetPath() : std::string();
    // Must stay ahead of the mReverseOrder test, since Initialize sets that flag for this file
    // too. kPlayerFile, by contrast, gives false before Initialize and true after it. A path that
    // is none of the named ones gives true either way.
    if (path == kChargerFile)
        return false;
    if (mReverseOrder)
        return true;
    return !(path == kGasFile || path == kPlayerFile || path == kFlyingFile || path == kTurretFile);
}

// Writes to the program in use at the time of the call, so the caller binds it first. Without a
// transform nothing is set.
void SkeletonRenderable::SetUniforms() const
{
    const TransformComponent* transform = mOwner ? mOwner->GetComponent<TransformComponent>() : nullptr;
    if (!transform)
        return;
    const GLint program = CurrentProgram();
    const glm::mat4 model =
        TransformData(transform->GetWorldPosition(), transform->GetWorldScale(), transform->GetWorldAngle()).GetMatrix();
    // A scale of -1 in x mirrors the skeleton left to right. It travels as a matrix of its own, so
    // the owner's transform is not altered.
    const glm::mat4 flip = TransformData(glm::vec3(0.0f), glm::vec3(mFlipX ? -1.0f : 1.0f, 1.0f, 1.0f), 0.0f).GetMatrix();
    if (const GLint at = Location(program, "Model2World"); at >= 0)
        glUniformMatrix4fv(at, 1, GL_FALSE, glm::value_ptr(model));
    if (const GLint at = Location(program, "FlipMatrix"); at >= 0)
        glUniformMatrix4fv(at, 1, GL_FALSE, glm::value_ptr(flip));
    // DrawSkeleton binds atlas pages to the active unit, and the sampler below reads unit 0, so
    // the two have to agree.
    glActiveTexture(GL_TEXTURE0);
    if (const GLint at = Location(program, "ModulColor"); at >= 0)
        glUniform4f(at, mColor.r, mColor.g, mColor.b, mColor.a);
    if (const GLint at = Location(program, "texture1"); at >= 0)
        glUniform1i(at, 0);
}

void SkeletonRenderable::Render()
{
    FollowSpineData(mSpineData);
    if (!mSkeleton || !mSpineData || !CheckGLThread("SkeletonRenderable::Render"))
        return;
    RenderManager* renderer = RenderManager::Instance();
    // Chosen again on every draw, which overrides a shader set from outside. kChargerFile is left
    // with the shader it has.
    if (mSpineData->GetPath() != kChargerFile)
        mShader = renderer->GetShader(kSpineShader);
    if (!mShader)
        return;
    // The pass set "CamToProj" on the program it bound; a switch to another one takes it along.
    const GLint bound = CurrentProgram();
    const GLuint program = mShader->GetProgram();
    glUseProgram(program);
    // Uniform values belong to a program, so after a switch the new one would still hold whatever
    // matrix it was last given. Nothing is copied when the program is the same or none was bound.
    if (bound != 0 && static_cast<GLuint>(bound) != program)
    {
        const GLint from = Location(bound, "CamToProj"), to = Location(static_cast<GLint>(program), "CamToProj");
        if (from >= 0 && to >= 0)
        {
            glm::mat4 camToProj(1.0f);
            glGetUniformfv(static_cast<GLuint>(bound), from, glm::value_ptr(camToProj));
            glUniformMatrix4fv(to, 1, GL_FALSE, glm::value_ptr(camToProj));
        }
    }
    // Happens when CreateMesh has not run yet, or after Shutdown.
    if (!mMesh)
    {
        std::printf("spine render: model is null\n");
        return;
    }
    if (mOwner && mOwner->GetComponent<TransformComponent>())
    {
        renderer->BindFramebuffer(renderer->mHdrFramebuffer);
        SetUniforms();
    }
    DrawSkeleton(WalksBackward());
}

// Keeps the framebuffer and program the caller has bound, where Render chooses both, and walks the
// slots backward for every file. Blending stays on after a draw, and past the thread check the
// depth test is on at the end even if nothing was drawn.
void SkeletonRenderable::RenderToCurrentTarget()
{
    if (!CheckGLThread("SkeletonRenderable::RenderToCurrentTarget"))
        return;
    FollowSpineData(mSpineData);
    if (mSkeleton && mSpineData && mMesh)
    {
        SetUniforms();
        glEnable(GL_BLEND);
        DrawSkeleton(true);
    }
    else if (mSkeleton && mSpineData)
        std::printf("spine render: model is null\n");
    glEnable(GL_DEPTH_TEST);
}

// Draws with the texture bound at this moment, so it must run before the next page is bound. Both
// counts are the caller's own variables; setting them to 0 makes the next batch overwrite the
// buffers from the start.
void SkeletonRenderable::FlushBatch(size_t& vertexCount, size_t& indexCount)
{
    // Only the part this batch wrote: the rest of the buffers holds nothing that is drawn.
    mMesh->UpdateBuffers(mMesh->mVertices.data(), vertexCount, mMesh->mIndices.data(), indexCount);
    mMesh->Draw(static_cast<int32_t>(indexCount));
    vertexCount = 0;
    indexCount = 0;
}

void SkeletonRenderable::DrawSkeleton(bool backward)
{
    std::vector<MeshVertex>& vertices = mMesh->mVertices;
    std::vector<uint32_t>& indices = mMesh->mIndices;
    // The vectors' sizes are the capacity of a batch. Vertices and indices are written by position
    // and the vectors never grow, so each attachment is checked against these limits before it
    // writes.
    const size_t vertexRoom = vertices.size(), indexRoom = indices.size();
    size_t n = 0, k = 0;
    const Texture* current = nullptr;
    const std::vector<spine::Slot*>& order = mSkeleton->getDrawOrder();
    const size_t count = order.size();
    for (size_t step = 0; step < count; ++step)
    {
        // With five slots, backward visits 4, 3, 2, 1, 0. The order decides which slot covers
        // which where they overlap.
        spine::Slot* slot = order[backward ? count - 1 - step : step];
        if (!slot || !slot->getAttachment())
            continue;
        spine::Attachment* attachment = slot->getAttachment();
        const std::string kind = attachment->getTypeName();
        // The type name decides which static_cast is valid below; attachments of other kinds are
        // not drawn.
        const bool region = kind == "RegionAttachment", mesh = kind == "MeshAttachment";
        if (!region && !mesh)
            continue;
        const spine::AtlasRegion* atlasRegion = region ? static_cast<spine::RegionAttachment*>(attachment)->getRendererObject()
                                                       : static_cast<spine::MeshAttachment*>(attachment)->getRendererObject();
        const Texture* texture = PageTexture(atlasRegion);
        // A page whose image failed to load has nothing to draw with.
        if (!texture)
            continue;
        // The waiting triangles belong to the previous page and would otherwise be drawn with the
        // new image. Slots on pages A, A, B, A take three draws: one on reaching B, one on
        // returning to A, and one after the loop.
        if (current && current != texture)
            FlushBatch(n, k);
        current = texture;
        if (texture->GetId() != 0)
            glBindTexture(GL_TEXTURE_2D, texture->GetId());
        const spine::Color& c = slot->getColor();
        const glm::vec4 colour(c.r, c.g, c.b, c.a);

        if (region)
        {
            auto* quad = static_cast<spine::RegionAttachment*>(attachment);
            // Said whenever the quad does not fit: with four vertices a quad never overshoots 2048.
            if (n + 4 >= vertexRoom)
                std::printf("not enough vertex data\n");
            // A quad that does not fit is left out, and later slots are still tried. Reaching the
            // limit exactly counts as not fitting: with room for 8 and 4 already written, 4 + 4 >=
            // 8 refuses it.
            if (n + 4 >= vertexRoom || k + 6 >= indexRoom)
                continue;
            // Fills in x and y of four vertices in place, starting at vertex n; the loop below
            // adds texture coordinates and colour.
            quad->computeWorldVertices(slot->getBone(), &vertices[n].mPosition.x, 0, kStride);
            const float* uvs = quad->getUVs();
            for (size_t i = 0; i < 4; ++i)
            {
                // The flip turns v over for the way the images are stored: 0.25 becomes 0.75.
                vertices[n + i].mUv = {uvs[2 * i], 1.0f - uvs[2 * i + 1]};
                vertices[n + i].mColor = colour;
            }
            const uint32_t base = static_cast<uint32_t>(n);
            // Two triangles sharing the diagonal from the first corner to the third: a base of 8
            // gives 8, 9, 10 and 8, 10, 11.
            const uint32_t corners[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
            std::copy(corners, corners + 6, indices.begin() + static_cast<ptrdiff_t>(k));
            n += 4;
            k += 6;
            continue;
        }

        auto* shape = static_cast<spine::MeshAttachment*>(attachment);
        // The length counts floats, two per vertex, so 10 means 5 vertices.
        const size_t m = shape->getWorldVerticesLength() / 2;
        const std::vector<unsigned short>& triangles = shape->getTriangles();
        const size_t t = triangles.size();
        if (k + t >= indexRoom)
            std::printf("not enough index data\n");
        if (n + m >= vertexRoom)
            std::printf("not enough vertex data\n");
        if (k + t >= indexRoom || n + m >= vertexRoom)
            continue;
        shape->computeWorldVertices(*slot, 0, 2 * m, &vertices[n].mPosition.x, 0, kStride);
        const std::vector<float>& uvs = shape->getUVs();
        for (size_t i = 0; i < m; ++i)
        {
            // Vertices beyond the end of the uv list get 0, 0 instead of a read past the vector;
            // after the flip their v is 1.
            const float u = 2 * i + 1 < uvs.size() ? uvs[2 * i] : 0.0f, v = 2 * i + 1 < uvs.size() ? uvs[2 * i + 1] : 0.0f;
            vertices[n + i].mUv = {u, 1.0f - v};
            vertices[n + i].mColor = colour;
        }
        // Triangles number the attachment's own vertices from 0, so n moves them to where they sit
        // in the batch: with n at 12, index 3 becomes 15.
        for (size_t j = 0; j < t; ++j)
            indices[k + j] = static_cast<uint32_t>(n + triangles[j]);
        n += m;
        k += t;
    }
    // The last page's triangles are still waiting, as no further change of texture has flushed
    // them.
    FlushBatch(n, k);
}

bool SkeletonRenderable::Edit()
{
    // Drawing the inspector also advances the animation, so the preview moves unless it is paused.
    Update();
    bool edited = Renderable::Edit();
    const spine::SkeletonData* data = mBuiltFrom ? mBuiltFrom->mSkeletonData : nullptr;
    WindowLayout::PlaceNext("Player Animation2");
    // ImGui needs End after Begin whatever it returned, so only the contents depend on this test.
    // Before a skeleton is built the window stays empty.
    if (ImGui::Begin("Player Animation2") && data)
    {
        if (ImGui::CollapsingHeader(("Nodes: " + std::to_string(data->getBones().size())).c_str()))
            for (const auto& bone : data->getBones())
                ImGui::TextUnformatted(bone->name.c_str());
        if (ImGui::CollapsingHeader(("Animations: " + std::to_string(data->getAnimations().size())).c_str()))
            for (const auto& animation : data->getAnimations())
                if (ImGui::Selectable(animation->getName().c_str()) && mAnimationState)
                    mAnimationState->setAnimation(0, animation.get(), true);
        if (ImGui::CollapsingHeader(("Skins: " + std::to_string(data->getSkins().size())).c_str()))
            for (const auto& skin : data->getSkins())
                ImGui::TextUnformatted(skin->getName().c_str());
        // These share their labels with the base inspector's widgets, but ImGui ids include the
        // window, so the two sets do not clash.
        ImGui::Checkbox("FlipX", &mFlipX);
        ImGui::Checkbox("FlipY", &mFlipY);
        ImGui::ColorPicker4("Color Modulation", glm::value_ptr(mColor));
        ImGui::SliderFloat("Alpha", &mColor.a, 0.0f, 1.0f, "%.3f");
    }
    ImGui::End();

    // One preview and one selection serve every skeleton inspector; the first draw sets them.
    static bool first = true;
    static std::string preview;
    static int selected = -1;
    const std::map<std::string, IResource*>& held = ResourceManager::Instance()->Resources(3);
    if (first)
    {
        first = false;
        preview = mSpineDataPath;
        int index = 0;
        for (const auto& entry : held)
        {
            // Positions are counted in the same map order as in the combo below, so the two
            // numbers can be compared. A path that is not held leaves -1, and nothing is
            // highlighted.
            if (entry.first == preview)
                selected = index;
            ++index;
        }
    }
    ImGui::PushID("Spine Texture");
    if (ImGui::BeginCombo("Spine Texture", preview.c_str()))
    {
        int index = 0;
        for (const auto& [path, resource] : held)
        {
            const bool isSelected = index == selected;
            if (ImGui::Selectable(path.c_str(), isSelected))
            {
                selected = index;
                preview = path;
                // mSpineDataPath is left alone, since ToJson prefers the resource's own path while
                // there is one. A failed cast gives null, and the skeleton is then no longer
                // drawn.
                mSpineData = dynamic_cast<Resource<SpineData>*>(resource);
                if (mSpineData)
                    BuildSkeleton();
                edited = true;
            }
            if (isSelected)
                ImGui::SetItemDefaultFocus();
            ++index;
        }
        ImGui::EndCombo();
    }
    ImGui::PopID();
    return edited;
}
