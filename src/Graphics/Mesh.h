#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Core/IBase.h"

// One mesh vertex as the GPU reads it: nine tightly packed floats, 36 bytes. Attribute 0 is the
// position, 1 the texture coordinates, 2 the colour.
struct MeshVertex
{
    glm::vec3 mPosition{0.0f};
    glm::vec2 mUv{0.0f};
    glm::vec4 mColor{0.0f, 0.0f, 0.0f, 1.0f};
};

// Vertex and index storage with its vertex array and two buffers, drawn as triangles or lines.
// GL work runs on the GL thread only; elsewhere it is skipped (with the GL thread's report).
class Mesh : public IBase
{
    VORLUNE_TYPE(Mesh, "IBase")

public:
    static constexpr int32_t kLines = 0;
    static constexpr int32_t kTriangles = 1;

    // Triangles; the buffers are made at once.
    Mesh();
    // kLines or kTriangles.
    explicit Mesh(int32_t primitive);
    ~Mesh() override;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // New vertex array and buffers (the old ones deleted first) with the vertex layout declared.
    void CreateBuffers();
    // Declares the vertex layout on the existing buffers.
    void SetupAttributes();
    void Bind() const;
    void Unbind() const;

    void AddVertex(const MeshVertex& vertex) { mVertices.push_back(vertex); }
    void AddIndex(uint32_t index) { mIndices.push_back(index); }
    // Empties both storages; their capacity stays.
    void Clear();
    int32_t GetVertexCount() const { return static_cast<int32_t>(mVertices.size()); }
    int32_t GetIndexCount() const { return static_cast<int32_t>(mIndices.size()); }
    // Null when i is not a vertex of the storage.
    MeshVertex* GetVertex(int32_t i);
    // Nothing when i is not a vertex of the storage.
    void SetVertexColor(int32_t i, const glm::vec4& colour);
    void SetVertexUv(int32_t i, const glm::vec2& uv);
    std::vector<MeshVertex>& GetVertices() { return mVertices; }
    std::vector<uint32_t>& GetIndices() { return mIndices; }
    uint32_t GetVao() const { return mVao; }
    int32_t GetPrimitive() const { return mPrimitive; }

    // Loads both whole storages into the GL buffers (GL_STATIC_DRAW), sizing them.
    void Upload();
    // Rewrites both whole storages into the buffers from offset 0, without resizing them.
    void UpdateBuffers();
    // The same from outside storage: the first vertexCount vertices and indexCount indices. Counts
    // beyond what the buffers were last uploaded with are cut to it.
    void UpdateBuffers(const MeshVertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount);
    // Draws count indices (-1: all of them) as triangles or lines; never more than were uploaded.
    // Touches no shader, texture or uniform.
    void Draw(int32_t count = -1) const;
    // Every index, instances times, with alpha blending and without depth writes. Blending stays
    // on afterwards.
    void DrawInstanced(int32_t instances) const;
    // Replaces the contents with the unit quad centred on the origin (v = 1 at the top) and
    // uploads it.
    void MakeUnitQuad();

    int32_t mPrimitive = kTriangles;
    uint32_t mVao = 0;
    uint32_t mVbo = 0;
    uint32_t mEbo = 0;
    std::vector<MeshVertex> mVertices;
    std::vector<uint32_t> mIndices;

private:
    // Indices that may be drawn: never more than the element buffer holds.
    size_t DrawableCount(int32_t count) const;
    void DeleteBuffers();

    size_t mUploadedVertices = 0;
    size_t mUploadedIndices = 0;
};
