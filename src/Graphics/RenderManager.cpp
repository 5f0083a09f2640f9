#include "Graphics/RenderManager.h"

#include "Engine/Window.h"
#include "Graphics/Mesh.h"
#include "Graphics/Shader.h"

// Stand-ins: the render manager with its registries and passes replaces these.
RenderManager::~RenderManager() = default;

bool RenderManager::Initialize()
{
    return true;
}

void RenderManager::Update() {}

void RenderManager::RenderGame()
{
    Window::Instance()->SwapBuffers();
}

void RenderManager::RenderEditor()
{
    Window::Instance()->SwapBuffers();
}

void RenderManager::Shutdown() {}

void RenderManager::DeleteRenderTargets() {}

int RenderManager::CreateRenderTargets()
{
    return 0;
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
