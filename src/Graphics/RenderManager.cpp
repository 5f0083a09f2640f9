/*
 * Builds the window's picture once a frame. Initialize fills registries of shaders, meshes and
 * textures by name and makes the render targets; after that RenderGame, or RenderEditor in the
 * editor, walks the spaces in sorted order. For each camera the opaque passes draw at once and
 * queue what is translucent, the bright output is blurred and composited with the scene colour
 * onto the window, and the queue and the debug lines follow. The collected lists, the translucent
 * queue, the remembered framebuffer binding and the pending depth clear are shared by these steps,
 * so their order matters. GL work is meant for the GL thread alone.
 */
#include "Graphics/RenderManager.h"

#include <algorithm>

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include "Core/TypeInfo.h"
#include "Editor/Editor.h"
#include "Engine/Console.h"
#include "Engine/InputManager.h"
#include "Engine/Settings.h"
#include "Engine/Window.h"
#include "Graphics/CameraComponent.h"
#include "Graphics/EditorCamera.h"
#include "Graphics/FontAtlas.h"
#include "Graphics/GLThread.h"
#include "Graphics/MaskRenderable.h"
#include "Graphics/Mesh.h"
#include "Graphics/ParticleClustersOwner.h"
#include "Graphics/ParticleEmitter.h"
#include "Graphics/Shader.h"
#include "Graphics/SkeletonRenderable.h"
#include "Graphics/Texture.h"
#include "Graphics/TextRenderable.h"
#include "Space/LoadingScreen.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
// The name is the key GetShader looks up later, and it is also what IsGlowingShader compares. Rows
// may share a source file; each row still gets its own Shader object.
struct ShaderRow
{
    const char* name;
    const char* vertex;
    const char* fragment;
};

// Registered in this order.
constexpr ShaderRow kShaderTable[] = {
    {"gpu_basic.shader", "./data/shaders/gpu_basic.vtx", "./data/shaders/basic.frag"},
    {"gpu_basic_hdr.shader", "./data/shaders/gpu_basic.vtx", "./data/shaders/gpu_basic_hdr.frag"},
    {"HDR.shader", "./data/shaders/gpu_basic.vtx", "./data/shaders/hdrShader.frag"},
    {"HDRBloom.shader", "./data/shaders/simplest.vtx", "./data/shaders/hdrShaderBlom.frag"},
    {"Blur.shader", "./data/shaders/simplest.vtx", "./data/shaders/Blur.frag"},
    {"basic.shader", "./data/shaders/basic.vtx", "./data/shaders/basic.frag"},
    {"particle.shader", "./data/shaders/InstancedSprite.vtx", "./data/shaders/basic.frag"},
    {"line.shader", "./data/shaders/basic.vtx", "./data/shaders/Line.frag"},
    {"spine.shader", "./data/shaders/spine.vtx", "./data/shaders/spine.frag"},
    {"Load.shader", "./data/shaders/spine.vtx", "./data/shaders/Load.frag"},
    {"charger.shader", "./data/shaders/charger.vtx", "./data/shaders/charger.frag"},
    {"text.shader", "./data/shaders/text.vtx", "./data/shaders/text.frag"},
    {"Mask.shader", "./data/shaders/simplest_mask.vtx", "./data/shaders/mask.frag"},
    {"MaskFiller.shader", "./data/shaders/gpu_basic.vtx", "./data/shaders/mask_filler.frag"},
};

// The registries own their objects. Clearing the map afterwards leaves no dangling pointers
// behind, so a second call, as when Shutdown runs again from the destructor, finds nothing to
// delete.
template <class T>
void DeleteAll(std::map<std::string, T*>& registry)
{
    for (auto& [entryName, object] : registry)
        delete object;
    registry.clear();
}

// Looks up with find, as operator[] would insert a null entry for each unknown name. An unknown
// key gives null, which callers have to check; the object stays owned by the registry.
template <class T>
T* Find(const std::map<std::string, T*>& registry, const std::string& key)
{
    auto it = registry.find(key);
    return it == registry.end() ? nullptr : it->second;
}

// The space's list for T. A level file can rename a component, and the space files components by
// name: whatever else sits in the list is skipped. Copied, so an update may change the list.
template <class T>
std::vector<T*> ComponentsOf(Space& space)
{
    std::vector<T*> found;
    for (IComp* component : space.GetComponentsByType(TypeName<T>()))
        if (auto* typed = dynamic_cast<T*>(component))
            found.push_back(typed);
    return found;
}

// Takes the list by reference: a temporary from ComponentsOf lives until the call ends, and the
// collected lists are walked without another copy.
template <class T>
void UpdateEach(const std::vector<T*>& components)
{
    for (T* component : components)
        component->Update();
}

// The id is passed by reference and zeroed, so a repeated call does nothing and a stale number
// can't hit a newer object that was given the same id.
void DeleteFramebuffer(uint32_t& framebuffer)
{
    if (framebuffer)
        glDeleteFramebuffers(1, &framebuffer);
    framebuffer = 0;
}

void DeleteTexture(uint32_t& texture)
{
    if (texture)
        glDeleteTextures(1, &texture);
    texture = 0;
}

// Gathers the masks of all spaces, enabled or not, because each holds a framebuffer and texture
// sized to the window. Creating and deleting the targets both go through this list, so they cover
// the same masks.
std::vector<MaskRenderable*> MasksOfScene()
{
    std::vector<MaskRenderable*> masks;
    for (Space* space : Scene::Instance()->GetSpaces())
        for (MaskRenderable* mask : ComponentsOf<MaskRenderable>(*space))
            masks.push_back(mask);
    return masks;
}
} // namespace

RenderManager::RenderManager()
{
    name = "RenderManager";
}

// The editor camera and the font atlas sit outside the registries, so Shutdown leaves them and
// they are deleted here. Either may still be null, which delete accepts.
RenderManager::~RenderManager()
{
    Shutdown();
    delete mEditorCamera;
    delete mFontAtlas;
}

// Returns true on both paths: without the GL thread the start goes on, only with no assets and no
// targets.
bool RenderManager::Initialize()
{
    if (!CheckGLThread("RenderManager::Initialize"))
        return true;
    LoadDefaultAssets();
    // The first GetEditorCamera call creates the camera, so from here on it exists with a size
    // taken from the window.
    GetEditorCamera()->MeasureSizeToWindow();

    auto* lines = new Mesh(Mesh::kLines);
    // Every space's batch is written into it in place: sized once here.
    lines->mVertices.resize(kLineMeshSize);
    lines->mIndices.resize(kLineMeshSize);
    lines->Upload();
    // Registering hands the mesh over to the registry, which deletes it in Shutdown.
    RegisterMesh(kLineMesh, lines);

    glEnable(GL_DEPTH_TEST);
    CreateRenderTargets();
    return true;
}

// May run again: the quad, the shaders and the font texture are returned as they are when already
// registered, and only the bake is repeated. The bake has to come before LoadFontTexture, which
// reads the image it writes.
void RenderManager::LoadDefaultAssets()
{
    GetOrCreateQuadMesh();
    for (const ShaderRow& row : kShaderTable)
        AddShader(row.name, row.vertex, row.fragment);
    // Baked at every start: the image is an output, read back as the texture.
    if (!mFontAtlas)
        mFontAtlas = new FontAtlas(); // texts keep pointing at it through a second bake
    BakeFontAtlasToPng(*mFontAtlas);
    LoadFontTexture();
}

// The mesh that the blur passes and the composite draw. It is made on first request, and later
// calls return the same pointer.
Mesh* RenderManager::GetOrCreateQuadMesh()
{
    if (Mesh* quad = GetMesh(kQuadMesh))
        return quad;
    auto* quad = new Mesh(Mesh::kTriangles);
    RegisterMesh(kQuadMesh, quad);
    quad->MakeUnitQuad();
    return quad;
}

Shader* RenderManager::AddShader(const std::string& shaderName, const std::string& vertexPath,
                                 const std::string& fragmentPath)
{
    // A reference to the map slot: operator[] creates it as null for a new name, and the line
    // below fills it in place. The first registration wins, so a later call with the same name and
    // other paths returns the existing shader.
    Shader*& entry = mShaders[shaderName];
    if (!entry)
        entry = new Shader(shaderName, vertexPath, fragmentPath);
    return entry;
}

// Returns the registered font texture or makes it. Only a texture that decoded is registered, so
// after a failure GetFontTexture stays null and the next call tries the file again.
Texture* RenderManager::LoadFontTexture()
{
    if (Texture* font = GetFontTexture())
        return font;
    auto* font = new Texture(kFontFile);
    font->LoadPixels();
    font->CreateGlTexture();
    font->UploadPixels();
    if (!font->GetPixels())
    {
        Console::Instance()->Print("Font texture %s does not decode\n", kFontFile);
        // The GL name is given back explicitly before the object that knows it is deleted.
        font->DeleteGlTexture();
        delete font;
        return nullptr;
    }
    // The picture now lives on the GPU, so the copy in main memory can go.
    font->FreePixels();
    mTextures[kFontTexture] = font;
    return font;
}

Texture* RenderManager::GetFontTexture() const
{
    return Find(mTextures, kFontTexture);
}

// Makes the HDR target, the two blur targets and the masks' targets, all at the window's size. The
// ids are simply overwritten, so on a rebuild DeleteRenderTargets has to run first or the old
// objects leak. Returns one GL error code, 0 for none, and 0 as well off the GL thread.
int RenderManager::CreateRenderTargets()
{
    // The settings rebuild the targets also when no window was made (tests, a failed start).
    if (!IsGLThread())
        return 0;
    const int32_t width = Window::Instance()->GetWidth();
    const int32_t height = Window::Instance()->GetHeight();

    glGenFramebuffers(1, &mHdrFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, mHdrFramebuffer);
    for (GLenum i = 0; i < 2; ++i)
    {
        // Texture 0 takes the scene colour and texture 1 the bright output, which the first blur
        // pass reads.
        mHdrTextures[i] = CreateTargetTexture(width, height);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_2D, mHdrTextures[i], 0);
    }
    // Depth is only tested against here, never sampled, so a renderbuffer is enough and no texture
    // is needed.
    glGenRenderbuffers(1, &mDepthRenderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, mDepthRenderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, mDepthRenderbuffer);
    // A new framebuffer writes only its first colour attachment by default. Without this list the
    // bright output would be dropped and the blur would have no input.
    const GLenum drawBuffers[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    glDrawBuffers(2, drawBuffers);
    // The check looks at whatever framebuffer is bound, so it has to come before the unbind.
    CheckFramebuffer("HDR");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // Two targets, because a pass can't read the texture it is writing: each pass reads one and
    // writes the other.
    glGenFramebuffers(2, mPingPongFramebuffers);
    for (int i = 0; i < 2; ++i)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, mPingPongFramebuffers[i]);
        mPingPongTextures[i] = CreateTargetTexture(width, height);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mPingPongTextures[i], 0);
        CheckFramebuffer(i == 0 ? "blur 0" : "blur 1");
    }

    for (MaskRenderable* mask : MasksOfScene())
        CreateMaskRenderTarget(mask->mFramebuffer, mask->mColorTexture, width, height);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The binds above went straight to GL, past BindFramebuffer, so its record is put right by
    // hand. A wrong record would make it skip a bind that is needed.
    mBoundFramebuffer = 0;
    // New textures: nothing is known of what they hold.
    mBlackBlurValid = false;
    return static_cast<int>(glGetError());
}

// Undoes CreateRenderTargets and leaves the ids at 0, so it may run before any target exists or
// twice in a row.
void RenderManager::DeleteRenderTargets()
{
    if (!IsGLThread())
        return;
    // Deleting the bound framebuffer binds 0 behind our back.
    ForgetBoundFramebuffer();
    mBlackBlurValid = false;
    DeleteFramebuffer(mHdrFramebuffer);
    if (mDepthRenderbuffer)
        glDeleteRenderbuffers(1, &mDepthRenderbuffer);
    mDepthRenderbuffer = 0;
    // The colour textures go too: new ones of the new size are made with the targets.
    for (int i = 0; i < 2; ++i)
    {
        DeleteTexture(mHdrTextures[i]);
        DeleteFramebuffer(mPingPongFramebuffers[i]);
        DeleteTexture(mPingPongTextures[i]);
    }
    for (MaskRenderable* mask : MasksOfScene())
    {
        DeleteFramebuffer(mask->mFramebuffer);
        DeleteTexture(mask->mColorTexture);
    }
}

// Steps the spaces in the scene's own order; sorting matters for drawing only. Left Ctrl has to be
// held while R goes down to reset the editor camera, so keeping R down does not repeat it.
void RenderManager::Update()
{
    const bool inEditor = Settings::Instance()->mInEditor;
    for (Space* space : Scene::Instance()->GetSpaces())
        UpdateSpace(*space, inEditor);
    const InputManager* input = InputManager::Instance();
    if (input->IsKeyHeld(SDL_SCANCODE_LCTRL) && input->IsKeyPressed(SDL_SCANCODE_R))
        GetEditorCamera()->Reset();
}

void RenderManager::UpdateSpace(Space& space, bool inEditor)
{
    // UsesActiveSet negated: with either switch off, the space's full component lists are updated.
    if (!Settings::Instance()->mSpacePartitioning || !space.IsPartitioningEnabled())
    {
        UpdateEach(ComponentsOf<CameraComponent>(space));
        // In the editor just the cameras are updated; the calls below for emitters, clusters and
        // skeletons are left out.
        if (inEditor)
            return;
        UpdateEach(ComponentsOf<ParticleEmitter>(space));
        UpdateEach(ComponentsOf<ParticleClustersOwner>(space));
        UpdateEach(ComponentsOf<SkeletonRenderable>(space));
        return;
    }
    // Replaces the lists of the space updated before, so they are valid for this space only.
    // RenderGame collects again before it draws.
    CollectActive(space);
    UpdateEach(ComponentsOf<CameraComponent>(space));
    if (inEditor)
        return;
    UpdateEach(mCollectedEmitters);
    UpdateEach(mCollectedClusters);
    UpdateEach(mCollectedSkeletons);
}

// Sorts a copy, so the scene keeps its own order. std::sort is not stable: spaces that
// CompareSpaceOrder holds equal may come out in either order.
void RenderManager::SortSpaces()
{
    mSortedSpaces = Scene::Instance()->GetSpaces();
    std::sort(mSortedSpaces.begin(), mSortedSpaces.end(), CompareSpaceOrder);
}

void RenderManager::ClearFrameLists()
{
    mCollectedRenderables.clear();
    mCollectedSkeletons.clear();
    mCollectedEmitters.clear();
    mCollectedClusters.clear();
    mTranslucentQueue.clear();
}

// Keeps the frame's loops from reaching an emitter that is going away. Only the address is
// compared, the object is not read, and an emitter that was not collected changes nothing.
void RenderManager::RemoveParticleEmitter(ParticleEmitter* emitter)
{
    auto it = std::find(mCollectedEmitters.begin(), mCollectedEmitters.end(), emitter);
    if (it != mCollectedEmitters.end())
        mCollectedEmitters.erase(it);
}

// The same for a cluster owner.
void RenderManager::RemoveParticleCluster(ParticleClustersOwner* owner)
{
    auto it = std::find(mCollectedClusters.begin(), mCollectedClusters.end(), owner);
    if (it != mCollectedClusters.end())
        mCollectedClusters.erase(it);
}

// --- the frame ------------------------------------------------------------------------------------

bool RenderManager::UsesActiveSet(const Space& space)
{
    // Both the global setting and the space's own flag must be on. If so, the passes read the
    // collected lists, and CollectActive must have run for this very space.
    return Settings::Instance()->mSpacePartitioning && space.IsPartitioningEnabled();
}

// The component and its object both have to be enabled. A drawable without an owner counts as
// hidden, and the null test stands before the owner is asked.
bool RenderManager::IsShown(const Renderable* drawable)
{
    const GameObject* owner = drawable->GetOwner();
    return drawable->IsVisible() && drawable->IsEnabled() && owner && owner->IsEnabled();
}

void RenderManager::Draw(Renderable* drawable, const glm::mat4& camToProj)
{
    // No program to draw with (a name never registered, or one that did not build): skipped.
    const Shader* shader = drawable->GetShader();
    // RenderTranslucent makes the same test before it calls, because it has to know whether
    // anything was drawn.
    if (!shader || shader->GetProgram() == 0)
        return;
    shader->Use();
    shader->SetMat4("CamToProj", camToProj);
    drawable->Render();
    // The flag only rises here. It falls when RenderGame or RenderEditor clears the bright output,
    // so once something glowed, the name test is skipped for the rest of the frame.
    if (!mGlowDrawn)
        mGlowDrawn = IsGlowingShader(shader->GetName());
}

// Decides whether RenderBloom blurs at all. A program that writes a bright output has to be listed
// under its exact name, or its glow is missing whenever nothing listed was drawn in the same
// frame.
bool RenderManager::IsGlowingShader(const std::string& shaderName)
{
    // The programs whose bright output is not black (the shader files decide).
    static const char* const kGlowing[] = {"gpu_basic_hdr.shader", "Load.shader", "charger.shader"};
    return std::any_of(std::begin(kGlowing), std::end(kGlowing),
                       [&shaderName](const char* glowing) { return shaderName == glowing; });
}

// Opaque drawables are drawn at once, in list order, since the depth test sorts them out.
// Translucent ones wait in the queue, as blending needs them back to front. Hidden ones never get
// that far.
void RenderManager::RenderByRule(Renderable* drawable, const glm::mat4& camToProj)
{
    if (!IsShown(drawable))
        return;
    if (drawable->IsTranslucent())
        mTranslucentQueue.push_back(drawable);
    else
        Draw(drawable, camToProj);
}

// Walks the space's own list for T whether or not the space is partitioned. Texts are drawn this
// way in both cases.
template <class T>
void RenderManager::RenderComponents(const glm::mat4& camToProj, Space& space)
{
    for (T* drawable : ComponentsOf<T>(space))
        RenderByRule(drawable, camToProj);
}

// The lists hold one space at a time. They are emptied first, so whoever draws a partitioned space
// calls this just before, and the next such space overwrites the result.
void RenderManager::CollectActive(Space& space)
{
    mCollectedRenderables.clear();
    mCollectedMasks.clear();
    mCollectedEmitters.clear();
    mCollectedClusters.clear();
    mCollectedSkeletons.clear();
    space.CollectActiveRenderables(mCollectedRenderables);
    space.CollectActiveMaskRenderables(mCollectedMasks);
    space.CollectActiveParticleEmitters(mCollectedEmitters);
    space.CollectActiveParticleClusters(mCollectedClusters);
    space.CollectActiveSkeletons(mCollectedSkeletons);
}

void RenderManager::RenderRenderables(CameraComponent& camera, Space& space)
{
    const glm::mat4 camToProj = camera.GetCamToProj();
    if (!UsesActiveSet(space))
    {
        RenderComponents<Renderable>(camToProj, space);
        return;
    }
    // Holds this space's drawables only if CollectActive ran for it last.
    for (Renderable* drawable : mCollectedRenderables)
        RenderByRule(drawable, camToProj);
}

void RenderManager::RenderMasks(CameraComponent& camera, Space& space)
{
    const glm::mat4 camToProj = camera.GetCamToProj();
    // A new vector in both cases, since one branch names a member and the other yields a
    // temporary.
    const std::vector<MaskRenderable*> masks = UsesActiveSet(space) ? mCollectedMasks : ComponentsOf<MaskRenderable>(space);
    for (MaskRenderable* mask : masks)
    {
        // The mask places its filler and its composite with the camera's matrix.
        if (IsShown(mask))
            mask->mCamToProj = camToProj;
        RenderByRule(mask, camToProj);
    }
}

void RenderManager::RenderSkeletons(CameraComponent& camera, Space& space)
{
    const glm::mat4 camToProj = camera.GetCamToProj();
    // Here RenderByRule decides, so a translucent skeleton waits for the translucent pass.
    if (!UsesActiveSet(space))
    {
        RenderComponents<SkeletonRenderable>(camToProj, space);
        return;
    }
    // The active set's skeletons are drawn in this pass, translucent or not.
    for (SkeletonRenderable* skeleton : mCollectedSkeletons)
        if (IsShown(skeleton))
            Draw(skeleton, camToProj);
}

// Emitters come from two places: components of their own and those held inside cluster owners. For
// the active set both kinds are drawn here directly, in list order and without the queue;
// otherwise the translucent ones are queued.
void RenderManager::RenderParticles(CameraComponent& camera, Space& space)
{
    const glm::mat4 camToProj = camera.GetCamToProj();
    if (!UsesActiveSet(space))
    {
        RenderComponents<ParticleEmitter>(camToProj, space);
        RenderParticleClusters(camToProj, space);
        return;
    }
    for (ParticleEmitter* emitter : mCollectedEmitters)
        if (IsShown(emitter))
            Draw(emitter, camToProj);
    for (ParticleClustersOwner* cluster : mCollectedClusters)
        for (ParticleEmitter* emitter : cluster->GetEmitters())
            if (IsShown(emitter))
                Draw(emitter, camToProj);
}

void RenderManager::RenderParticleClusters(const glm::mat4& camToProj, Space& space)
{
    for (ParticleClustersOwner* cluster : ComponentsOf<ParticleClustersOwner>(space))
        for (ParticleEmitter* emitter : cluster->GetEmitters())
        {
            // A translucent emitter is queued even when hidden; the translucent pass skips it.
            if (emitter->IsTranslucent())
                mTranslucentQueue.push_back(emitter);
            else
                RenderByRule(emitter, camToProj);
        }
}

// Leaves the blurred bright output in ping-pong texture 0, where RenderComposite reads it, and
// ends in that composite. It runs once per camera under that camera's viewport and scissor box, so
// only this part of the targets is touched.
void RenderManager::RenderBloom()
{
    Mesh* quad = GetMesh(kQuadMesh);
    Shader* blur = GetShader("Blur.shader");
    if (!mGlowDrawn)
    {
        // Nothing that glows was drawn since the bright output was cleared: the ten passes would
        // give black, which one clear of the last target gives too, in a fraction of the time.
        // When an earlier clear made the same box black and nothing wrote it since, not even that.
        GLint box[4] = {0, 0, 0, 0};
        // A clear reaches only the scissor box, so the box (x, y, width, height) tells which part
        // is black.
        glGetIntegerv(GL_SCISSOR_BOX, box);
        const bool scissored = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
        // With the test off a clear covers the whole target, which has the window's size, so that
        // is the box to remember.
        if (!scissored)
        {
            const Window* window = Window::Instance();
            box[0] = box[1] = 0;
            box[2] = window->GetWidth();
            box[3] = window->GetHeight();
        }
        // The boxes must be equal; one inside the other does not count. In a 1280 by 720 window
        // two full cameras both give {0, 0, 1280, 720}, so the second skips the clear, while a
        // half-width camera after them clears again.
        if (!mBlackBlurValid || !std::equal(box, box + 4, mBlackBlurBox))
        {
            BindFramebuffer(mPingPongFramebuffers[0]);
            glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            mBlackBlurValid = true;
            std::copy(box, box + 4, mBlackBlurBox);
        }
    }
    else if (quad && blur && blur->GetProgram() != 0)
    {
        blur->Use();
        glActiveTexture(GL_TEXTURE0);
        blur->SetInt("image", 0);
        // The first pass reads the bright output into target 1; then they alternate, so the
        // tenth pass writes target 0.
        int target = 1;
        // The passes below write target 0, so it can no longer be taken for black.
        mBlackBlurValid = false;
        for (int pass = 1; pass <= 10; ++pass)
        {
            BindFramebuffer(mPingPongFramebuffers[target]);
            // Equals the target: 1 on odd passes and 0 on even ones, which gives five passes of
            // each kind.
            blur->SetInt("horizontal", target);
            // Reads the texture the pass before wrote, never the one bound for writing: pass 2
            // reads 1 and writes 0, pass 3 reads 0 and writes 1.
            glBindTexture(GL_TEXTURE_2D, pass == 1 ? mHdrTextures[1] : mPingPongTextures[1 - target]);
            quad->Draw();
            target = 1 - target;
        }
    }
    RenderComposite();
}

// Draws the scene colour plus the blur onto the window, within the current viewport. Without the
// quad or a built program it does nothing and the window keeps what it had.
void RenderManager::RenderComposite()
{
    Mesh* quad = GetMesh(kQuadMesh);
    Shader* composite = GetShader("HDRBloom.shader");
    if (!quad || !composite || composite->GetProgram() == 0)
        return;
    // Has to come before the bind, as a flush that clears leaves framebuffer 0 bound. Depths left
    // over from the space before could also reject the quad.
    FlushDepthClears();
    BindFramebuffer(0);
    composite->Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, mHdrTextures[0]);
    // Unit 1 stays active after this function, so code that binds a texture later has to select
    // its unit first, as RenderBloom does.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, mPingPongTextures[0]);
    // The samplers take unit numbers, not texture ids: 0 and 1 match the two units filled above.
    composite->SetInt("scene", 0);
    composite->SetInt("bloomBlur", 1);
    composite->SetFloat("exposure", mExposure);
    quad->Draw();
}

// Draws what the passes of one camera queued and reports whether anything was drawn, which tells
// the caller if one more composite is needed.
bool RenderManager::RenderTranslucent(const glm::mat4& camToProj)
{
    // Blending mixes with what is already there, so the farthest has to be drawn first.
    Renderable::SortBackToFront(mTranslucentQueue);
    bool drew = false;
    for (Renderable* drawable : mTranslucentQueue)
    {
        const Shader* shader = drawable->GetShader();
        // Tested here although Draw tests the shader too: a skipped drawable must not count as
        // drawn.
        if (!IsShown(drawable) || !shader || shader->GetProgram() == 0)
            continue;
        drawable->mCamToProj = camToProj;
        Draw(drawable, camToProj);
        drew = true;
    }
    // Emptied for each camera, or the next one would draw these again with its own matrix.
    mTranslucentQueue.clear();
    return drew;
}

// Reports whether there were lines, so the count is read before the batch is cleared.
bool RenderManager::DrawSpaceLines(Space& space, const glm::mat4& camToProj)
{
    const bool any = space.GetLineVertexCount() > 0;
    if (any)
    {
        // The composite in RenderBloom may have left the window bound, and the lines belong in the
        // HDR colour.
        BindFramebuffer(mHdrFramebuffer);
        space.DrawDebugLines(camToProj);
    }
    space.ClearDebugLines();
    return any;
}

// Changes the scissor box only; the viewport stays as the last camera set it.
void RenderManager::OpenScissor()
{
    const Window* window = Window::Instance();
    glScissor(0, 0, window->GetWidth(), window->GetHeight());
}

// Only notes that the depths have to be cleared. With three spaces and the middle one disabled,
// the note is made twice before the third space draws, yet FlushDepthClears clears just once.
void RenderManager::ClearDepths()
{
    if (mDepthsDrawn)
        mDepthClearPending = true;
}

// Call it right before drawing: it also marks the depths as used, even when no clear was pending,
// so that the next ClearDepths takes effect. When it does clear, framebuffer 0 is left bound, so
// RenderComposite and the corner view bind their target after it.
void RenderManager::FlushDepthClears()
{
    mDepthsDrawn = true;
    if (!mDepthClearPending)
        return;
    mDepthClearPending = false;
    // The whole window, then the box the drawing that follows set up.
    GLint box[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    OpenScissor();
    BindFramebuffer(mHdrFramebuffer);
    glClear(GL_DEPTH_BUFFER_BIT);
    BindFramebuffer(0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glScissor(box[0], box[1], box[2], box[3]);
}

// Skips binds that would change nothing. This holds only while the record matches GL, so code that
// calls glBindFramebuffer itself has to correct the record or call SyncBoundFramebuffer.
void RenderManager::BindFramebuffer(uint32_t framebuffer)
{
    if (framebuffer == mBoundFramebuffer)
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    mBoundFramebuffer = framebuffer;
}

// Asks GL for the real binding. Both frame functions do this at their start, as other code may
// have bound something since the last frame.
void RenderManager::SyncBoundFramebuffer()
{
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    mBoundFramebuffer = static_cast<uint32_t>(bound);
}

namespace
{
// Ordinary alpha blending: at alpha 0.25 a quarter of the new colour is added to three quarters of
// the old. It is set again between the passes, so each starts from a known state whatever the one
// before left behind.
void BlendOver()
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// With GL_LESS an equal depth fails, so of two opaque drawables at the same depth the one drawn
// first stays visible.
void DepthLess()
{
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
}
} // namespace

// Draws the frame through the level's own cameras. Off the GL thread the drawing is left out, but
// the editor's frame and the buffer swap still run.
void RenderManager::RenderGame()
{
    if (CheckGLThread("RenderManager::RenderGame"))
    {
        // The scissor test stays on between frames: every clear opens the box to the whole window
        // first, or a smaller last camera would leave trails outside its viewport.
        OpenScissor();
        SyncBoundFramebuffer();
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        // The window is cleared just below in the same way: the first clear only matters for
        // another framebuffer left bound.
        if (mBoundFramebuffer != 0)
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        SortSpaces();
        BindFramebuffer(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        BindFramebuffer(mHdrFramebuffer);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Belongs to the clear just above, which made the bright output black. It is not reset
        // between cameras, since the bright output keeps what earlier ones drew.
        mGlowDrawn = false;
        DepthsCleared();
        glEnable(GL_DEPTH_TEST);

        // Whether the last camera drew translucent drawables or debug lines, and where: they reach
        // the window only through one more composite.
        bool drawnAfterLast = false;
        ViewportRect lastViewport;
        for (Space* space : mSortedSpaces)
        {
            if (space->IsEnabled())
            {
                // Each partitioned space draws its own active set.
                if (UsesActiveSet(*space))
                    CollectActive(*space);
                for (CameraComponent* camera : ComponentsOf<CameraComponent>(*space))
                {
                    const glm::mat4 camToProj = camera->GetCamToProj();
                    mCamToProj = camToProj;
                    lastViewport = camera->GetViewport();
                    FlushDepthClears();
                    // Sets the scissor box as well, so the blur, its clear and the composite stay
                    // inside this camera's part of the window.
                    SetViewportFromRect(lastViewport);
                    DepthLess();
                    BlendOver();
                    RenderRenderables(*camera, *space);
                    // The mask pass starts with blending off; it is switched on again for the
                    // skeletons.
                    glDisable(GL_BLEND);
                    RenderMasks(*camera, *space);
                    BlendOver();
                    DepthLess();
                    RenderSkeletons(*camera, *space);
                    BlendOver();
                    RenderParticles(*camera, *space);
                    BlendOver();
                    RenderComponents<TextRenderable>(camToProj, *space);
                    BlendOver();
                    // Comes after the opaque passes and before the translucent one, so what this
                    // camera queued is in neither its blur nor its composite.
                    RenderBloom();
                    BlendOver();
                    // Plain assignment: each camera starts the answer anew, as the extra composite
                    // after the loop is made with the last camera's viewport.
                    drawnAfterLast = RenderTranslucent(camToProj);
                    BlendOver();
                    // |= always calls the function, where || would skip it after a translucent
                    // draw and leave the lines undrawn and the batch full.
                    drawnAfterLast |= DrawSpaceLines(*space, camToProj);
                }
            }
            // Spaces are layers: with the depths cleared in between, a later space covers an
            // earlier one whatever their z values are.
            ClearDepths();
        }
        // A batch no camera drew would only grow stale.
        for (Space* space : mSortedSpaces)
            space->ClearDebugLines();
        if (drawnAfterLast)
        {
            // The composite writes alpha 1 over what it covers: nothing else changes.
            SetViewportFromRect(lastViewport);
            RenderComposite();
        }
        // The editor's windows go to the window. The depth clears still asked for are left to the
        // next frame, whose first clears include them.
        BindFramebuffer(0);
    }
    Editor::Instance()->RenderFrame();
    if (IsGLThread())
        glUseProgram(0);
    Window::Instance()->SwapBuffers();
}

// In the editor's view only the selected object's emitters are drawn, and only while their
// inspector is open. IsShown is not asked, so a hidden emitter appears too. An object of another
// space waits for that space's turn.
void RenderManager::RenderSelectedParticles(Space& space)
{
    GameObject* selected = Editor::Instance()->GetSelectedObject();
    if (!selected || selected->GetSpace() != &space)
        return;
    auto drawOpen = [this](ParticleEmitter* emitter) {
        const Shader* shader = emitter->GetShader();
        if (!emitter->mInspectorOpen || !shader || shader->GetProgram() == 0)
            return;
        shader->Use();
        BindFramebuffer(mHdrFramebuffer);
        emitter->Render();
    };
    // An object may have a cluster owner and an emitter of its own, so both are tried.
    if (auto* cluster = selected->GetComponent<ParticleClustersOwner>())
        for (ParticleEmitter* emitter : cluster->GetEmitters())
            drawOpen(emitter);
    if (auto* emitter = selected->GetComponent<ParticleEmitter>())
        drawOpen(emitter);
}

// Draws the spaces through the editor camera, from their full component lists even when
// partitioned, and then, if switched on, the level cameras' view in a corner.
void RenderManager::RenderEditor()
{
    if (CheckGLThread("RenderManager::RenderEditor"))
    {
        EditorCamera* editorCamera = GetEditorCamera();
        SyncBoundFramebuffer();
        // The depths a game frame left to be cleared: this frame's first clears are scissored to
        // the editor camera's viewport, so they are made here in full.
        if (mDepthClearPending)
        {
            // The flush ends with framebuffer 0 bound, while the grey clear below is meant for the
            // one bound on entry.
            const uint32_t bound = mBoundFramebuffer;
            FlushDepthClears();
            BindFramebuffer(bound);
        }
        SetViewportFromRect(editorCamera->GetViewport());
        glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        SortSpaces();
        BindFramebuffer(0);
        // Back to black before the HDR target is cleared; grey in its bright texture would be
        // blurred into the picture.
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        BindFramebuffer(mHdrFramebuffer);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        mGlowDrawn = false;
        DepthsCleared();
        bool drawnAfterLast = false;

        for (Space* space : mSortedSpaces)
        {
            if (space->IsEnabled())
            {
                FlushDepthClears();
                SetViewportFromRect(editorCamera->GetViewport());
                const glm::mat4 camToProj = editorCamera->GetViewProjection();
                mCamToProj = camToProj;
                DepthLess();
                BlendOver();
                RenderComponents<Renderable>(camToProj, *space);
                RenderComponents<MaskRenderable>(camToProj, *space);
                RenderComponents<SkeletonRenderable>(camToProj, *space);
                BlendOver();
                RenderComponents<TextRenderable>(camToProj, *space);
                RenderSelectedParticles(*space);
                BlendOver();
                RenderBloom();
                BlendOver();
                drawnAfterLast = RenderTranslucent(camToProj);
                BlendOver();
                drawnAfterLast |= DrawSpaceLines(*space, camToProj);
            }
            mCollectedRenderables.clear();
            ClearDepths();
        }
        for (Space* space : mSortedSpaces)
            space->ClearDebugLines();
        if (drawnAfterLast)
        {
            SetViewportFromRect(editorCamera->GetViewport());
            RenderComposite();
        }

        if (Settings::Instance()->mEditorViewport)
        {
            SortSpaces();
            // The lower left fifth of the window each way: 256 by 144 pixels in a 1280 by 720
            // window. The scissor box keeps the clears below off the rest.
            SetViewport(0.0f, 0.0f, 0.2f, 0.2f);
            // The corner shows what the level's cameras see, without bloom: its part of the HDR
            // colour and of the blur result starts empty, and one composite puts it on the window.
            FlushDepthClears();
            BindFramebuffer(mHdrFramebuffer);
            glClear(GL_COLOR_BUFFER_BIT);
            BindFramebuffer(mPingPongFramebuffers[0]);
            glClear(GL_COLOR_BUFFER_BIT);
            // Target 0 was written outside RenderBloom, so the record of its black box is dropped
            // and the next frame without glow clears it again.
            mBlackBlurValid = false;
            BindFramebuffer(0);
            bool previewDrawn = false;
            for (Space* space : mSortedSpaces)
            {
                if (space->IsEnabled())
                {
                    if (UsesActiveSet(*space))
                        CollectActive(*space);
                    for (CameraComponent* camera : ComponentsOf<CameraComponent>(*space))
                    {
                        const glm::mat4 camToProj = camera->GetCamToProj();
                        FlushDepthClears();
                        BlendOver();
                        // The cameras' own viewports are not applied here: all of them draw into
                        // the same corner.
                        RenderRenderables(*camera, *space);
                        RenderMasks(*camera, *space);
                        RenderComponents<SkeletonRenderable>(camToProj, *space);
                        BlendOver();
                        RenderComponents<TextRenderable>(camToProj, *space);
                        BlendOver();
                        // The result is not needed, as one composite after the loop shows
                        // everything drawn into the corner.
                        RenderTranslucent(camToProj);
                        DrawSpaceLines(*space, camToProj);
                        previewDrawn = true;
                    }
                }
                ClearDepths();
                // The corner keeps its scissor box for the next space.
                SetViewport(0.0f, 0.0f, 0.2f, 0.2f);
            }
            // With no camera in any enabled space there is no composite, and the corner keeps the
            // editor's own picture.
            if (previewDrawn)
                RenderComposite();
        }
        BindFramebuffer(0);
    }
    Editor::Instance()->RenderFrame();
    if (IsGLThread())
        glUseProgram(0);
    Window::Instance()->SwapBuffers();
}

// Pointers handed out earlier by GetMesh, GetShader or GetFontTexture dangle after this.
void RenderManager::Shutdown()
{
    DeleteAll(mShaders);
    DeleteAll(mMeshes);
    for (auto& [key, texture] : mTextures)
        texture->DeleteGlTexture();
    DeleteAll(mTextures);
}

Mesh* RenderManager::GetMesh(const std::string& meshName) const
{
    return Find(mMeshes, meshName);
}

Shader* RenderManager::GetShader(const std::string& shaderName) const
{
    return Find(mShaders, shaderName);
}

// Takes ownership of the mesh. Another mesh under the same name is deleted, so pointers to it
// become invalid; registering the same one again keeps it, and null is ignored rather than
// removing the entry.
void RenderManager::RegisterMesh(const std::string& meshName, Mesh* mesh)
{
    if (!mesh)
        return;
    Mesh*& entry = mMeshes[meshName];
    if (entry != mesh)
        delete entry;
    entry = mesh;
}

// Made on first use, so callers never get null. It belongs to this class and lives until the
// destructor.
EditorCamera* RenderManager::GetEditorCamera()
{
    if (!mEditorCamera)
        mEditorCamera = new EditorCamera();
    return mEditorCamera;
}

// Editor camera units per window pixel: a camera 2560 wide in a window 1280 wide gives 2. The max
// avoids dividing by 0 when the window has no width.
float RenderManager::GetEditorZoom()
{
    return GetEditorCamera()->GetSize().x / static_cast<float>(std::max(Window::Instance()->GetWidth(), 1));
}

// Undoes the projection. The result is not divided by w, so it is right only for a projection that
// keeps w at 1, as an orthographic one does.
glm::vec3 RenderManager::NdcToEditorView(const glm::vec3& p)
{
    return glm::vec3(glm::inverse(GetEditorCamera()->GetProjection()) * glm::vec4(p, 1.0f));
}

// Undoes the camera's view matrix, which takes a point from NdcToEditorView on into the world.
glm::vec3 RenderManager::EditorViewToWorld(const glm::vec3& p)
{
    return glm::vec3(glm::inverse(GetEditorCamera()->GetViewMatrix()) * glm::vec4(p, 1.0f));
}

// Expects p measured from the window's centre, as nothing is shifted and y is not flipped: x = 320
// in a window 1280 wide gives 0.5. z passes through unchanged.
glm::vec3 ScreenToNdc(const glm::vec3& p)
{
    // Integer halves, as the window's pixel grid has them; a window 1 wide would give 0.
    const float halfWidth = static_cast<float>(std::max(Window::Instance()->GetWidth() / 2, 1));
    const float halfHeight = static_cast<float>(std::max(Window::Instance()->GetHeight() / 2, 1));
    return {p.x / halfWidth, p.y / halfHeight, p.z};
}

// Takes fractions of the window and sets viewport and scissor box alike, so clears stay inside the
// rectangle too. Left 0.5 and right 1 in a window 1280 wide give x = 640 and a width of 640.
// Fractions of a pixel are cut off, and right and top must not be below left and bottom, as GL
// rejects negative sizes.
void SetViewport(float left, float bottom, float right, float top)
{
    if (!CheckGLThread("SetViewport"))
        return;
    const float width = static_cast<float>(Window::Instance()->GetWidth());
    const float height = static_cast<float>(Window::Instance()->GetHeight());
    const GLint x = static_cast<GLint>(left * width);
    const GLint y = static_cast<GLint>(bottom * height);
    const GLsizei w = static_cast<GLsizei>((right - left) * width);
    const GLsizei h = static_cast<GLsizei>((top - bottom) * height);
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
}

void SetViewportFromRect(const ViewportRect& rect)
{
    SetViewport(rect.left, rect.bottom, rect.right, rect.top);
}

// ImGui::Render has to come first, because it closes the frame and fills the draw data. The result
// goes to whichever framebuffer is bound.
void RenderImGui()
{
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// Makes a texture to render into, and the caller has to delete it. It stays bound on the active
// unit.
uint32_t CreateTargetTexture(int32_t width, int32_t height)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Half floats hold values above 1, which bright colours need before the exposure is applied.
    // With null pixels the contents are undefined until the first clear or draw.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
    // There are no mipmaps, and the default minifying filter would need them, leaving the texture
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Blur samples beyond the border repeat the edge; with wrapping, light would bleed in from the
    // opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// Checks the framebuffer bound at the moment; the name serves the message only.
// CreateRenderTargets ignores the result, so an incomplete target is reported and the start goes
// on.
bool CheckFramebuffer(const char* target)
{
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE)
        return true;
    Console::Instance()->Print("Render target %s is incomplete (status 0x%x)\n", target, static_cast<unsigned>(status));
    return false;
}
