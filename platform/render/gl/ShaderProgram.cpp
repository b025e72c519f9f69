#include "ShaderProgram.h"

#include "core/Log.h"

#include <string>

namespace lj {

namespace {

GLuint Compile(std::string_view inName, GLenum inStage, const char* inSource) {
    const GLuint shader = gl.CreateShader(inStage);
    gl.ShaderSource(shader, 1, &inSource, nullptr);
    gl.CompileShader(shader);
    GLint ok = GL_FALSE;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    std::string log(4096, '\0');
    GLsizei length = 0;
    gl.GetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), &length, log.data());
    log.resize(static_cast<size_t>(length));
    Log::Warning("Shader '{}' ({}) does not compile: {}", inName, inStage == GL_VERTEX_SHADER ? "vertex" : "fragment",
                 log);
    gl.DeleteShader(shader);
    return 0;
}

} // namespace

ShaderProgram::~ShaderProgram() { Release(); }

void ShaderProgram::Release() {
    if (m_program != 0 && gl.IsLoaded()) gl.DeleteProgram(m_program);
    m_program = 0;
}

bool ShaderProgram::Build(std::string_view inName, const char* inVertexSource, const char* inFragmentSource) {
    Release();
    const GLuint vertex = Compile(inName, GL_VERTEX_SHADER, inVertexSource);
    const GLuint fragment = Compile(inName, GL_FRAGMENT_SHADER, inFragmentSource);
    if (vertex == 0 || fragment == 0) {
        if (vertex != 0) gl.DeleteShader(vertex);
        if (fragment != 0) gl.DeleteShader(fragment);
        return false;
    }
    const GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vertex);
    gl.AttachShader(program, fragment);
    gl.LinkProgram(program);
    gl.DeleteShader(vertex);
    gl.DeleteShader(fragment);
    GLint ok = GL_FALSE;
    gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::string log(4096, '\0');
        GLsizei length = 0;
        gl.GetProgramInfoLog(program, static_cast<GLsizei>(log.size()), &length, log.data());
        log.resize(static_cast<size_t>(length));
        Log::Warning("Shader '{}' does not link: {}", inName, log);
        gl.DeleteProgram(program);
        return false;
    }
    m_program = program;
    return true;
}

} // namespace lj
