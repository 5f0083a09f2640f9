#pragma once
#include <map>
#include <string>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Core/IBase.h"
#include "Core/Singleton.h"

class Mesh;
class Shader;

// Draws the spaces through their cameras and owns the GL-side registries (shaders and meshes by
// name). The render targets, bloom and the drawables come with the render passes; until then a
// frame is each space's debug lines through each of its cameras. GL thread only.
class RenderManager : public IBase, public Singleton<RenderManager>
{
    VORLUNE_TYPE(RenderManager, "IBase")
    friend Singleton<RenderManager>;

public:
    // Vertices and indices of the shared line mesh every space's batch is drawn through.
    static constexpr size_t kLineMeshSize = 48000;

    ~RenderManager() override;

    // "line.shader" from "./data/shaders/line.vtx" and ".frag", "line.mesh", depth test, render
    // targets. Always true: a shader that does not build is left out with a console line.
    bool Initialize();
    void Update();
    // Draws the game frame (spaces in ascending Order, each enabled one through each of its
    // enabled cameras), empties every space's lines and swaps the window's buffers.
    void RenderGame();
    // The same for the editor frame, through the editor camera.
    void RenderEditor();
    // Deletes every shader and mesh it holds.
    void Shutdown();
    void DeleteRenderTargets();
    // Returns the GL error state.
    int CreateRenderTargets();
    // Empties the translucent and partitioned lists (taking a level out of play).
    void ClearLists();

    // Null when nothing is registered under the name; creates nothing.
    Mesh* GetMesh(const std::string& meshName) const;
    Shader* GetShader(const std::string& shaderName) const;
    // Takes ownership; an entry of the same name is deleted first. Null is ignored.
    void RegisterMesh(const std::string& meshName, Mesh* mesh);
    void RegisterShader(const std::string& shaderName, Shader* shader);

    // Orthographic projection of the editor view size times the view from the editor camera.
    glm::mat4 GetEditorCamToProj() const;

    float mExposure = 1.0f;
    // The editor camera: position, view size and that size over the window size at creation.
    glm::vec3 mEditorCameraPosition{0.0f, 0.0f, 20.0f};
    glm::vec2 mEditorViewSize{1280.0f, 720.0f};
    glm::vec2 mEditorSizeToWindow{1.0f, 1.0f};

private:
    RenderManager();
    void LoadShader(const std::string& baseName);
    void DrawSpaces(bool editorView);

    std::map<std::string, Mesh*> mMeshes;
    std::map<std::string, Shader*> mShaders;
};
