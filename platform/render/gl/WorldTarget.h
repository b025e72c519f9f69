#pragma once

#include "GlApi.h"

namespace lj {

class PictureCopy;

// An offscreen colour and depth buffer that the world is drawn into at fewer pixels than the
// window has, then stretched over the window (the interface is drawn after, at full sharpness).
// Its memory is held only while it is in use.
class WorldTarget {
public:
    // The framebuffer of that size, made or remade as needed; 0 (logged once) if the driver
    // refuses it, and the world is then drawn straight into the window.
    GLuint Ensure(int inWidth, int inHeight);
    // Stretches what was drawn over the window's framebuffer of that size (bound afterwards).
    // Returns the draw calls made.
    int ShowStretched(PictureCopy& ioCopy, int inWindowWidth, int inWindowHeight) const;

    void Release();
    void Forget();

private:
    GLuint m_framebuffer = 0;
    GLuint m_colour = 0; // a texture, which the stretch reads
    GLuint m_depth = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_refused = false;
};

} // namespace lj
