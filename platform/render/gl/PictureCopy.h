#pragma once

#include "ShaderProgram.h"

namespace lj {

// Draws a picture (a texture) over the bound viewport, filtered: the sky's small picture spread
// over a view, the world's smaller buffer stretched over the window. A program of ours rather
// than the driver's framebuffer copy: a software rasteriser builds its copy the first time it is
// used for each pair of formats (a tenth of a second, in the middle of a frame), and the copy
// cannot skip the pixels something is already drawn on, which a depth test here does.
class PictureCopy {
public:
    // Builds the program the first time; false (logged once) when it does not build.
    bool Build();
    bool IsBuilt() const { return m_tried && m_program.IsValid(); }
    void Release();
    void Forget();

    // Where the picture goes: everywhere in the viewport (the depth test is turned off), or only
    // where the depth buffer still holds the far plane, nothing being drawn there yet (the depth
    // test must be on, passing equal depths, as a view's drawing has it).
    enum class Where { Everywhere, OnlyWhereEmpty };
    // Draws inTexture over the viewport, the texture's corners on the viewport's; blending, culling
    // and depth writes are off while it draws, and depth writes and culling come back on after.
    // Returns the draw calls made (1, or 0 when the program did not build).
    int Draw(GLuint inTexture, Where inWhere);

    // Gives inTexture (bound to GL_TEXTURE_2D on return) storage for an inWidth x inHeight picture
    // to draw into and then copy: RGBA8, filtered linearly, clamped at its edges.
    static void DefinePicture(GLuint inTexture, int inWidth, int inHeight);

private:
    ShaderProgram m_program;
    GLuint m_emptyVao = 0;
    GLint m_picture = -1;
    bool m_tried = false;
};

} // namespace lj
