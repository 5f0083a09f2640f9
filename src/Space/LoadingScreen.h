#pragma once
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>

class InputManager;
class MaskRenderable;
class Renderable;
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

// Deletes the framebuffers queued while the switch ran, in order.
void DeleteQueuedFramebuffers(const std::vector<uint32_t>& framebuffers);
// The same for their colour textures.
void DeleteQueuedTextures(const std::vector<uint32_t>& textures);
// An RGBA16F render target of the given size with linear filtering and clamped edges; the names go
// into framebuffer and texture. The same set-up a mask renderable makes when GL work is allowed.
void CreateMaskRenderTarget(uint32_t& framebuffer, uint32_t& texture, int32_t width, int32_t height);
// Every mask of the list that has no target gets one at the window's size, in list order.
void CreateMaskTargets(std::vector<MaskRenderable*>& masks);
// The meshes the load put off: text meshes, the editor window state's deferred drawables, space
// line meshes. The lists are emptied.
void FinishDeferredMeshes(std::vector<TextRenderable*>& texts, std::vector<Space*>& spaces);
