#include "SkyPass.h"

#include "GpuTextures.h"
#include "Shaders.h"
#include "core/Log.h"
#include "render/Sky.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace lj {

void SkyPass::CompileAhead() {
    if (m_tried || m_compiledAhead) return;
    m_compiledAhead = true;
    (void)m_program.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment);
}

bool SkyPass::Build() {
    if (m_tried) return m_program.IsValid();
    m_tried = true;
    if (!m_program.IsValid() && !m_program.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment)) {
        Log::Warning("Renderer: the sky's shaders did not build; views show their clear colour");
        return false;
    }
    m_u.inverseViewProjection = m_program.Uniform("uInverseViewProjection");
    m_u.top = m_program.Uniform("uTop");
    m_u.horizon = m_program.Uniform("uHorizon");
    m_u.bottom = m_program.Uniform("uBottom");
    m_u.sunDirection = m_program.Uniform("uSunDirection");
    m_u.sunColor = m_program.Uniform("uSunColor");
    m_u.rotation = m_program.Uniform("uRotation");
    m_u.cloudCover = m_program.Uniform("uCloudCover");
    m_u.clouds = m_program.Uniform("uClouds");
    gl.GenVertexArrays(1, &m_emptyVao);
    if (!m_clouds) m_clouds = Texture::Clouds("SkyClouds");
    return true;
}

// May run before the first Paint. The texture made here is the one Build later finds and keeps, so
// work started early is not thrown away.
void SkyPass::PaintAhead() {
    if (!m_clouds) m_clouds = Texture::Clouds("SkyClouds");
    m_clouds->PaintAhead();
}

bool SkyPass::IsPaintingAhead() const { return m_clouds && m_clouds->IsPaintingAhead(); }

void SkyPass::Release() {
    if (gl.IsLoaded()) {
        if (m_emptyVao != 0) gl.DeleteVertexArrays(1, &m_emptyVao);
        if (m_framebuffer != 0) gl.DeleteFramebuffers(1, &m_framebuffer);
        if (m_picture != 0) gl.DeleteTextures(1, &m_picture);
    }
    m_program.Release();
    Forget();
}

void SkyPass::Forget() {
    m_program.Forget();
    m_emptyVao = m_picture = m_framebuffer = 0;
    m_width = m_height = 0;
    m_painted = false;
    m_tried = false;
    m_compiledAhead = false;
    m_spread = false;
}

bool SkyPass::ResizeTarget(int inWidth, int inHeight) {
    if (m_framebuffer != 0 && inWidth == m_width && inHeight == m_height) return true;
    if (m_picture == 0) gl.GenTextures(1, &m_picture);
    PictureCopy::DefinePicture(m_picture, inWidth, inHeight);
    if (m_framebuffer == 0) gl.GenFramebuffers(1, &m_framebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_picture, 0);
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Warning("Renderer: a {}x{} sky picture is not available; no sky", inWidth, inHeight);
        gl.DeleteFramebuffers(1, &m_framebuffer);
        m_framebuffer = 0;
        return false;
    }
    m_width = inWidth;
    m_height = inHeight;
    return true;
}

int SkyPass::Paint(const Sky& inSky, const Mat4& inViewProjection, const Vec3& inToSun, const Vec3& inSunColor,
                   int inViewWidth, int inViewHeight, GpuTextures& ioTextures) {
    // An early return below then leaves Spread with nothing to show, rather than an older view's
    // sky.
    m_painted = false;
    if (!Build()) return 0;
    // Rounded up, so the picture's texels span the whole view.
    const int width = std::max(1, (inViewWidth + kScaleDown - 1) / kScaleDown);
    // A view of 1366 x 769 pixels gives 342 x 193: 1369 / 4 and 772 / 4 in whole numbers. The
    // lower limit of 1 keeps the texture valid for a view without pixels.
    const int height = std::max(1, (inViewHeight + kScaleDown - 1) / kScaleDown);
    if (!ResizeTarget(width, height)) return 0;
    const GLuint clouds = ioTextures.Get(m_clouds);

    gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    gl.Viewport(0, 0, width, height);
    // These four states stay off on return, so whatever draws next has to enable those it needs.
    gl.Disable(GL_SCISSOR_TEST);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_CULL_FACE);
    m_program.Use();
    // The inverse leads from clip space back to the world; computing it here costs one inversion
    // per painting.
    const Mat4 inverse = glm::inverse(inViewProjection);
    gl.UniformMatrix4fv(m_u.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
    gl.Uniform3fv(m_u.top, 1, glm::value_ptr(inSky.TopColor()));
    gl.Uniform3fv(m_u.horizon, 1, glm::value_ptr(inSky.HorizonColor()));
    gl.Uniform3fv(m_u.bottom, 1, glm::value_ptr(inSky.BottomColor()));
    gl.Uniform3fv(m_u.sunDirection, 1, glm::value_ptr(inToSun));
    gl.Uniform3fv(m_u.sunColor, 1, glm::value_ptr(inSunColor));
    // "_Rotation" grows without bound; wrap it so that its sine and cosine stay exact.
    const double radians = glm::radians(std::fmod(static_cast<double>(inSky.Rotation()), 360.0));
    // Cosine goes in x and sine in y. A rotation of 725 degrees wraps to 5, giving about (0.996,
    // 0.087); a negative angle keeps its sign through the wrap.
    gl.Uniform2f(m_u.rotation, static_cast<float>(std::cos(radians)), static_cast<float>(std::sin(radians)));
    gl.Uniform1f(m_u.cloudCover, inSky.CloudCover());
    // The sampler's number must match the texture unit activated on the next line.
    gl.Uniform1i(m_u.clouds, 2);
    gl.ActiveTexture(GL_TEXTURE2);
    gl.BindTexture(GL_TEXTURE_2D, clouds);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindVertexArray(m_emptyVao);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    gl.BindVertexArray(0);
    m_painted = true;
    return 1;
}

int SkyPass::Spread(PictureCopy& ioCopy) {
    if (!m_painted) return 0;
    const int calls = ioCopy.Draw(m_picture, PictureCopy::Where::OnlyWhereEmpty);
    m_spread = m_spread || calls > 0;
    return calls;
}

} // namespace lj
