#pragma once
#include <vector>

#include "Core/IBase.h"
#include "Core/Singleton.h"

class Renderable;

// The editor's window state. The windows themselves come with the editor's work.
class Menus : public IBase, public Singleton<Menus>
{
    VORLUNE_TYPE(Menus, "IBase")
    friend Singleton<Menus>;

public:
    // Cleared while a level loads on a worker: drawables then put off their GL work.
    bool mGLWorkAllowed = true;
    // Skeleton and text drawables whose mesh waits for the load to finish (not owned).
    std::vector<Renderable*> mDeferredRenderables;
    // Set when the editor's Play has finished loading.
    bool mLoadDone = false;

private:
    Menus() = default;
};
