#include "Graphics/RenderManager.h"

#include <algorithm>
#include <vector>

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>

#include "Editor/Editor.h"
#include "Engine/Window.h"
#include "Graphics/CameraComponent.h"
#include "Graphics/GLThread.h"
#include "Graphics/Mesh.h"
#include "Graphics/Shader.h"
#include "Space/Scene.h"
#include "Space/Space.h"

namespace
{
constexpr const char* kLineMesh = "line.mesh";
constexpr float kNear = 0.01f;
constexpr float kFar = 1000.0f;

template <class T>
void DeleteAll(std::map<std::string, T*>& registry)
{
    for (auto& [entryName, object] : registry)
        delete object;
    registry.clear();
}
// Takes ownership; an entry of the same name goes first.
template <class T>
void Register(std::map<std::string, T*>& registry, const std::string& entryName, T* object)
{
    if (!object)
        return;
    T*& entry = registry[entryName];
    if (entry != object)
        delete entry;
    entry = object;
}
} // namespace

RenderManager::RenderManager()
{
    name = "RenderManager";
    const Window* window = Window::Instance();
    if (window->GetWidth() > 0 && window->GetHeight() > 0)
        mEditorSizeToWindow = mEditorViewSize / glm::vec2(window->GetWidth(), window->GetHeight());
}

RenderManager::~RenderManager()
{
    Shutdown();
}

bool RenderManager::Initialize()
{
    if (!CheckGLThread("RenderManager::Initialize"))
        return true;
    LoadShader("line");

    auto* lines = new Mesh();
    lines->mTriangles = false;
    lines->mVertices.resize(kLineMeshSize);
    lines->mIndices.resize(kLineMeshSize);
    lines->Upload();
    RegisterMesh(kLineMesh, lines);

    glEnable(GL_DEPTH_TEST);
    CreateRenderTargets();
    return true;
}

void RenderManager::LoadShader(const std::string& baseName)
{
    auto* shader = new Shader();
    if (shader->LoadFromFiles(baseName))
        RegisterShader(baseName + ".shader", shader);
    else
        delete shader;
}

void RenderManager::Update() {}

void RenderManager::DrawSpaces(bool editorView)
{
    if (!CheckGLThread("RenderManager::DrawSpaces"))
        return;
    const Window* window = Window::Instance();
    if (window->GetSDLWindow())
        glViewport(0, 0, window->GetWidth(), window->GetHeight());
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    std::vector<Space*> spaces = Scene::Instance()->GetSpaces();
    std::sort(spaces.begin(), spaces.end(), CompareSpaceOrder);
    for (Space* space : spaces)
    {
        if (!space->IsEnabled())
            continue;
        if (editorView)
        {
            space->DrawDebugLines(GetEditorCamToProj());
            continue;
        }
        for (IComp* component : space->GetComponentsByType("CameraComponent"))
        {
            auto* camera = dynamic_cast<CameraComponent*>(component);
            if (camera && camera->IsEnabled())
                space->DrawDebugLines(camera->GetCamToProj());
        }
    }
    // Emptied after every camera has drawn them, and in the spaces nobody looked at, so no batch
    // carries into the next frame.
    for (Space* space : spaces)
        space->ClearDebugLines();
}

void RenderManager::RenderGame()
{
    DrawSpaces(false);
    Editor::Instance()->RenderFrame();
    Window::Instance()->SwapBuffers();
}

void RenderManager::RenderEditor()
{
    DrawSpaces(true);
    Editor::Instance()->RenderFrame();
    Window::Instance()->SwapBuffers();
}

glm::mat4 RenderManager::GetEditorCamToProj() const
{
    const glm::vec2 half = mEditorViewSize * 0.5f;
    return glm::ortho(-half.x, half.x, -half.y, half.y, kNear, kFar) *
           glm::translate(glm::mat4(1.0f), -mEditorCameraPosition);
}

void RenderManager::Shutdown()
{
    DeleteAll(mShaders);
    DeleteAll(mMeshes);
}

void RenderManager::DeleteRenderTargets() {}

int RenderManager::CreateRenderTargets()
{
    if (!IsGLThread())
        return 0;
    return static_cast<int>(glGetError());
}

void RenderManager::ClearLists() {}

Mesh* RenderManager::GetMesh(const std::string& meshName) const
{
    auto it = mMeshes.find(meshName);
    return it == mMeshes.end() ? nullptr : it->second;
}

Shader* RenderManager::GetShader(const std::string& shaderName) const
{
    auto it = mShaders.find(shaderName);
    return it == mShaders.end() ? nullptr : it->second;
}

void RenderManager::RegisterMesh(const std::string& meshName, Mesh* mesh)
{
    Register(mMeshes, meshName, mesh);
}

void RenderManager::RegisterShader(const std::string& shaderName, Shader* shader)
{
    Register(mShaders, shaderName, shader);
}
