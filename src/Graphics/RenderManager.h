#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "Core/IBase.h"
#include "Core/Singleton.h"

class CameraComponent;
class EditorCamera;
struct FontAtlas;
class MaskRenderable;
class Mesh;
class ParticleClustersOwner;
class ParticleEmitter;
class Renderable;
class Shader;
class SkeletonRenderable;
class Space;
class Texture;
struct ViewportRect;

// Owns the GL side of drawing: the named shaders, meshes and the font texture, the editor camera,
// the HDR target (scene colour and bright colour), the two blur targets and the per-frame lists of
// drawables of partitioned spaces. Updates the cameras and the self-updating drawables once per
// frame. GL thread only.
class RenderManager : public IBase, public Singleton<RenderManager>
{
    VORLUNE_TYPE(RenderManager, "IBase")
    friend Singleton<RenderManager>;

public:
    // Vertices and indices of the shared line mesh every space's batch is drawn through.
    static constexpr size_t kLineMeshSize = 48000;
    static constexpr const char* kQuadMesh = "quad.mesh";
    static constexpr const char* kLineMesh = "line.mesh";
    static constexpr const char* kFontTexture = "edo.png";
    static constexpr const char* kFontFile = "data/Fonts/edo.png";

    ~RenderManager() override;

    // Default assets, the editor camera, "line.mesh", depth test, render targets. Always true.
    bool Initialize();
    // "quad.mesh" once, the fourteen programs of the shader table in table order, then the font
    // baked into the atlas, written as "data/Fonts/edo.png" and read back as "edo.png".
    void LoadDefaultAssets();
    Mesh* GetOrCreateQuadMesh();
    // The shader registered under the name (no file is read), else a new one from the two files.
    Shader* AddShader(const std::string& shaderName, const std::string& vertexPath, const std::string& fragmentPath);
    // The registered "edo.png", else the font image read from its file and registered; null (and
    // nothing registered) when it does not decode.
    Texture* LoadFontTexture();
    Texture* GetFontTexture() const;
    // The baked font (empty when the font could not be read); made by LoadDefaultAssets.
    FontAtlas* GetFontAtlas() const { return mFontAtlas; }

    // Both return the pending GL error; an incomplete target gets one console line.
    int CreateRenderTargets();
    // Deletes every target, colour textures included, and every mask's target.
    void DeleteRenderTargets();

    // Cameras of every space; outside the editor also emitters, clusters and skeletons (only
    // those of the active set in a partitioned space). Left Ctrl held and R pressed: editor camera reset.
    void Update();
    // The game frame: every enabled space in draw order through each of its cameras into the HDR
    // target, blurred and composited into the window, translucent drawables and debug lines after
    // each composite; then the editor's windows, and the swap.
    void RenderGame();
    // The editor frame: every enabled space through the editor camera, optionally the level's
    // cameras in the bottom-left corner; then the editor's windows, and the swap.
    void RenderEditor();

    // The passes of one camera. Each takes CamToProj from the camera itself.
    void RenderRenderables(CameraComponent& camera, Space& space);
    void RenderMasks(CameraComponent& camera, Space& space);
    void RenderSkeletons(CameraComponent& camera, Space& space);
    void RenderParticles(CameraComponent& camera, Space& space);
    // The drawing rule over the space's list of T.
    template <class T>
    void RenderComponents(const glm::mat4& camToProj, Space& space);
    void RenderParticleClusters(const glm::mat4& camToProj, Space& space);
    // Ten blur passes of the bright output, then the composite of scene and blur into framebuffer
    // 0 (the bound viewport). Texture unit 1 is left active.
    void RenderBloom();
    // The composite alone, with the blur result there is.
    void RenderComposite();
    // The queue back to front, each shown drawable drawn; then the queue is emptied. True when
    // something was drawn.
    bool RenderTranslucent(const glm::mat4& camToProj);
    // The drawing rule: a shown drawable is drawn now, or queued when it is translucent.
    void RenderByRule(Renderable* drawable, const glm::mat4& camToProj);
    // Draws a drawable that has a usable shader: its program, "CamToProj", Render.
    void Draw(Renderable* drawable, const glm::mat4& camToProj);
    // Visible, enabled, and its owner enabled.
    static bool IsShown(const Renderable* drawable);
    // Whether the program writes a bright output that is not black.
    static bool IsGlowingShader(const std::string& shaderName);
    // The frame's lists of a partitioned space from its active set.
    void CollectActive(Space& space);
    // The scene's spaces into sortedSpaces by ascending Order.
    void SortSpaces();
    // Empties the lists of drawables (taking a level out of play).
    void ClearFrameLists();
    void RemoveParticleEmitter(ParticleEmitter* emitter);
    // Takes the owner out of the frame's cluster list; its emitters stay its own.
    void RemoveParticleCluster(ParticleClustersOwner* owner);
    // Deletes every shader, then every mesh, then every texture held.
    void Shutdown();

    // Binds the framebuffer unless it is the one bound already. Every bind during a frame goes
    // through here: a sprite binds the HDR target for each draw, and a bind is not free.
    void BindFramebuffer(uint32_t framebuffer);
    // Takes the binding from GL again (a frame's start: code outside the frames binds directly).
    void SyncBoundFramebuffer();
    // The next BindFramebuffer binds whatever is bound (after a bound framebuffer was deleted).
    void ForgetBoundFramebuffer() { mBoundFramebuffer = kUnknownFramebuffer; }
    // Both depths were just cleared (a frame's start): nothing is drawn in them.
    void DepthsCleared()
    {
        mDepthsDrawn = false;
        mDepthClearPending = false;
    }

    // Null when nothing is registered under the name; creates nothing.
    Mesh* GetMesh(const std::string& meshName) const;
    Shader* GetShader(const std::string& shaderName) const;
    // Takes ownership; an entry of the same name is deleted first. Null is ignored.
    void RegisterMesh(const std::string& meshName, Mesh* mesh);

    // Made by Initialize, or by the first call when something needs it before.
    EditorCamera* GetEditorCamera();
    // Editor view width over window width.
    float GetEditorZoom();
    // Normalised device coordinates to the editor camera's view space.
    glm::vec3 NdcToEditorView(const glm::vec3& p);
    // Editor view space to the world.
    glm::vec3 EditorViewToWorld(const glm::vec3& p);

    uint32_t mDepthRenderbuffer = 0;
    uint32_t mHdrFramebuffer = 0;
    uint32_t mHdrTextures[2] = {0, 0}; // scene colour, bright colour
    uint32_t mPingPongFramebuffers[2] = {0, 0};
    uint32_t mPingPongTextures[2] = {0, 0};
    float mExposure = 1.0f;
    glm::mat4 mCamToProj{0.0f}; // projection x view of the camera being drawn
    // Something that glows was drawn since the HDR target's colour was last cleared: the blur has
    // work to do. Whoever clears that colour clears this too.
    bool mGlowDrawn = true;

    std::vector<Renderable*> mTranslucentQueue;
    std::vector<Renderable*> mCollectedRenderables;
    std::vector<MaskRenderable*> mCollectedMasks;
    std::vector<SkeletonRenderable*> mCollectedSkeletons;
    std::vector<ParticleEmitter*> mCollectedEmitters;
    std::vector<ParticleClustersOwner*> mCollectedClusters;
    std::vector<Space*> mSortedSpaces;

private:
    static constexpr uint32_t kUnknownFramebuffer = 0xFFFFFFFFu;

    RenderManager();
    void UpdateSpace(Space& space, bool inEditor);
    // Whether the space's passes take the frame's lists (partitioning on and the space partitioned).
    static bool UsesActiveSet(const Space& space);
    // Scissor box over the whole window, for a clear.
    static void OpenScissor();
    // The space's debug lines into the HDR target, then its batch emptied; true when it held any.
    bool DrawSpaceLines(Space& space, const glm::mat4& camToProj);
    // Depth of the HDR target and of the window, after every space. Only marks them for clearing:
    // the clear is made before anything is drawn next (FlushDepthClears), so a space that draws
    // nothing, or the last one of a frame, costs no clears.
    void ClearDepths();
    void FlushDepthClears();
    // The emitters of the editor's selected object whose inspector is open.
    void RenderSelectedParticles(Space& space);

    uint32_t mBoundFramebuffer = kUnknownFramebuffer;
    // Something may have been drawn into either depth since it was last cleared.
    bool mDepthsDrawn = true;
    // The depth clears ClearDepths asked for and nobody made yet.
    bool mDepthClearPending = false;
    // The blur result (ping-pong target 0) is black inside mBlackBlurBox.
    bool mBlackBlurValid = false;
    int32_t mBlackBlurBox[4] = {0, 0, 0, 0};

    EditorCamera* mEditorCamera = nullptr;
    FontAtlas* mFontAtlas = nullptr;
    std::map<std::string, Shader*> mShaders;
    std::map<std::string, Texture*> mTextures;
    std::map<std::string, Mesh*> mMeshes;
};

// Pixels from the window centre (y up) to normalised device coordinates: x and y over the
// integer half width and height (at least 1, so a tiny window keeps the result finite).
glm::vec3 ScreenToNdc(const glm::vec3& p);
// Viewport and scissor box from fractions of the window.
void SetViewport(float left, float bottom, float right, float top);
void SetViewportFromRect(const ViewportRect& rect);
// ImGui's draw data of the frame into the bound framebuffer.
void RenderImGui();
// A new RGBA16F render-target texture of the size: linear filtering, clamped edges. It stays bound.
uint32_t CreateTargetTexture(int32_t width, int32_t height);
// False, with one console line naming the target, when the bound framebuffer is not complete.
bool CheckFramebuffer(const char* target);
