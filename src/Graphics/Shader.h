#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Core/IBase.h"

// One linked GL program from a vertex file and a fragment file. A program that cannot be built
// (a file missing, a stage that does not compile, a link failure) is reported with one console
// line and left out: the shader keeps its name and has program 0, which draws nothing. GL thread only.
class Shader : public IBase
{
    VORLUNE_TYPE(Shader, "IBase")

public:
    // No name, no program (what the factory makes).
    Shader() = default;
    Shader(const std::string& shaderName, const std::string& vertexPath, const std::string& fragmentPath);
    ~Shader() override;
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // label "PROGRAM": the link status of object; any other label: the compile status of the
    // stage object. On failure the info log (at most 1024 bytes) goes into log; true when it built.
    static bool CheckCompileErrors(uint32_t object, const std::string& label, std::string* log = nullptr);

    // glUseProgram of the program; nothing else (no texture unit is made active).
    void Use() const;
    // -1 when the program lacks the uniform, or there is no program.
    int32_t GetUniformLocation(const std::string& uniformName) const;
    // The same for the program in use or any other (0: none). A shader's program is asked of GL
    // once per name; a program no shader holds is asked every time.
    static int32_t Location(uint32_t program, const char* uniformName);
    // Each looks the location up by name; a uniform the program lacks is skipped. The program
    // must be in use.
    void SetBool(const std::string& uniformName, bool value) const;
    void SetInt(const std::string& uniformName, int32_t value) const;
    void SetFloat(const std::string& uniformName, float value) const;
    void SetVec3(const std::string& uniformName, float x, float y, float z) const;
    void SetVec3(const std::string& uniformName, const glm::vec3& value) const;
    void SetVec4(const std::string& uniformName, const glm::vec4& value) const;
    void SetMat4(const std::string& uniformName, const glm::mat4& value) const;

    uint32_t GetProgram() const { return mProgram; }

    uint32_t mProgram = 0;

private:
    void Build(const std::string& vertexPath, const std::string& fragmentPath);
    int32_t CachedLocation(const char* uniformName) const;

    // The uniforms asked for so far: a program has a handful, a short list beats a hash.
    mutable std::vector<std::pair<std::string, int32_t>> mLocations;
};
