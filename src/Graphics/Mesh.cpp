/*
 * Keeps geometry twice: in vectors that callers edit and in GL buffers that draws read. Edits
 * reach the buffers through Upload, which sets their size, or UpdateBuffers, which overwrites
 * within that size. The uploaded counts tie the two together by capping updates and draws. Without
 * a vertex array, or off the GL thread, uploads, updates and draws do nothing.
 */
#include "Graphics/Mesh.h"

#include <algorithm>
#include <cstddef>

#include <GL/glew.h>

#include "Graphics/GLThread.h"

// Three position, two texture and four colour floats make 9 x 4 = 36 bytes. Padding or reordered
// fields would make the attribute pointers read the wrong floats.
static_assert(sizeof(MeshVertex) == 36, "the GPU layout is 9 tightly packed floats");
static_assert(offsetof(MeshVertex, mUv) == 12 && offsetof(MeshVertex, mColor) == 20, "attribute offsets");

namespace
{
// GL can hold several error flags, so it reads until none is left; otherwise a later, unrelated
// glGetError would report them. Needs a current context.
void DropGLErrors()
{
    while (glGetError() != GL_NO_ERROR)
    {
    }
}

void DeclareAttribute(GLuint location, GLint floats, size_t offset)
{
    // The pointer refers to the buffer bound to GL_ARRAY_BUFFER at this moment, so Bind has to
    // come first.
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, floats, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offset));
}

void DeclareVertexLayout()
{
    DeclareAttribute(0, 3, offsetof(MeshVertex, mPosition));
    DeclareAttribute(1, 2, offsetof(MeshVertex, mUv));
    DeclareAttribute(2, 4, offsetof(MeshVertex, mColor));
}

// The quad's two counter-clockwise triangles and its corners: red, green, blue, white.
constexpr uint32_t kQuadIndices[] = {1, 0, 2, 1, 2, 3};
const MeshVertex kQuadVertices[] = {
    {{-0.5f, 0.5f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 1.0f}},
    {{0.5f, 0.5f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f}},
    {{-0.5f, -0.5f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 1.0f}},
    {{0.5f, -0.5f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f}},
};
} // namespace

Mesh::Mesh() : Mesh(kTriangles) {}

Mesh::Mesh(int32_t primitive) : mPrimitive(primitive)
{
    CreateBuffers();
}

Mesh::~Mesh()
{
    // A mesh that outlives the context makes no GL call, which would otherwise count as a thread
    // violation.
    if ((mVao || mVbo || mEbo) && GLContextExists())
        DeleteBuffers();
}

void Mesh::DeleteBuffers()
{
    if (!CheckGLThread("Mesh::DeleteBuffers"))
        return;
    glDeleteVertexArrays(1, &mVao);
    glDeleteBuffers(1, &mVbo);
    glDeleteBuffers(1, &mEbo);
    mVao = mVbo = mEbo = 0;
    // With the counts at zero, DrawableCount allows nothing until the next Upload.
    mUploadedVertices = mUploadedIndices = 0;
}

void Mesh::CreateBuffers()
{
    if (!CheckGLThread("Mesh::CreateBuffers"))
        return;
    // A repeated call starts over with new, empty buffers; the vectors stay, so Upload can fill
    // them again.
    if (mVao)
        DeleteBuffers();
    glGenVertexArrays(1, &mVao);
    glGenBuffers(1, &mVbo);
    glGenBuffers(1, &mEbo);
    Bind();
    DeclareVertexLayout();
    Unbind();
}

void Mesh::SetupAttributes()
{
    if (!mVao || !CheckGLThread("Mesh::SetupAttributes"))
        return;
    Bind();
    DeclareVertexLayout();
    Unbind();
}

void Mesh::Bind() const
{
    // The vertex array comes first, since it records the element buffer bound after it.
    glBindVertexArray(mVao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mEbo);
    glBindBuffer(GL_ARRAY_BUFFER, mVbo);
}

void Mesh::Unbind() const
{
    // The vertex array goes first: unbinding the element buffer inside it would detach it.
    glBindVertexArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void Mesh::Clear()
{
    mVertices.clear();
    mIndices.clear();
}

MeshVertex* Mesh::GetVertex(int32_t i)
{
    if (i < 0 || i >= GetVertexCount())
        return nullptr;
    // Points into the vector, so it holds only until vertices are added or cleared.
    return &mVertices[static_cast<size_t>(i)];
}

void Mesh::SetVertexColor(int32_t i, const glm::vec4& colour)
{
    if (MeshVertex* vertex = GetVertex(i))
        vertex->mColor = colour;
}

void Mesh::SetVertexUv(int32_t i, const glm::vec2& uv)
{
    if (MeshVertex* vertex = GetVertex(i))
        vertex->mUv = uv;
}

void Mesh::Upload()
{
    if (!mVao || !CheckGLThread("Mesh::Upload"))
        return;
    Bind();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mVertices.size() * sizeof(MeshVertex)), mVertices.data(),
                 GL_STATIC_DRAW);
    DropGLErrors();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mIndices.size() * sizeof(uint32_t)),
                 mIndices.data(), GL_STATIC_DRAW);
    DropGLErrors();
    Unbind();
    // Remembers the size the buffers now have. Vertices added later are neither updated nor drawn
    // until another Upload.
    mUploadedVertices = mVertices.size();
    mUploadedIndices = mIndices.size();
}

void Mesh::UpdateBuffers()
{
    UpdateBuffers(mVertices.data(), mVertices.size(), mIndices.data(), mIndices.size());
}

void Mesh::UpdateBuffers(const MeshVertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount)
{
    if (!mVao || !CheckGLThread("Mesh::UpdateBuffers"))
        return;
    // Writing past the uploaded size would be a GL error at best.
    vertexCount = std::min(vertexCount, mUploadedVertices);
    indexCount = std::min(indexCount, mUploadedIndices);
    Bind();
    if (vertexCount)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexCount * sizeof(MeshVertex)), vertices);
    if (indexCount)
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexCount * sizeof(uint32_t)), indices);
    Unbind();
}

size_t Mesh::DrawableCount(int32_t count) const
{
    // A negative count asks for the whole index list. With 12 indices in the vector but 6
    // uploaded, -1 gives 6 and 3 gives 3.
    const size_t wanted = count < 0 ? mIndices.size() : static_cast<size_t>(count);
    return std::min(wanted, mUploadedIndices);
}

void Mesh::Draw(int32_t count) const
{
    if (!mVao || !CheckGLThread("Mesh::Draw"))
        return;
    Bind();
    glDrawElements(mPrimitive != kLines ? GL_TRIANGLES : GL_LINES, static_cast<GLsizei>(DrawableCount(count)),
                   GL_UNSIGNED_INT, nullptr);
    Unbind();
}

void Mesh::DrawInstanced(int32_t instances) const
{
    if (!mVao || !CheckGLThread("Mesh::DrawInstanced"))
        return;
    Bind();
    glEnable(GL_BLEND);
    // Depth is still tested but not written, so overlapping translucent instances don't cut each
    // other out.
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // GL rejects a negative instance count, so it becomes 0 and draws nothing.
    glDrawElementsInstanced(mPrimitive != kLines ? GL_TRIANGLES : GL_LINES, static_cast<GLsizei>(DrawableCount(-1)),
                            GL_UNSIGNED_INT, nullptr, std::max(instances, 0));
    // Put back because the mask is global state and also governs clearing the depth buffer;
    // blending stays on.
    glDepthMask(GL_TRUE);
    Unbind();
}

void Mesh::MakeUnitQuad()
{
    // Replaces whatever the mesh held. The vectors are filled even when Upload can't run, and the
    // indices describe triangles, so mPrimitive should not be kLines.
    Clear();
    mIndices.assign(std::begin(kQuadIndices), std::end(kQuadIndices));
    mVertices.assign(std::begin(kQuadVertices), std::end(kQuadVertices));
    Upload();
}
