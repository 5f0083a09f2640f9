#pragma once
#include <string>

#include <glm/vec4.hpp>

#include "Engine/TransformData.h"
#include "Graphics/Renderable.h"

struct FontAtlas;
class Texture;

// Text in the baked font, one quad per character in a mesh of its own, drawn with "text.shader".
// The text transform places the text inverted relative to its owner. While GL work is put off
// (a level loading on the worker) the mesh waits for the loading loop; until then nothing draws.
// A clone is a plain Renderable.
class TextRenderable : public Renderable
{
    VORLUNE_TYPE(TextRenderable, "Renderable")

public:
    static constexpr const char* kTextShader = "text.shader";

    TextRenderable();
    ~TextRenderable() override;

    void ToJson(nlohmann::json& j) const override;
    // Short "Text_*" arrays keep the old values; the stored alpha is not read.
    void FromJson(const nlohmann::json& j) override;
    void Initialize() override;
    void Shutdown() override {}
    bool Edit() override;
    void Render() override;

    // Stores the text and, while GL work is allowed, rebuilds and uploads the mesh.
    void SetText(std::string text);
    const std::string& GetText() const { return mText; }
    // The mesh made now (GL thread): built from the stored text and uploaded.
    void CreateMesh();
    // Empties the mesh, builds the stored text into it and uploads it.
    void RebuildMesh();
    // "Model2World": the owner's world matrix times the inverse of the text transform.
    glm::mat4 ModelToWorld(const TransformData& ownerWorld) const;

    FontAtlas* mFontAtlas = nullptr;
    Texture* mFontTexture = nullptr;
    TransformData mTextTransform;
    glm::vec4 mTextColor{1.0f, 0.0f, 0.0f, 1.0f};
    std::string mText;

private:
    Mesh* mOwnMesh = nullptr;
};
