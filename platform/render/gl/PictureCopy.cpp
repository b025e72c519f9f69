#include "PictureCopy.h"

#include "Shaders.h"
#include "core/Log.h"

namespace lj {

bool PictureCopy::Build() {
    if (m_tried) return m_program.IsValid();
    m_tried = true;
    if (!m_program.Build("picture", shaders::kPictureVertex, shaders::kPictureFragment)) {
        Log::Warning("Renderer: the picture copy's shaders did not build");
        return false;
    }
    m_picture = m_program.Uniform("uPicture");
    gl.GenVertexArrays(1, &m_emptyVao);
    return true;
}

void PictureCopy::Release() {
    if (gl.IsLoaded() && m_emptyVao != 0) gl.DeleteVertexArrays(1, &m_emptyVao);
    m_program.Release();
    Forget();
}

void PictureCopy::Forget() {
    m_program.Forget();
    m_emptyVao = 0;
    m_picture = -1;
    m_tried = false;
}

int PictureCopy::Draw(GLuint inTexture, Where inWhere) {
    if (!Build()) return 0;
    gl.Disable(GL_BLEND);
    gl.Disable(GL_CULL_FACE);
    gl.DepthMask(GL_FALSE);
    if (inWhere == Where::Everywhere) gl.Disable(GL_DEPTH_TEST);
    m_program.Use();
    gl.Uniform1i(m_picture, 2);
    gl.ActiveTexture(GL_TEXTURE2);
    gl.BindTexture(GL_TEXTURE_2D, inTexture);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindVertexArray(m_emptyVao);
    gl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    gl.BindVertexArray(0);
    gl.DepthMask(GL_TRUE);
    gl.Enable(GL_CULL_FACE);
    return 1;
}

void PictureCopy::DefinePicture(GLuint inTexture, int inWidth, int inHeight) {
    gl.BindTexture(GL_TEXTURE_2D, inTexture);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, inWidth, inHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

} // namespace lj
