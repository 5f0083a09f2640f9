/*
 * Defines the loader interface's virtual destructor in a single translation unit.
 */
#include "Platform/Spine/TextureLoader.h"

namespace spine
{
TextureLoader::~TextureLoader() = default;
} // namespace spine
