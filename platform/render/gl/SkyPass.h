#pragma once

#include "ShaderProgram.h"
#include "core/Math.h"
#include "render/Texture.h"

#include <memory>

namespace lj {

class Sky;
class GpuTextures;

// Paints the sky where nothing else was drawn: run after the opaque objects, at the far plane.
class SkyPass {
public:
    bool Init();
    void Release();
    void Forget();

    // inToSun points toward the light. Returns the draw calls made (1).
    int Draw(const Sky& inSky, const Mat4& inViewProjection, const Vec3& inToSun, const Vec3& inSunColor,
             GpuTextures& ioTextures);

private:
    ShaderProgram m_program;
    GLuint m_emptyVao = 0;
    std::shared_ptr<Texture> m_clouds;
    struct {
        GLint inverseViewProjection, top, horizon, bottom, sunDirection, sunColor, rotation, cloudCover, clouds;
    } m_u{};
};

} // namespace lj
