#pragma once
#include <map>
#include <string>

#include "Core/IBase.h"
#include "Core/Singleton.h"

class Mesh;
class Shader;

// Draws the spaces through their cameras and owns the GL-side registries (shaders, meshes,
// textures). (Stand-in: the names the engine calls; the drawing comes with the render passes.)
class RenderManager : public IBase, public Singleton<RenderManager>
{
    VORLUNE_TYPE(RenderManager, "IBase")
    friend Singleton<RenderManager>;

public:
    ~RenderManager() override;

    // Default shaders, meshes and textures, "line.mesh", depth test, render targets; always true.
    bool Initialize();
    void Update();
    // Draws the game frame and swaps the window's buffers.
    void RenderGame();
    // The same for the editor frame, through the editor camera.
    void RenderEditor();
    // Deletes every shader, mesh and texture it holds.
    void Shutdown();
    void DeleteRenderTargets();
    int CreateRenderTargets();
    // Empties the translucent and partitioned lists (taking a level out of play).
    void ClearLists();

    Mesh* GetMesh(const std::string& meshName) const;
    Shader* GetShader(const std::string& shaderName) const;

    float mExposure = 1.0f;

private:
    RenderManager() = default;
    std::map<std::string, Mesh*> mMeshes;
    std::map<std::string, Shader*> mShaders;
};
