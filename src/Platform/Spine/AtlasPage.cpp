/*
 * Owns the page's renderer object when a dispose callback came with it, calling that on
 * replacement and destruction.
 */
#include "Platform/Spine/AtlasPage.h"

namespace spine
{
AtlasPage::~AtlasPage()
{
    if (mRendererObject && mDispose)
        mDispose(mRendererObject);
}

void AtlasPage::setRendererObject(void* object, DisposeFunction dispose)
{
    // Setting the same object again keeps it alive and only swaps the callback.
    if (mRendererObject && mRendererObject != object && mDispose)
        mDispose(mRendererObject);
    mRendererObject = object;
    mDispose = dispose;
}
} // namespace spine
