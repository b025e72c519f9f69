#include "SkyPass.h"

#include "GpuTextures.h"
#include "Shaders.h"
#include "render/Sky.h"

#include <glm/gtc/type_ptr.hpp>

#include <cmath>

namespace lj {

bool SkyPass::Init() {
    if (!m_program.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment)) return false;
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

void SkyPass::Release() {
    if (m_emptyVao != 0 && gl.IsLoaded()) gl.DeleteVertexArrays(1, &m_emptyVao);
    m_program.Release();
    Forget();
}

void SkyPass::Forget() {
    m_program.Forget();
    m_emptyVao = 0;
}

int SkyPass::Draw(const Sky& inSky, const Mat4& inViewProjection, const Vec3& inToSun, const Vec3& inSunColor,
                  GpuTextures& ioTextures) {
    m_program.Use();
    const Mat4 inverse = glm::inverse(inViewProjection);
    gl.UniformMatrix4fv(m_u.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
    gl.Uniform3fv(m_u.top, 1, glm::value_ptr(inSky.TopColor()));
    gl.Uniform3fv(m_u.horizon, 1, glm::value_ptr(inSky.HorizonColor()));
    gl.Uniform3fv(m_u.bottom, 1, glm::value_ptr(inSky.BottomColor()));
    gl.Uniform3fv(m_u.sunDirection, 1, glm::value_ptr(inToSun));
    gl.Uniform3fv(m_u.sunColor, 1, glm::value_ptr(inSunColor));
    // "_Rotation" grows without bound; wrap it so that its sine and cosine stay exact.
    const double degrees = std::fmod(static_cast<double>(inSky.Rotation()), 360.0);
    const double radians = glm::radians(degrees);
    gl.Uniform2f(m_u.rotation, static_cast<float>(std::cos(radians)), static_cast<float>(std::sin(radians)));
    gl.Uniform1f(m_u.cloudCover, inSky.CloudCover());
    gl.Uniform1i(m_u.clouds, 2);
    gl.ActiveTexture(GL_TEXTURE2);
    gl.BindTexture(GL_TEXTURE_2D, ioTextures.Get(m_clouds));
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindVertexArray(m_emptyVao);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    gl.BindVertexArray(0);
    return 1;
}

} // namespace lj
