/*
 * Keeps a string, turns it into glyph quads with the font atlas and draws them with the program
 * the caller has made current. The constructor either makes the mesh at once or puts the object in
 * a queue, and the destructor takes it out again. SetText and FromJson change the stored string
 * first and touch the mesh only when GL work is possible, so the string is what CreateMesh later
 * builds from. Render looks its uniforms up in the current program on each call and draws into the
 * HDR framebuffer.
 */
#include "Graphics/TextRenderable.h"

#include <algorithm>

#include <GL/glew.h>
#include <glm/gtc/type_ptr.hpp>
#include <imgui.h>
#include <nlohmann/json.hpp>

#include "Core/GameObject.h"
#include "Editor/Menus.h"
#include "Engine/TransformComponent.h"
#include "Graphics/FontAtlas.h"
#include "Graphics/GLThread.h"
#include "Graphics/Mesh.h"
#include "Graphics/RenderManager.h"
#include "Graphics/Shader.h"
#include "Graphics/Texture.h"
#include "Space/LoadingScreen.h"
#include "Space/Scene.h"

namespace
{
// The first three numbers of key's "inner" array, when it has at least three.
bool ReadTriple(const nlohmann::json& object, const char* inner, glm::vec3& out)
{
    // On false, out keeps its old value. Entries past the third are ignored, and a string among
    // the first three throws before out is written.
    auto it = object.find(inner);
    if (it == object.end() || !it->is_array() || it->size() < 3)
        return false;
    out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    return true;
}

// Drops every occurrence of item and keeps the order of the rest; an item not in the list changes
// nothing.
template <class T>
void Forget(std::vector<T*>& list, const void* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
} // namespace

TextRenderable::TextRenderable() : Renderable("TextRenderable")
{
    // The font atlas, font texture and shader are borrowed from the render manager; the destructor
    // deletes none of them.
    RenderManager* renderer = RenderManager::Instance();
    mMesh = nullptr;
    mFontAtlas = renderer->GetFontAtlas();
    mFontTexture = renderer->GetFontTexture();
    mShader = renderer->GetShader(kTextShader);
    // The menus' queue is used only when the scene's flag is set and the menus' flag is clear.
    // With the scene's flag clear, the object goes to the scene's queue whatever the menus say.
    if (GLWorkAllowedNow())
        CreateMesh();
    else if (!Scene::Instance()->mGLWorkAllowed || Menus::Instance()->mGLWorkAllowed)
        Scene::Instance()->mTextAwaitingMesh.push_back(this);
    else
        Menus::Instance()->mDeferredRenderables.push_back(this); // the editor's Play clears only its flag
}

TextRenderable::~TextRenderable()
{
    // Never left behind in a queue the loading loop walks later.
    Forget(Scene::Instance()->mTextAwaitingMesh, this);
    // Which queue took the object is not recorded, so both are searched.
    Forget(Menus::Instance()->mDeferredRenderables, this);
    ReplaceOwnMesh(mMesh, mOwnMesh, nullptr);
}

void TextRenderable::CreateMesh()
{
    if (!CheckGLThread("TextRenderable::CreateMesh"))
        return;
    // RebuildMesh fills whatever mMesh points at and returns on null, so the new mesh has to be in
    // place first.
    ReplaceOwnMesh(mMesh, mOwnMesh, new Mesh());
    RebuildMesh();
}

void TextRenderable::RebuildMesh()
{
    if (!mMesh)
        return;
    mMesh->Clear();
    // Without an atlas the emptied mesh is still uploaded, so earlier glyphs do not linger.
    if (mFontAtlas)
        BuildTextMesh(mText.c_str(), mFontAtlas, mMesh);
    mMesh->Upload();
}

void TextRenderable::SetText(std::string text)
{
    if (text == mText)
        return;
    mText = std::move(text);
    // Otherwise only the string changes, and the mesh keeps its earlier glyphs until CreateMesh or
    // RebuildMesh runs. Repeating SetText with the same string returns above without a rebuild.
    if (Scene::Instance()->mGLWorkAllowed && IsGLThread())
        RebuildMesh();
}

void TextRenderable::Initialize()
{
    Renderable::Initialize();
    mShader = RenderManager::Instance()->GetShader(kTextShader);
}

// The right-hand matrix acts first. With unit scales and no rotation, a text position of x = 10
// moves a vertex at 0 to -10, and an owner at x = 100 then puts it at 90.
glm::mat4 TextRenderable::ModelToWorld(const TransformData& ownerWorld) const
{
    // The inverse that treats a zero scale as 0 rather than dividing by it.
    return ownerWorld.GetMatrix() * mTextTransform.GetInverseMatrix();
}

void TextRenderable::Render()
{
    const TransformComponent* transform = mOwner ? mOwner->GetComponent<TransformComponent>() : nullptr;
    if (!transform || !mMesh || !CheckGLThread("TextRenderable::Render"))
        return;
    // mShader is not bound here: the uniforms go to the program already in use, and a location of
    // -1 means it lacks that uniform.
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    const TransformData world(transform->GetWorldPosition(), transform->GetWorldScale(), transform->GetWorldAngle());
    const glm::mat4 model = ModelToWorld(world);
    if (const GLint at = Shader::Location(static_cast<GLuint>(program), "Model2World"); at >= 0)
        glUniformMatrix4fv(at, 1, GL_FALSE, glm::value_ptr(model));
    if (const GLint at = Shader::Location(static_cast<GLuint>(program), "textColor"); at >= 0)
        glUniform4f(at, mTextColor.r, mTextColor.g, mTextColor.b, mTextColor.a);
    RenderManager::Instance()->BindFramebuffer(RenderManager::Instance()->mHdrFramebuffer);
    glActiveTexture(GL_TEXTURE0);
    if (mFontTexture && mFontTexture->GetId() != 0)
        glBindTexture(GL_TEXTURE_2D, mFontTexture->GetId());
    // The sampler reads unit 0, the unit the font texture was bound to above.
    if (const GLint at = Shader::Location(static_cast<GLuint>(program), "text"); at >= 0)
        glUniform1i(at, 0);
    mMesh->Draw();
}

void TextRenderable::ToJson(nlohmann::json& j) const
{
    IBase::ToJson(j);
    j["IsVisible"] = mVisible;
    j["Text"] = mText;
    // All four numbers are written because FromJson ignores a colour array shorter than four, even
    // though it keeps the current alpha.
    j["Text_Color"]["Color"] = {static_cast<double>(mTextColor.r), static_cast<double>(mTextColor.g),
                                static_cast<double>(mTextColor.b), static_cast<double>(mTextColor.a)};
    const glm::vec3& s = mTextTransform.mScale;
    const glm::vec3& p = mTextTransform.mPosition;
    j["Text_Transform"]["Scale"] = {static_cast<double>(s.x), static_cast<double>(s.y), static_cast<double>(s.z)};
    j["Text_Transform"]["Translation"] = {static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z)};
}

void TextRenderable::FromJson(const nlohmann::json& j)
{
    IBase::FromJson(j);
    if (auto it = j.find("IsVisible"); it != j.end())
        mVisible = it->get<bool>();
    if (auto it = j.find("Text"); it != j.end())
        SetText(it->get<std::string>());
    if (auto it = j.find("Text_Color"); it != j.end())
    {
        // get_ref throws when the value is not an object.
        const auto& color = it->get_ref<const nlohmann::json::object_t&>();
        auto c = color.find("Color");
        if (c != color.end() && c->second.is_array() && c->second.size() >= 4)
            mTextColor = {c->second[0].get<float>(), c->second[1].get<float>(), c->second[2].get<float>(), mTextColor.a};
    }
    if (auto it = j.find("Text_Transform"); it != j.end())
    {
        // find on a JSON value that is not an object returns the end iterator, so without this
        // check a malformed transform would pass as one with no entries.
        if (!it->is_object())
            throw nlohmann::json::type_error::create(302, "\"Text_Transform\" must be an object", &*it);
        ReadTriple(*it, "Scale", mTextTransform.mScale);
        ReadTriple(*it, "Translation", mTextTransform.mPosition);
    }
}

bool TextRenderable::Edit()
{
    // One buffer serves every text inspector.
    static char buffer[500] = {};
    ImGui::Checkbox("Visible", &mVisible);
    // The buffer is not filled from mText, so Apply replaces the text with whatever was last typed
    // here, at most 499 bytes plus the terminator.
    ImGui::InputTextMultiline("FontText", buffer, sizeof(buffer));
    if (ImGui::Button("Apply"))
        SetText(buffer);
    if (ImGui::CollapsingHeader("Text Color"))
        ImGui::ColorPicker4("Color", glm::value_ptr(mTextColor));
    // Two floats starting at x: this edits x and y and leaves z alone.
    ImGui::DragFloat2("Scale X", &mTextTransform.mScale.x, 1.0f, -500.0f, 500.0f, "%.3f");
    ImGui::DragFloat3("Position", &mTextTransform.mPosition.x, 1.0f, -500.0f, 500.0f, "%.3f");
    return true;
}
