/*
 * Builds a GL program from two source files and remembers where its uniforms are. The constructor
 * runs Build once: it reads both files, compiles and links, and records the program only at the
 * end. The map of makers leads from a bare program id to the shader that holds its cache, so code
 * that knows only the bound program shares the same lookups. Use has to come before the setters,
 * because glUniform calls write to the program in use.
 */
#include "Graphics/Shader.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include <GL/glew.h>
#include <glm/gtc/type_ptr.hpp>

#include "Engine/Console.h"
#include "Graphics/GLThread.h"
#include "Platform/FileSystem.h"

namespace
{
constexpr GLsizei kLogSize = 1024;

// The shader that made each program. A program name GL gives out again belongs to the shader
// that made it last, so a shader outliving its context never answers for another's program.
std::unordered_map<GLuint, const Shader*>& Makers()
{
    static std::unordered_map<GLuint, const Shader*> makers;
    return makers;
}

// Answers 0 on failure with the stage object already deleted, so the caller cleans up only nonzero
// names.
GLuint CompileStage(GLenum stage, const std::string& source, const char* label, std::string& log)
{
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    // The null length array tells GL that the text ends at its terminator. GL copies the source,
    // so the string need not outlive the call.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    if (!Shader::CheckCompileErrors(shader, label, &log))
    {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

Shader::Shader(const std::string& shaderName, const std::string& vertexPath, const std::string& fragmentPath)
{
    name = shaderName;
    Build(vertexPath, fragmentPath);
}

Shader::~Shader()
{
    // GL may have given this id to a later shader, whose entry must stay, hence the comparison
    // with this. The entry goes even off the GL thread, so the map keeps no pointer to a destroyed
    // shader.
    if (auto it = Makers().find(mProgram); mProgram && it != Makers().end() && it->second == this)
        Makers().erase(it);
    if (mProgram && CheckGLThread("Shader::~Shader"))
        glDeleteProgram(mProgram);
}

bool Shader::CheckCompileErrors(uint32_t object, const std::string& label, std::string* log)
{
    // Starts as false, so a query that GL rejects without writing a result counts as a failure.
    GLint ok = GL_FALSE;
    const bool program = label == "PROGRAM";
    if (program)
        glGetProgramiv(object, GL_LINK_STATUS, &ok);
    else
        glGetShaderiv(object, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return true;
    if (log)
    {
        char buffer[kLogSize] = {};
        GLsizei length = 0;
        if (program)
            glGetProgramInfoLog(object, kLogSize, &length, buffer);
        else
            glGetShaderInfoLog(object, kLogSize, &length, buffer);
        std::string text(buffer, static_cast<size_t>(std::clamp<GLsizei>(length, 0, kLogSize)));
        // Drivers tend to end the log with a newline; trimming it keeps the console report tidy.
        while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
            text.pop_back();
        log->assign(label).append(": ").append(text);
    }
    return false;
}

void Shader::Build(const std::string& vertexPath, const std::string& fragmentPath)
{
    if (!CheckGLThread("Shader::Shader"))
        return;
    std::string vertexSource, fragmentSource;
    // Both files are read before any GL object exists, so the early return has nothing to delete.
    for (const auto& [path, source] : {std::pair{&vertexPath, &vertexSource}, std::pair{&fragmentPath, &fragmentSource}})
    {
        if (!FileSystem::ReadFile(*path, *source))
        {
            Console::Instance()->Print("Shader \"%s\": cannot read %s; it draws nothing\n", name.c_str(), path->c_str());
            return;
        }
    }
    std::string log;
    const GLuint vertex = CompileStage(GL_VERTEX_SHADER, vertexSource, "VERTEX", log);
    // Skipped after a vertex failure, so the log keeps that first error: CheckCompileErrors
    // overwrites it.
    const GLuint fragment = vertex ? CompileStage(GL_FRAGMENT_SHADER, fragmentSource, "FRAGMENT", log) : 0;
    GLuint program = 0;
    if (vertex && fragment)
    {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        if (!CheckCompileErrors(program, "PROGRAM", &log))
        {
            glDeleteProgram(program);
            program = 0;
        }
    }
    // The stages are not needed after the link. While still attached they are only marked, and GL
    // frees them along with the program.
    if (vertex)
        glDeleteShader(vertex);
    if (fragment)
        glDeleteShader(fragment);
    if (!program)
        Console::Instance()->Print("Shader \"%s\" (%s, %s) does not build; it draws nothing. %s\n", name.c_str(),
                                   vertexPath.c_str(), fragmentPath.c_str(), log.c_str());
    mProgram = program;
    if (program)
        Makers()[program] = this;
}

void Shader::Use() const
{
    if (CheckGLThread("Shader::Use"))
        glUseProgram(mProgram);
}

int32_t Shader::GetUniformLocation(const std::string& uniformName) const
{
    if (!mProgram || !CheckGLThread("Shader::GetUniformLocation"))
        return -1;
    return CachedLocation(uniformName.c_str());
}

int32_t Shader::CachedLocation(const char* uniformName) const
{
    // Comparing C strings avoids building a std::string on each lookup that hits.
    for (const auto& [known, location] : mLocations)
        if (std::strcmp(known.c_str(), uniformName) == 0)
            return location;
    const GLint location = glGetUniformLocation(mProgram, uniformName);
    // A -1 is stored too, so a missing uniform costs one GL query. Entries never go stale, because
    // the program is linked only once, in the constructor.
    mLocations.emplace_back(uniformName, location);
    return location;
}

int32_t Shader::Location(uint32_t program, const char* uniformName)
{
    if (!program)
        return -1;
    if (auto it = Makers().find(program); it != Makers().end())
        return it->second->CachedLocation(uniformName);
    return glGetUniformLocation(program, uniformName);
}

void Shader::SetBool(const std::string& uniformName, bool value) const
{
    // GL has no boolean setter; bool uniforms accept glUniform1i.
    SetInt(uniformName, value ? 1 : 0);
}

void Shader::SetInt(const std::string& uniformName, int32_t value) const
{
    const GLint location = GetUniformLocation(uniformName);
    if (location >= 0)
        glUniform1i(location, value);
}

void Shader::SetFloat(const std::string& uniformName, float value) const
{
    const GLint location = GetUniformLocation(uniformName);
    if (location >= 0)
        glUniform1f(location, value);
}

void Shader::SetVec3(const std::string& uniformName, float x, float y, float z) const
{
    const GLint location = GetUniformLocation(uniformName);
    if (location >= 0)
        glUniform3f(location, x, y, z);
}

void Shader::SetVec3(const std::string& uniformName, const glm::vec3& value) const
{
    SetVec3(uniformName, value.x, value.y, value.z);
}

void Shader::SetVec4(const std::string& uniformName, const glm::vec4& value) const
{
    const GLint location = GetUniformLocation(uniformName);
    if (location >= 0)
        glUniform4f(location, value.x, value.y, value.z, value.w);
}

void Shader::SetMat4(const std::string& uniformName, const glm::mat4& value) const
{
    const GLint location = GetUniformLocation(uniformName);
    // No transpose: glm stores matrices column by column, as GL expects.
    if (location >= 0)
        glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value));
}
