#pragma once

#include "PictureCopy.h"
#include "ShaderProgram.h"
#include "core/Math.h"
#include "render/Texture.h"

#include <memory>

namespace lj {

class Sky;
class GpuTextures;

// The sky behind everything. It is smooth, so it is painted into a small picture (kScaleDown times
// smaller on each side) and stretched over the view, filtered, after the view's opaque objects and
// only where they left the far plane: a software rasteriser then pays for its gradient, clouds and
// sun on a sixteenth of the pixels, and for the stretch only on the sky that shows.
class SkyPass {
public:
    static constexpr int kScaleDown = 4;

    // Nothing is made before the first Paint: a view without a sky never pays for its programs.
    void Release();
    void Forget();

    // Paints the sky as inViewProjection sees it into the small picture, for a view of
    // inViewWidth x inViewHeight pixels. inToSun points toward the light. Changes the bound
    // framebuffer and viewport: call it before the view's own drawing starts. Returns the draw
    // calls made (1), 0 when the picture cannot be made.
    int Paint(const Sky& inSky, const Mat4& inViewProjection, const Vec3& inToSun, const Vec3& inSunColor,
              int inViewWidth, int inViewHeight, GpuTextures& ioTextures);
    // Stretches the painted sky over the bound view (framebuffer and viewport), where its depth
    // buffer still holds the far plane: call it after the view's opaque objects, before anything
    // blended. Returns the draw calls made (1, or 0 with nothing painted).
    int Spread(PictureCopy& ioCopy);
    // The programs were built (or tried): painting is no first use any more.
    bool IsBuilt() const { return m_tried; }
    // Compiles the program now, with nothing drawn and no first use made: the renderer compiles
    // every program a covered screen will need in one go (see GlesRenderer::CompileAhead).
    void CompileAhead();
    // The picture was stretched over a view once: stretching is no first use any more.
    bool HasSpread() const { return m_spread; }
    // Starts painting the clouds' texture on a worker (see Texture::PaintAhead).
    void PaintAhead();
    bool IsPaintingAhead() const;

private:
    // Builds the programs the first time; false (logged once) when they do not build.
    bool Build();
    bool ResizeTarget(int inWidth, int inHeight);

    ShaderProgram m_program;
    bool m_compiledAhead = false;
    GLuint m_emptyVao = 0;
    GLuint m_picture = 0;
    GLuint m_framebuffer = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_painted = false;
    bool m_tried = false;
    bool m_spread = false;
    std::shared_ptr<Texture> m_clouds;
    struct {
        GLint inverseViewProjection, top, horizon, bottom, sunDirection, sunColor, rotation, cloudCover, clouds;
    } m_u{};
};

} // namespace lj
