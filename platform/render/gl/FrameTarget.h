#pragma once

#include "GlApi.h"

namespace lj {

// The renderer's own framebuffer for the screen: colour and depth of the window's size. Every
// frame is drawn here and copied to the window, so the last frame can always be read back
// (screenshots, tests) after it was shown.
class FrameTarget {
public:
    FrameTarget() = default;
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    // (Re)makes the buffers when the size changed. False, with a log line, when GL refuses them.
    bool Resize(int inWidth, int inHeight);
    GLuint Framebuffer() const { return m_framebuffer; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    void Release();
    void Forget();

private:
    GLuint m_framebuffer = 0;
    GLuint m_color = 0;
    GLuint m_depth = 0;
    int m_width = 0;
    int m_height = 0;
};

} // namespace lj
