#pragma once
#include <cstdint>
#include <utility>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "Core/IBase.h"
#include "Core/Singleton.h"

struct SDL_Window;
struct SDL_Renderer;

// The program's one SDL window with its OpenGL core context, and the SDL 2D renderer that only
// the start-up progress bar draws with. Main thread only.
class Window : public IBase, public Singleton<Window>
{
    VORLUNE_TYPE(Window, "IBase")
    friend Singleton<Window>;

public:
    static constexpr const char* kTitle = "Vorlune";
    static constexpr int kPositionX = 100;
    static constexpr int kPositionY = 100;
    // The pause after every full-screen or resolution change.
    static constexpr uint32_t kChangePauseMs = 500;
    static constexpr int kProgressBoxWidth = 500;
    static constexpr int kProgressBoxHeight = 120;

    ~Window() override;

    // Window, renderer and GL context at the stored size. False (with everything made so far
    // released) when a window already exists or an SDL, GL or GLEW step fails.
    bool Create();
    // As Create, storing the size first; a second Create does not even store it.
    bool Create(int32_t width, int32_t height);
    // Desktop full screen, or back to a window of the settings' resolution. Leaves the settings'
    // full-screen flag alone.
    void SetFullscreen(bool on);
    // Leaves full screen (clearing the settings' flag) or sets the windowed size; fractions cut off.
    void ChangeResolution(float width, float height);
    void ChangeResolution(const glm::vec2& resolution) { ChangeResolution(resolution.x, resolution.y); }
    // Reads the window's current size from SDL.
    void RefreshSize();
    // Deletes the GL context, then destroys the window.
    void Destroy();
    void SwapBuffers();

    // Normalised device coordinates to pixels from the window centre: (w/2, h/2, 1, 1) on the diagonal.
    glm::mat4 GetViewportMatrix() const;
    glm::mat4 GetInverseViewportMatrix() const;

    // One frame of the start-up progress bar through the SDL renderer: white window, black
    // 500 by 120 box centred, green bar for loaded of total. The GL context is current again after.
    void DrawProgressBar(int32_t loaded, int32_t total);

    int32_t GetWidth() const { return mWidth; }
    int32_t GetHeight() const { return mHeight; }
    std::pair<int32_t, int32_t> GetSize() const { return {mWidth, mHeight}; }
    SDL_Window* GetSDLWindow() const { return mWindow; }
    SDL_Renderer* GetRenderer() const { return mRenderer; }
    void* GetContext() const { return mContext; }

private:
    Window() = default;
    bool CreateAtStoredSize();
    // Clears the default frame buffer before a size change, so no stale picture is stretched.
    void ClearFrameBuffers();
    void FailCreate(const char* step);
    // Gives back the hold on the video subsystem after a failed start.
    static void ReleaseVideo();

    int32_t mWidth = 1280;
    int32_t mHeight = 720;
    SDL_Renderer* mRenderer = nullptr;
    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr;
    // The window's one hold on SDL's video subsystem, kept for the rest of the process once a
    // window was made (restarting video leaks the GL driver's per-display state). Taken once:
    // SDL counts holds in a byte, which a process that makes many windows would otherwise wrap.
    static inline bool sVideoHeld = false;
};
