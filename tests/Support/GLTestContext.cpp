#include "Support/GLTestContext.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <cstdio>
#include <dlfcn.h>

#include "Graphics/GLThread.h"

namespace
{
// Mesa unloads its driver when the last context goes, and the leak checker then cannot name the
// driver's own allocations to suppress them. Keep the driver loaded for the whole run.
void PinGLDriver()
{
    static bool pinned = [] {
        for (const char* so : {"libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(so, RTLD_NOW | RTLD_NODELETE);
        return true;
    }();
    (void)pinned;
}
} // namespace

GLTestContext::GLTestContext(int width, int height)
{
    PinGLDriver();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        std::printf("SDL video: %s\n", SDL_GetError());
        return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    mWindow = SDL_CreateWindow("GLTest", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!mWindow)
    {
        std::printf("SDL window: %s\n", SDL_GetError());
        return;
    }
    mContext = SDL_GL_CreateContext(mWindow);
    if (!mContext)
    {
        std::printf("GL context: %s\n", SDL_GetError());
        return;
    }
    MarkGLThread();
    glewExperimental = GL_TRUE;
    glewInit();
    glGetError(); // glewInit leaves GL_INVALID_ENUM on core contexts
}

GLTestContext::~GLTestContext()
{
    if (mContext)
    {
        SDL_GL_DeleteContext(mContext);
        ClearGLThread();
    }
    if (mWindow)
        SDL_DestroyWindow(mWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::vector<uint8_t> GLTestContext::ReadPixels(int x, int y, int w, int h) const
{
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}
