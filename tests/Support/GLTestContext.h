#pragma once
#include <cstdint>
#include <vector>

struct SDL_Window;

// A real hidden SDL window with an OpenGL 4.x core context (Mesa under Xvfb in CI), GLEW loaded.
// Skips nothing: a test that needs GL fails when there is no display.
class GLTestContext
{
public:
    GLTestContext(int width = 256, int height = 256);
    ~GLTestContext();
    GLTestContext(const GLTestContext&) = delete;
    GLTestContext& operator=(const GLTestContext&) = delete;

    bool Ok() const { return mContext != nullptr; }
    SDL_Window* Window() const { return mWindow; }
    // RGBA8 pixels of the bound read framebuffer, bottom row first.
    std::vector<uint8_t> ReadPixels(int x, int y, int w, int h) const;

private:
    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr;
};
