/*
 * Runs the loading screen while a level loads, and does the graphics work that had to wait for the
 * GL thread. RunLoadingLoop drives the frames: input, animation, steering, the optional finish
 * step, drawing and swapping, until the finished flag is seen. Meanwhile, drawables pass their old
 * meshes to DisposeMesh, which may queue them on the scene for DeleteQueuedMeshes. The functions
 * that work through a queue return early when CheckGLThread fails, so a list they would empty
 * keeps its entries for a later call.
 */
#include "Space/LoadingScreen.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/Archetype.h"
#include "Engine/InputManager.h"
#include "Engine/MultithreadedLoader.h"
#include "Engine/Resource.h"
#include "Engine/ResourceManager.h"
#include "Engine/TransformComponent.h"
#include "Engine/Window.h"
#include "Editor/Menus.h"
#include "Graphics/GLThread.h"
#include "Graphics/MaskRenderable.h"
#include "Graphics/RenderManager.h"
#include "Graphics/Mesh.h"
#include "Graphics/Renderable.h"
#include "Graphics/SkeletonRenderable.h"
#include "Graphics/TextRenderable.h"
#include "Space/Scene.h"
#include "Space/Space.h"

glm::mat4 LoadingProjection(int32_t width, int32_t height)
{
    // A 1281 x 720 window gives halves of 640 and 360, so the offset (640, 360) maps to (1, 1).
    // Both sizes must be at least 2, since a half of 0 leaves a matrix without an inverse.
    const glm::vec3 halves(static_cast<float>(width / 2), static_cast<float>(height / 2), 1.0f);
    return glm::inverse(glm::scale(glm::mat4(1.0f), halves));
}

void SteerLoadingObject(TransformComponent& transform, const InputManager& input, float bob)
{
    // Each call reads the position back first, so the steps of one pass add up.
    auto move = [&transform](float dx, float dy) {
        glm::vec3 position = transform.GetWorldPosition();
        position.x += dx;
        position.y += dy;
        transform.SetWorldPosition(position);
    };
    // W wins over S when both are held, and D over A. The two pairs are independent, so W with D
    // moves by 0.5 on both axes.
    if (input.IsKeyHeld(SDL_SCANCODE_W))
        move(0.0f, 0.5f);
    else if (input.IsKeyHeld(SDL_SCANCODE_S))
        move(0.0f, -0.5f);
    if (input.IsKeyHeld(SDL_SCANCODE_D))
        move(0.5f, 0.0f);
    else if (input.IsKeyHeld(SDL_SCANCODE_A))
        move(-0.5f, 0.0f);
    move(0.0f, bob);
}

void DrawLoadingFrame(Renderable* character, const glm::mat4& camToProj)
{
    if (!CheckGLThread("DrawLoadingFrame"))
        return;
    RenderManager* renderer = RenderManager::Instance();
    renderer->SyncBoundFramebuffer();
    // The whole window, whatever the last camera of the level left.
    SetViewport(0.0f, 0.0f, 1.0f, 1.0f);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    renderer->BindFramebuffer(0);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // The clear colour belongs to the context, not to a framebuffer, so this target is also
    // cleared to the transparent black set above.
    renderer->BindFramebuffer(renderer->mHdrFramebuffer);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    renderer->mGlowDrawn = false;
    renderer->DepthsCleared();
    glEnable(GL_DEPTH_TEST);
    // Without a character the bloom pass still runs, on the cleared target.
    if (character)
        renderer->Draw(character, camToProj);
    renderer->RenderBloom();
    // Only the depth bit is given from here on, so the colours of the finished picture stay.
    renderer->BindFramebuffer(renderer->mHdrFramebuffer);
    glClear(GL_DEPTH_BUFFER_BIT);
    renderer->BindFramebuffer(0);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void SwapLoadingFrame(Window* /*window*/)
{
    if (!CheckGLThread("SwapLoadingFrame"))
        return;
    // The window comes from SDL's current context and the parameter is not used. With no current
    // window nothing is swapped.
    if (SDL_Window* current = SDL_GL_GetCurrentWindow())
        SDL_GL_SwapWindow(current);
}

void RunLoadingLoop(SkeletonRenderable* figure, TransformComponent* transform, const std::atomic<bool>& finished,
                    std::atomic<uint32_t>& frames, const std::function<void()>& draw,
                    const std::function<void()>& finish)
{
    // A load that has already finished shows no loading frame at all; otherwise at least one full
    // pass runs.
    if (MultithreadedLoader::LoadFinished(finished))
        return;
    InputManager* input = InputManager::Instance();
    Window* window = Window::Instance();
    float phase = 0.0f;
    for (;;)
    {
        // The bob is a step added to y, not a height. It starts at 0, is about 0.016 on the second
        // pass and repeats after about 196 passes (pi / 0.016), in which the figure rises by
        // roughly 31 units and sinks back.
        const float bob = 0.5f * std::sin(2.0f * phase);
        input->Update();
        if (figure)
            figure->UpdateAnimation(Scene::kLoadingStep);
        if (transform)
            SteerLoadingObject(*transform, *input, bob);
        // Called before the drawing, so whatever it completes can appear in the same pass.
        if (finish)
            finish();
        draw();
        SwapLoadingFrame(window);
        input->EndFrame();
        // Relaxed order is enough for a plain count; no other data is published through it.
        frames.fetch_add(1, std::memory_order_relaxed);
        if (MultithreadedLoader::LoadFinished(finished))
            break;
        phase += 0.016f;
    }
}

void MakeLoadingFigure(GameObject*& figure)
{
    DestroyDetachedObject(figure);
    ResourceManager::Instance()->Load(Scene::kLoadingArchetype);
    Resource<Archetype>* archetype = FindResource<Archetype>(Scene::kLoadingArchetype);
    figure = Factory::Instance()->Create<GameObject>();
    if (archetype && archetype->Get() && archetype->Get()->GetPrototype())
        figure->CopyFrom(archetype->Get()->GetPrototype());
    figure->UnsubscribeFromArchetype();
    // A copy of the list, so an Initialize that adds or removes components cannot invalidate the
    // iterators of this loop.
    const std::vector<IComp*> components = figure->GetComponents();
    for (IComp* component : components)
        component->Initialize();
}

namespace
{
// One name at a time, in list order (the switch's order of deletions).
template <typename Delete>
void DeleteQueuedNames(const std::vector<uint32_t>& names, const char* site, Delete remove)
{
    // The list is const and stays filled, so emptying it is up to the caller; a second call with
    // the same names would delete whatever GL has since created under them.
    if (names.empty() || !CheckGLThread(site))
        return;
    for (uint32_t queued : names)
    {
        const GLuint name = queued;
        remove(1, &name);
    }
}
} // namespace

void DeleteQueuedFramebuffers(const std::vector<uint32_t>& framebuffers)
{
    DeleteQueuedNames(framebuffers, "DeleteQueuedFramebuffers", [](GLsizei n, const GLuint* names) {
        // GL falls back to framebuffer 0 when the bound one is deleted, so a remembered binding
        // could be out of date and a freed name can be handed out again.
        RenderManager::Instance()->ForgetBoundFramebuffer();
        glDeleteFramebuffers(n, names);
    });
}

void DeleteQueuedTextures(const std::vector<uint32_t>& textures)
{
    DeleteQueuedNames(textures, "DeleteQueuedTextures", [](GLsizei n, const GLuint* names) { glDeleteTextures(n, names); });
}

void DeleteQueuedBuffers(const std::vector<uint32_t>& buffers)
{
    DeleteQueuedNames(buffers, "DeleteQueuedBuffers", [](GLsizei n, const GLuint* names) { glDeleteBuffers(n, names); });
}

void CreateMaskRenderTarget(uint32_t& framebuffer, uint32_t& texture, int32_t width, int32_t height)
{
    if (!CheckGLThread("CreateMaskRenderTarget"))
        return;
    // glGetError reports one error flag per call, hence the loop. Errors left by earlier work are
    // dropped here so that they are not taken for errors of this set-up.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    RenderManager::Instance()->BindFramebuffer(fbo);
    const GLuint tex = CreateTargetTexture(width, height);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    CheckFramebuffer("of a mask");
    while (glGetError() != GL_NO_ERROR)
    {
    }
    framebuffer = fbo;
    texture = tex;
}

void CreateMaskTargets(std::vector<MaskRenderable*>& masks)
{
    // In list order; the list itself is emptied at the start of the next switch.
    for (MaskRenderable* mask : masks)
        if (mask->mFramebuffer == 0)
            mask->CreateRenderTarget();
}

bool GLWorkAllowedNow()
{
    // On any other thread the test stops at IsGLThread, and the two flags are not read.
    return IsGLThread() && Scene::Instance()->mGLWorkAllowed && Menus::Instance()->mGLWorkAllowed;
}

void DisposeMesh(Mesh*& mesh)
{
    if (!mesh)
        return;
    // Without a context (after shutdown deleted it) nothing would ever empty the queue, and the
    // mesh's buffers are gone with the context.
    if (GLWorkAllowedNow() || !GLContextExists())
        delete mesh;
    else
        Scene::Instance()->mMeshesToDelete.push_back(mesh);
    // Nulled in both cases: once queued, the mesh belongs to the scene's list, and the drawable
    // must not use or delete it.
    mesh = nullptr;
}

void ReplaceOwnMesh(Mesh*& shown, Mesh*& own, Mesh* fresh)
{
    // Compared before DisposeMesh sets own to null. A shown mesh that is not the drawable's own
    // stays in place when fresh is null.
    if (shown == own)
        shown = nullptr;
    DisposeMesh(own);
    own = fresh;
    if (fresh)
        shown = fresh;
}

void DeleteQueuedMeshes(std::vector<Mesh*>& meshes)
{
    if (meshes.empty() || !CheckGLThread("DeleteQueuedMeshes"))
        return;
    for (Mesh* mesh : meshes)
        delete mesh;
    meshes.clear();
}

Mesh* MakeSkeletonMesh()
{
    // The caller owns the mesh. Unlike the functions around it, this one does not check the thread
    // itself.
    auto* mesh = new Mesh();
    mesh->mVertices.resize(SkeletonRenderable::kMeshVertices);
    mesh->mIndices.resize(SkeletonRenderable::kMeshIndices);
    mesh->Upload();
    return mesh;
}

void FinishDeferredMeshes(std::vector<TextRenderable*>& texts, std::vector<Space*>& spaces)
{
    if (!CheckGLThread("FinishDeferredMeshes"))
        return;
    // A copy: the list is emptied only once every text has its mesh.
    const std::vector<TextRenderable*> waiting = texts;
    for (TextRenderable* text : waiting)
        text->CreateMesh();
    // Cleared after the work, as spaces is below, so a later call does not build the same meshes
    // again.
    texts.clear();
    Menus::Instance()->ConsumeDeferredRenderables();
    for (Space* space : spaces)
        space->PrepareLineBatch();
    spaces.clear();
}
