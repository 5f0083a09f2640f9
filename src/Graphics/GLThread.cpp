/*
 * Remembers which thread holds the GL context and turns GL work away elsewhere. One atomic id
 * carries that state; its default value matches no running thread and means there is no context.
 */
#include "Graphics/GLThread.h"

#include <atomic>
#include <thread>

#include "Engine/Console.h"

namespace
{
// Workers read the id while the main thread may mark it: keep it atomic.
std::atomic<std::thread::id> gGLThread{};
std::atomic<uint32_t> gViolations{0};
} // namespace

void MarkGLThread()
{
    gGLThread.store(std::this_thread::get_id());
}

void ClearGLThread()
{
    gGLThread.store(std::thread::id());
}

bool IsGLThread()
{
    // Loaded once, so both comparisons judge the same mark even if it changes meanwhile.
    const std::thread::id marked = gGLThread.load();
    return marked != std::thread::id() && marked == std::this_thread::get_id();
}

bool GLContextExists()
{
    return gGLThread.load() != std::thread::id();
}

bool CheckGLThread(const char* site)
{
    if (IsGLThread())
        return true;
    gViolations.fetch_add(1);
    Console::Instance()->Print("GL call off the GL thread skipped: %s\n", site);
    VORLUNE_ASSERT(!"GL call off the GL thread");
    return false;
}

uint32_t GLThreadViolations()
{
    return gViolations.load();
}
