#include "ShaderProgram.h"

#include "core/Log.h"

#include <string>

namespace lj {

namespace {

GLuint Compile(std::string_view inName, GLenum inStage, const char* inSource, std::string_view inDefines) {
    const GLuint shader = gl.CreateShader(inStage);
    // The #version line must come first: the defines follow it.
    const std::string_view source(inSource);
    const size_t firstLine = inDefines.empty() ? 0 : source.find('\n') + 1;
    // For a source opening with "#version 300 es" and a newline, firstLine is 16: the parts are
    // those 16 characters, the defines and the rest. Without defines the first two parts have
    // length 0 and the third is the whole source. Explicit lengths mean the defines need no
    // terminator.
    const char* parts[3] = {inSource, inDefines.empty() ? "" : inDefines.data(), inSource + firstLine};
    const GLint lengths[3] = {static_cast<GLint>(firstLine), static_cast<GLint>(inDefines.size()),
                              static_cast<GLint>(source.size() - firstLine)};
    gl.ShaderSource(shader, 3, parts, lengths);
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

std::string VariantDefines(unsigned inFeatures, std::initializer_list<const char*> inNames) {
    std::string defines;
    unsigned bit = 1;
    for (const char* name : inNames) {
        if ((inFeatures & bit) != 0) {
            defines += "#define ";
            defines += name;
            defines += '\n';
        }
        // The bit moves on for names left out too, so each name keeps its place: 5 picks the first
        // and third names.
        bit <<= 1;
    }
    return defines;
}

ShaderProgram::~ShaderProgram() { Release(); }

void ShaderProgram::Release() {
    // The destructor comes through here as well, possibly with no GL functions loaded; the name is
    // dropped either way.
    if (m_program != 0 && gl.IsLoaded()) gl.DeleteProgram(m_program);
    m_program = 0;
}

bool ShaderProgram::Build(std::string_view inName, const char* inVertexSource, const char* inFragmentSource,
                          std::string_view inDefines) {
    Release();
    const GLuint vertex = Compile(inName, GL_VERTEX_SHADER, inVertexSource, inDefines);
    const GLuint fragment = Compile(inName, GL_FRAGMENT_SHADER, inFragmentSource, inDefines);
    if (vertex == 0 || fragment == 0) {
        if (vertex != 0) gl.DeleteShader(vertex);
        if (fragment != 0) gl.DeleteShader(fragment);
        return false;
    }
    const GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vertex);
    gl.AttachShader(program, fragment);
    gl.LinkProgram(program);
    // An attached shader outlives its deletion: detached, its source and compiled form go now
    // instead of staying with the program for a relink that never comes.
    gl.DetachShader(program, vertex);
    gl.DetachShader(program, fragment);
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
