#include "Graphics/Mesh.h"

#include <algorithm>
#include <cstddef>

#include <GL/glew.h>

#include "Graphics/GLThread.h"

namespace
{
void DropGLErrors()
{
    while (glGetError() != GL_NO_ERROR)
    {
    }
}

void DescribeVertexLayout()
{
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, mPosition)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, mTexCoord)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, mColor)));
}
} // namespace

static_assert(sizeof(Vertex) == 9 * sizeof(float), "the GPU layout is 9 tightly packed floats");

Mesh::Mesh()
{
    name = "Mesh";
    if (!CheckGLThread("Mesh::Mesh"))
        return;
    glGenVertexArrays(1, &mVAO);
    glGenBuffers(1, &mVBO);
    glGenBuffers(1, &mEBO);
}

Mesh::~Mesh()
{
    if (!mVAO && !mVBO && !mEBO)
        return;
    if (!CheckGLThread("Mesh::~Mesh"))
        return;
    glDeleteBuffers(1, &mEBO);
    glDeleteBuffers(1, &mVBO);
    glDeleteVertexArrays(1, &mVAO);
}

void Mesh::Upload()
{
    if (!mVAO || !CheckGLThread("Mesh::Upload"))
        return;
    DropGLErrors();
    glBindVertexArray(mVAO);
    glBindBuffer(GL_ARRAY_BUFFER, mVBO);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mVertices.size() * sizeof(Vertex)), mVertices.data(),
                 GL_STATIC_DRAW);
    DropGLErrors();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mEBO);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mIndices.size() * sizeof(uint32_t)),
                 mIndices.data(), GL_STATIC_DRAW);
    DropGLErrors();
    DescribeVertexLayout();
    DropGLErrors();
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    mUploadedVertices = mVertices.size();
    mUploadedIndices = mIndices.size();
}

void Mesh::UpdateBuffers()
{
    UpdateBuffers(mVertices.data(), mVertices.size(), mIndices.data(), mIndices.size());
}

void Mesh::UpdateBuffers(const Vertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount)
{
    if (!mVAO || !CheckGLThread("Mesh::UpdateBuffers"))
        return;
    // Writing past the uploaded size would be a GL error at best.
    vertexCount = std::min(vertexCount, mUploadedVertices);
    indexCount = std::min(indexCount, mUploadedIndices);
    if (vertexCount)
    {
        glBindBuffer(GL_ARRAY_BUFFER, mVBO);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexCount * sizeof(Vertex)), vertices);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    if (indexCount)
    {
        // The element buffer binding belongs to the vertex array.
        glBindVertexArray(mVAO);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mEBO);
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexCount * sizeof(uint32_t)), indices);
        glBindVertexArray(0);
    }
}

void Mesh::Draw(int32_t count) const
{
    if (!mVAO || !CheckGLThread("Mesh::Draw"))
        return;
    const size_t available = mUploadedIndices;
    const size_t drawn = count < 0 ? available : std::min(static_cast<size_t>(count), available);
    if (!drawn)
        return;
    glBindVertexArray(mVAO);
    glBindBuffer(GL_ARRAY_BUFFER, mVBO);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mEBO);
    glDrawElements(mTriangles ? GL_TRIANGLES : GL_LINES, static_cast<GLsizei>(drawn), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}
