#pragma once
#include <cstdint>

// OpenGL may only be called from the thread that holds the context. The window marks that thread
// when it creates the context; every GL call site checks it first.

// Marks the calling thread as the GL thread (call right after the context is made current).
void MarkGLThread();
// Forgets the mark (call when the context is deleted): with no context no thread may call GL, and
// a later context in the same process marks its own thread.
void ClearGLThread();
// True on the marked thread; false everywhere when no thread was marked.
bool IsGLThread();
// True while a thread is marked, that is while a context lives: once it is deleted, the names it
// gave out are gone with it and need no GL call to free.
bool GLContextExists();
// The check every GL call site runs: true on the GL thread. Elsewhere it counts the violation,
// prints one console line naming the site, raises an assertion and answers false, and the caller
// then skips its GL work.
bool CheckGLThread(const char* site);
// Number of failed checks since start (tests prove no GL call ran on a worker).
uint32_t GLThreadViolations();
