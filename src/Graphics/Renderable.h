#pragma once
#include <string>

#include <glm/vec4.hpp>

#include "Core/IComp.h"

class Mesh;
class Shader;
class Texture;
template <class T>
class Resource;

// Base of the drawable components.
class Renderable : public IComp
{
    VORLUNE_TYPE(Renderable, "IComp")

public:
    Renderable() : IComp("Renderable") {}
    explicit Renderable(const char* defaultName) : IComp(defaultName) {}

    virtual void Render() {}

    // A hidden renderable is not drawn; the pauses show and hide the menus' ones.
    void SetVisible(bool visible) { mVisible = visible; }
    bool IsVisible() const { return mVisible; }

    // --- what a drawable draws with (shared: the resource and render managers own them) -------
    // The texture the resource manager holds under path; null when it holds none. Never loads.
    void SetTexture(std::string path);
    Resource<Texture>* GetTexture() const { return mTexture; }
    Shader* GetShader() const { return mShader; }
    void SetShader(Shader* shader) { mShader = shader; }
    glm::vec4 GetColor() const { return mColor; }
    void SetColor(const glm::vec4& color) { mColor = color; }

    Resource<Texture>* mTexture = nullptr;
    Shader* mShader = nullptr;
    Mesh* mMesh = nullptr;
    glm::vec4 mColor{1.0f, 1.0f, 1.0f, 1.0f};

protected:
    bool mVisible = true;
};
