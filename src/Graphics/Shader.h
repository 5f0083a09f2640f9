#pragma once
#include <cstdint>
#include <string>

#include <glm/mat4x4.hpp>

#include "Core/IBase.h"

// A linked GL program. GL thread only.
class Shader : public IBase
{
    VORLUNE_TYPE(Shader, "IBase")

public:
    Shader() = default;
    ~Shader() override;
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // Compiles "./data/shaders/<baseName>.vtx" and ".frag" and links them. False, with one console
    // line naming the file and the compiler's message, when a file is missing or does not build;
    // the shader then has no program.
    bool LoadFromFiles(const std::string& baseName);
    // The same from source texts; sourceName only names them in messages.
    bool Build(const std::string& vertexSource, const std::string& fragmentSource, const std::string& sourceName);

    // Puts the program in use and makes texture unit 0 active.
    void Use() const;
    // A uniform the program does not have is skipped.
    void SetUniform(const char* uniformName, int32_t value) const;
    void SetUniform(const char* uniformName, const glm::mat4& value) const;

    uint32_t GetProgram() const { return mProgram; }

private:
    void Release();
    uint32_t mProgram = 0;
};
