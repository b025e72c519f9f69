/*
 * Keeps an offscreen framebuffer with one colour and one depth renderbuffer, both of the size last
 * asked for. Resize() builds all three names together and tears them down together, so a half-made
 * target does not survive a failure. Release() deletes through a live context, while Forget() only
 * clears the fields and serves when the context has already taken the objects with it.
 */
#include "FrameTarget.h"

#include "core/Log.h"

namespace lj {

FrameTarget::~FrameTarget() { Release(); }

bool FrameTarget::Resize(int inWidth, int inHeight) {
    // The framebuffer name is part of the test because a failed or released target has size 0x0
    // and no name, so the same size asked for again is tried afresh.
    if (m_framebuffer != 0 && inWidth == m_width && inHeight == m_height) return true;
    Release();
    gl.GenRenderbuffers(1, &m_color);
    gl.BindRenderbuffer(GL_RENDERBUFFER, m_color);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, inWidth, inHeight);
    gl.GenRenderbuffers(1, &m_depth);
    gl.BindRenderbuffer(GL_RENDERBUFFER, m_depth);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, inWidth, inHeight);
    gl.GenFramebuffers(1, &m_framebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_color);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    const bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The window's framebuffer is bound again on both outcomes, so callers must bind Framebuffer()
    // themselves before drawing.
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log::Warning("Renderer: a {}x{} frame buffer is not available", inWidth, inHeight);
        Release();
        return false;
    }
    m_width = inWidth;
    m_height = inHeight;
    return true;
}

void FrameTarget::Release() {
    // Without a loaded table the delete pointers are null, as when this object is destroyed before
    // a context was ever made.
    if (gl.IsLoaded()) {
        if (m_framebuffer != 0) gl.DeleteFramebuffers(1, &m_framebuffer);
        if (m_color != 0) gl.DeleteRenderbuffers(1, &m_color);
        if (m_depth != 0) gl.DeleteRenderbuffers(1, &m_depth);
    }
    Forget();
}

void FrameTarget::Forget() {
    m_framebuffer = m_color = m_depth = 0;
    m_width = m_height = 0;
}

} // namespace lj
