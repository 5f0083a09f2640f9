#include "Engine/Window.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <cstring>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include "Core/EventDispatcher.h"
#include "Core/FullScreenToggled.h"
#include "Core/ResolutionChanged.h"
#include "Engine/Console.h"
#include "Engine/FRC.h"
#include "Engine/Settings.h"
#include "Graphics/GLThread.h"
#include "Graphics/RenderManager.h"

namespace
{
// Debug messages are dropped; registering a callback keeps the driver from printing them.
// (Moves to the render manager together with the rest of the GL set-up.)
void GLAPIENTRY GlDebugMessageCallback(GLenum, GLenum, GLuint, GLenum, GLsizei, const GLchar*, const void*)
{
}
} // namespace

Window::~Window()
{
    Destroy();
}

bool Window::Create()
{
    if (mWindow)
        return false;
    return CreateAtStoredSize();
}

bool Window::Create(int32_t width, int32_t height)
{
    if (mWindow)
        return false;
    mWidth = width;
    mHeight = height;
    return CreateAtStoredSize();
}

void Window::FailCreate(const char* step)
{
    Console::Instance()->Print("Window: %s failed: %s\n", step, SDL_GetError());
    Destroy();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::CreateAtStoredSize()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        Console::Instance()->Print("Window: SDL video failed: %s\n", SDL_GetError());
        return false;
    }
    // Without a display SDL falls back to drivers that show nothing: the game would run unseen.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
    {
        Console::Instance()->Print("Window: no display (SDL's \"%s\" video driver shows nothing)\n", driver);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    mWindow = SDL_CreateWindow(kTitle, kPositionX, kPositionY, mWidth, mHeight, SDL_WINDOW_OPENGL);
    if (!mWindow)
    {
        FailCreate("SDL_CreateWindow");
        return false;
    }
    // Only the progress bar needs it, so the game runs without one.
    mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!mRenderer)
        Console::Instance()->Print("Window: no SDL renderer: %s\n", SDL_GetError());

    // After the renderer, which sets attributes of its own. Mesa needs a version with the core
    // flag, and the editor's GLSL 4.00 back end needs 4.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_SetWindowResizable(mWindow, SDL_FALSE);

    mContext = SDL_GL_CreateContext(mWindow);
    if (!mContext)
    {
        FailCreate("the OpenGL context");
        return false;
    }
    MarkGLThread(); // every GL call from here on must come from this thread

    glewExperimental = GL_TRUE;
    const GLenum glew = glewInit();
    // A context SDL made through EGL (Wayland, forced, or its fallback when GLX fails) has no GLX
    // display: GLEW has loaded the GL entry points by then and only its GLX part failed.
    const bool eglContext = glew == GLEW_ERROR_NO_GLX_DISPLAY && glGetString(GL_VERSION) != nullptr;
    if (glew != GLEW_OK && !eglContext)
    {
        SDL_SetError("%s", reinterpret_cast<const char*>(glewGetErrorString(glew)));
        FailCreate("GLEW");
        return false;
    }
    glGetError(); // glewInit leaves GL_INVALID_ENUM behind on core contexts

    if (glDebugMessageCallback && (GLEW_VERSION_4_3 || GLEW_KHR_debug))
    {
        glEnable(GL_DEBUG_OUTPUT);
        glDebugMessageCallback(GlDebugMessageCallback, nullptr);
    }
    SDL_GL_SetSwapInterval(0);
    RefreshSize();
    return true;
}

void Window::ClearFrameBuffers()
{
    RenderManager::Instance()->ForgetBoundFramebuffer();
    RenderManager::Instance()->BindFramebuffer(0);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // The render manager's scene frame buffer is bound and cleared the same way here.
}

void Window::SetFullscreen(bool on)
{
    if (!mWindow)
        return;
    SDL_SetWindowResizable(mWindow, SDL_TRUE);
    if (on)
        SDL_SetWindowFullscreen(mWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
    else
    {
        ClearFrameBuffers();
        SDL_SetWindowFullscreen(mWindow, 0);
        const glm::vec2 resolution = Settings::Instance()->mCurrentResolution;
        SDL_SetWindowSize(mWindow, static_cast<int>(resolution.x), static_cast<int>(resolution.y));
    }
    RefreshSize();
    FrameClockSleep(kChangePauseMs);
    FullScreenToggled toggled(on);
    EventDispatcher::Instance()->Dispatch(&toggled);
    SDL_SetWindowResizable(mWindow, SDL_FALSE);
}

void Window::ChangeResolution(float width, float height)
{
    if (!mWindow)
        return;
    SDL_SetWindowResizable(mWindow, SDL_TRUE);
    Settings& settings = *Settings::Instance();
    if (settings.mFullscreen)
    {
        SetFullscreen(false);
        settings.mFullscreen = false;
    }
    else
    {
        ClearFrameBuffers();
        SDL_SetWindowSize(mWindow, static_cast<int>(width), static_cast<int>(height));
        RefreshSize();
        FrameClockSleep(kChangePauseMs);
    }
    // The asked-for size, whichever branch ran: leaving full screen restores the stored one.
    ResolutionChanged changed(static_cast<int32_t>(width), static_cast<int32_t>(height));
    EventDispatcher::Instance()->Dispatch(&changed);
    SDL_SetWindowResizable(mWindow, SDL_FALSE);
}

void Window::RefreshSize()
{
    if (mWindow)
        SDL_GetWindowSize(mWindow, &mWidth, &mHeight);
}

void Window::Destroy()
{
    if (mContext)
        SDL_GL_DeleteContext(mContext);
    if (mRenderer)
        SDL_DestroyRenderer(mRenderer);
    if (mWindow)
        SDL_DestroyWindow(mWindow);
    mContext = nullptr;
    mRenderer = nullptr;
    mWindow = nullptr;
}

void Window::SwapBuffers()
{
    if (mWindow)
        SDL_GL_SwapWindow(mWindow);
}

glm::mat4 Window::GetViewportMatrix() const
{
    glm::mat4 m(1.0f);
    m[0][0] = static_cast<float>(mWidth / 2);
    m[1][1] = static_cast<float>(mHeight / 2);
    return m;
}

glm::mat4 Window::GetInverseViewportMatrix() const
{
    return glm::inverse(GetViewportMatrix());
}

void Window::DrawProgressBar(int32_t loaded, int32_t total)
{
    if (!mRenderer || total <= 0)
        return;
    const int x = mWidth / 2 - kProgressBoxWidth / 2;
    const int y = mHeight / 2 - kProgressBoxHeight / 2;
    const float fraction = 1.0f - static_cast<float>(total - loaded) / static_cast<float>(total);
    const int bar = static_cast<int>(fraction * static_cast<float>(kProgressBoxWidth));

    SDL_SetRenderDrawColor(mRenderer, 255, 255, 255, 255);
    SDL_RenderClear(mRenderer);
    const SDL_Rect box{x, y, kProgressBoxWidth, kProgressBoxHeight};
    SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 255);
    SDL_RenderFillRect(mRenderer, &box);
    const SDL_Rect filled{x, y, bar, kProgressBoxHeight};
    SDL_SetRenderDrawColor(mRenderer, 0, 255, 0, 255);
    SDL_RenderFillRect(mRenderer, &filled);
    SDL_RenderPresent(mRenderer);
    // The renderer draws through a GL context of its own.
    if (mContext)
        SDL_GL_MakeCurrent(mWindow, mContext);
}
