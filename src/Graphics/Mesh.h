#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Core/IBase.h"

// One mesh vertex: position, texture coordinates, colour (9 floats, in this order on the GPU).
struct Vertex
{
    glm::vec3 mPosition{0.0f};
    glm::vec2 mTexCoord{0.0f};
    glm::vec4 mColor{0.0f, 0.0f, 0.0f, 1.0f};
};

// Vertex and index storage with its GL buffers. Triangles when mTriangles is set, lines otherwise.
// Every GL step runs on the GL thread only; elsewhere it is skipped.
class Mesh : public IBase
{
    VORLUNE_TYPE(Mesh, "IBase")

public:
    // Generates the vertex array and the two buffers (on the GL thread; none elsewhere).
    Mesh();
    ~Mesh() override;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // Loads both whole storages into the GL buffers (GL_STATIC_DRAW), sizing them.
    void Upload();
    // Copies both whole storages into the existing buffers from offset 0.
    void UpdateBuffers();
    // The same from outside storage: the first vertexCount vertices and indexCount indices. Counts
    // beyond what the buffers were last uploaded with are cut to it.
    void UpdateBuffers(const Vertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount);
    // Draws count indices (-1: all of the index storage) as triangles or lines.
    void Draw(int32_t count = -1) const;

    std::vector<Vertex> mVertices;
    std::vector<uint32_t> mIndices;
    bool mTriangles = true;

    uint32_t mVAO = 0;
    uint32_t mVBO = 0;
    uint32_t mEBO = 0;

private:
    size_t mUploadedVertices = 0;
    size_t mUploadedIndices = 0;
};
