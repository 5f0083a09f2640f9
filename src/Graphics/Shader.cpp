#include "Graphics/Shader.h"

#include <GL/glew.h>
#include <glm/gtc/type_ptr.hpp>

#include "Engine/Console.h"
#include "Graphics/GLThread.h"
#include "Platform/FileSystem.h"

namespace
{
const std::string kShaderFolder = "./data/shaders/";

std::string InfoLog(GLuint object, bool program)
{
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    log.resize(std::strlen(log.c_str()));
    return log;
}

// Zero, with one console line, when the stage does not compile.
GLuint CompileStage(GLenum stage, const std::string& source, const std::string& sourceName)
{
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        Console::Instance()->Print("Shader %s: does not compile: %s\n", sourceName.c_str(),
                                   InfoLog(shader, false).c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

Shader::~Shader()
{
    Release();
}

void Shader::Release()
{
    if (mProgram && CheckGLThread("Shader::Release"))
        glDeleteProgram(mProgram);
    mProgram = 0;
}

bool Shader::LoadFromFiles(const std::string& baseName)
{
    std::string vertexSource, fragmentSource;
    const std::string vertexPath = kShaderFolder + baseName + ".vtx";
    const std::string fragmentPath = kShaderFolder + baseName + ".frag";
    if (!FileSystem::ReadFile(vertexPath, vertexSource))
    {
        Console::Instance()->Print("Shader %s: cannot read the file\n", vertexPath.c_str());
        return false;
    }
    if (!FileSystem::ReadFile(fragmentPath, fragmentSource))
    {
        Console::Instance()->Print("Shader %s: cannot read the file\n", fragmentPath.c_str());
        return false;
    }
    name = baseName + ".shader";
    return Build(vertexSource, fragmentSource, kShaderFolder + baseName);
}

bool Shader::Build(const std::string& vertexSource, const std::string& fragmentSource, const std::string& sourceName)
{
    if (!CheckGLThread("Shader::Build"))
        return false;
    Release();
    GLuint vertex = CompileStage(GL_VERTEX_SHADER, vertexSource, sourceName + ".vtx");
    GLuint fragment = vertex ? CompileStage(GL_FRAGMENT_SHADER, fragmentSource, sourceName + ".frag") : 0;
    if (!vertex || !fragment)
    {
        if (vertex)
            glDeleteShader(vertex);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDetachShader(program, vertex);
    glDetachShader(program, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        Console::Instance()->Print("Shader %s: does not link: %s\n", sourceName.c_str(), InfoLog(program, true).c_str());
        glDeleteProgram(program);
        return false;
    }
    mProgram = program;
    return true;
}

void Shader::Use() const
{
    if (!CheckGLThread("Shader::Use"))
        return;
    glUseProgram(mProgram);
    glActiveTexture(GL_TEXTURE0);
}

void Shader::SetUniform(const char* uniformName, int32_t value) const
{
    if (!mProgram || !CheckGLThread("Shader::SetUniform"))
        return;
    const GLint location = glGetUniformLocation(mProgram, uniformName);
    if (location >= 0)
        glUniform1i(location, value);
}

void Shader::SetUniform(const char* uniformName, const glm::mat4& value) const
{
    if (!mProgram || !CheckGLThread("Shader::SetUniform"))
        return;
    const GLint location = glGetUniformLocation(mProgram, uniformName);
    if (location >= 0)
        glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value));
}
