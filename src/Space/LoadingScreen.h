#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/mat4x4.hpp>

class InputManager;
class MaskRenderable;
class Mesh;
class GameObject;
class Renderable;
class SkeletonRenderable;
class Space;
class TextRenderable;
class TransformComponent;
class Window;

// The main-thread side of a level switch: the loading-screen frame and the GL work that objects
// built on the loading worker put off. GL calls run only on the GL thread (checked).

// Maps a pixel offset from the window centre to clip space (halves by integer division).
glm::mat4 LoadingProjection(int32_t width, int32_t height);
// W/S then D/A held move the object by 0.5 each, then y by the bob.
void SteerLoadingObject(TransformComponent& transform, const InputManager& input, float bob);
// One loading-screen frame over the whole window: the character through its shader's "CamToProj"
// into the HDR target, then the render manager's bloom and composite.
void DrawLoadingFrame(Renderable* character, const glm::mat4& camToProj);
// Swaps the buffers of the window whose GL context is current.
void SwapLoadingFrame(Window* window);
// The loop every loading screen runs until finished reads true: each pass pumps the input, moves
// the figure on by one fixed step (the animation by the scene's loading step, the steering and
// the bob), lets finish complete the figure, draws and swaps; the bob's phase grows by 0.016 a
// pass. No pacing: the figure moves the same however fast the passes come. frames counts them.
void RunLoadingLoop(SkeletonRenderable* figure, TransformComponent* transform, const std::atomic<bool>& finished,
                    std::atomic<uint32_t>& frames, const std::function<void()>& draw,
                    const std::function<void()>& finish = {});
// The loading figure made again from the loading archetype (the old one destroyed) with its
// components initialised; without the archetype an empty object, so the screen is only cleared.
void MakeLoadingFigure(GameObject*& figure);

// Deletes the framebuffers queued while the switch ran, in order.
void DeleteQueuedFramebuffers(const std::vector<uint32_t>& framebuffers);
// The same for their colour textures.
void DeleteQueuedTextures(const std::vector<uint32_t>& textures);
void DeleteQueuedBuffers(const std::vector<uint32_t>& buffers);
// An RGBA16F render target of the given size with linear filtering and clamped edges; the names go
// into framebuffer and texture. The same set-up a mask renderable makes when GL work is allowed.
void CreateMaskRenderTarget(uint32_t& framebuffer, uint32_t& texture, int32_t width, int32_t height);
// Every mask of the list that has no target gets one at the window's size, in list order.
void CreateMaskTargets(std::vector<MaskRenderable*>& masks);
// True on the GL thread while neither the scene's nor the editor state's GL flag is cleared:
// drawables may make their meshes now.
bool GLWorkAllowedNow();
// Deletes a drawable's own mesh now when GL work is allowed, else queues it for the loading loop
// (objects of the old level die on the worker). mesh becomes null.
void DisposeMesh(Mesh*& mesh);
// Gives a drawable a new own mesh (or none): the old own one is disposed of, and shown (the mesh
// it draws) follows when it showed the old one or a new one comes.
void ReplaceOwnMesh(Mesh*& shown, Mesh*& own, Mesh* fresh);
// Deletes the queued meshes (GL thread) and empties the list.
void DeleteQueuedMeshes(std::vector<Mesh*>& meshes);
// A skeleton's batch mesh: 2048 vertices and 4096 indices, uploaded at that size.
Mesh* MakeSkeletonMesh();
// The meshes the load put off: text meshes, the editor window state's deferred drawables, space
// line meshes. The lists are emptied.
void FinishDeferredMeshes(std::vector<TextRenderable*>& texts, std::vector<Space*>& spaces);
