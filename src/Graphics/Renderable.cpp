#include "Graphics/Renderable.h"

#include "Engine/Resource.h"
#include "Graphics/Texture.h"

void Renderable::SetTexture(std::string path)
{
    mTexture = FindResource<Texture>(path);
}
