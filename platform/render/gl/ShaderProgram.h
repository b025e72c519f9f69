#pragma once

#include "GlApi.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace lj {

// A linked GLSL ES 3.00 program. Attribute slots come from the sources' layout qualifiers.
// Lives in the context it was made in; Forget() drops the name after a context loss.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // False, with the compiler's log, when a stage does not compile or the program does not link.
    // inDefines ("#define SHADOWS\n" lines) go after each source's #version line: one source makes
    // several variants, each with only the work it needs (a software rasteriser runs both sides
    // of every branch, so a switched-off feature behind a uniform still costs its full price).
    bool Build(std::string_view inName, const char* inVertexSource, const char* inFragmentSource,
               std::string_view inDefines = {});
    void Use() const { gl.UseProgram(m_program); }
    // -1 when the program has no such (active) uniform; setting -1 does nothing in GL.
    GLint Uniform(const char* inName) const { return gl.GetUniformLocation(m_program, inName); }
    bool IsValid() const { return m_program != 0; }
    void Release();
    void Forget() { m_program = 0; }

private:
    GLuint m_program = 0;
};

// The defines of one variant for ShaderProgram::Build: a "#define NAME\n" line for each bit set in
// inFeatures, inNames naming the bits from the lowest up.
std::string VariantDefines(unsigned inFeatures, std::initializer_list<const char*> inNames);

} // namespace lj
