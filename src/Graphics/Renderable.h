#pragma once
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "Core/IComp.h"

class Mesh;
class Shader;
class Texture;
template <class T>
class Resource;

// Draws its owner as one textured, tinted quad; base of every drawable component. Registers with
// no system: the render manager finds the renderables of a space by type every frame, binds the
// shader, sets "CamToProj" and calls Render. Construction and FromJson make no GL call (a level
// may be read on the loader thread).
class Renderable : public IComp
{
    VORLUNE_TYPE(Renderable, "IComp")

public:
    static constexpr const char* kDefaultTexture = "./data/Textures/bakugo.png";
    static constexpr const char* kBasicShader = "gpu_basic.shader";
    static constexpr const char* kBloomShader = "gpu_basic_hdr.shader";
    static constexpr const char* kHdrShader = "HDR.shader";

    Renderable();
    explicit Renderable(const char* defaultName);
    ~Renderable() override;

    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;
    // Picks the shader from the bloom and HDR flags.
    void Initialize() override;
    IComp* CloneComponent() const override;
    bool Edit() override;
    // Appends the texture's path to the resource manager's used resources (once).
    void OnDumpResource(DumpResource* event) override;

    // The pass has bound the shader and set "CamToProj". Without an owner transform nothing is drawn.
    virtual void Render();

    // The shader name the flags choose: bloom first, then HDR, else the basic one.
    static const char* ShaderNameFor(bool bloom, bool hdr);
    // Orders drawables back to front by their owner's world z, stably: those without a transform
    // first, then a NaN z, then ascending z. (IsBehind alone is no ordering once either appears.)
    static void SortBackToFront(std::vector<Renderable*>& drawables);
    // The "Add Texture" rewrite of a chosen file: "./data/Textures/" and what follows the first
    // "Textures" and its separator. False for 7 characters or fewer, or nothing after "Textures".
    static bool TexturePathFromDialog(const std::string& chosen, std::string& path);

    void SetVisible(bool visible) { mVisible = visible; }
    bool IsVisible() const { return mVisible; }
    bool IsBloom() const { return mBloom; }
    bool IsTranslucent() const { return mTranslucent; }
    void SetTranslucent() { mTranslucent = true; }
    glm::vec4 GetColor() const { return mColor; }
    void SetColor(const glm::vec4& color) { mColor = color; }
    bool GetFlipX() const { return mFlipX; }
    void SetFlipX(bool flip) { mFlipX = flip; }
    Shader* GetShader() const { return mShader; }
    void SetShader(Shader* shader) { mShader = shader; }
    Resource<Texture>* GetTexture() const { return mTexture; }
    // The texture the resource manager holds under path; null when it holds none. Never loads.
    void SetTexture(std::string path);
    // Bloom on with the glowing shader; the HDR flag stays as it is.
    void EnableBloom();
    void DisableBloom();
    // Enabled flag, shader, visible, texture, colour, flips, bloom, HDR, translucent, exposure.
    void CopyFrom(const Renderable& other);
    // Both owners have a transform and this one's world z is smaller.
    bool IsBehind(const Renderable& other) const;
    // Path of the texture, "" without one.
    std::string GetTexturePath() const;

    glm::mat4 mCamToProj{0.0f}; // stored by the translucent and mask passes
    bool mHDR = false;
    bool mBloom = false;
    float mExposure = 1.0f;
    bool mVisible = true;
    Resource<Texture>* mTexture = nullptr;
    Shader* mShader = nullptr;
    Mesh* mMesh = nullptr;
    bool mFlipX = false;
    bool mFlipY = false;
    glm::vec4 mColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool mTranslucent = false;

protected:
    // The quad with the owner's world transform into the bound framebuffer target, with the bound
    // program (each uniform only when the program has it). Texture on unit 0 when it has a GL id.
    void DrawQuad(uint32_t framebuffer, uint32_t textureId) const;
};

// GL id of a texture resource; 0 for none.
uint32_t TextureId(const Resource<Texture>* texture);
// Position of the path in the held textures (ordered by path); -1 when not held.
int TextureIndex(const std::string& path);
// What a texture combo shows: one of these serves every inspector of a class (a function-level
// static), set from the first inspected drawable's texture path.
struct TextureChoice
{
    // Preview and selection from the path, on the first call only.
    void SetOnce(const std::string& path);

    bool mSet = false;
    std::string mPreview;
    int mSelected = -1;
};
// The inspectors' texture list: a combo over the held textures by path, with the texture drawn in
// a tooltip. Answers the path picked this frame, or null.
const std::string* TextureCombo(const char* label, TextureChoice& choice);
