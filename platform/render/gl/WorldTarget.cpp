/*
 * Keeps an offscreen framebuffer with colour and depth renderbuffers at the requested size and
 * blits its colour to the window. Ensure is called before drawing and ShowStretched after it; both
 * rely on the stored name and size, which Release and Forget reset.
 */
#include "WorldTarget.h"

#include "core/Log.h"

namespace lj {

// Callers must bind the returned name themselves: a reused buffer is not bound here, and a new one
// is unbound again.
GLuint WorldTarget::Ensure(int inWidth, int inHeight) {
    if (m_framebuffer != 0 && inWidth == m_width && inHeight == m_height) return m_framebuffer;
    // After one refusal further calls return 0 at once, whatever size they ask for.
    if (m_refused) return 0;
    // The old objects go first, since generating new names would overwrite theirs.
    Release();
    gl.GenFramebuffers(1, &m_framebuffer);
    // Renderbuffers suffice because the result is blitted and never sampled as a texture.
    gl.GenRenderbuffers(1, &m_colour);
    gl.GenRenderbuffers(1, &m_depth);
    gl.BindRenderbuffer(GL_RENDERBUFFER, m_colour);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, inWidth, inHeight);
    gl.BindRenderbuffer(GL_RENDERBUFFER, m_depth);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, inWidth, inHeight);
    gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    const bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log::Warning("Renderer: the driver refused a {}x{} buffer for the world; it is drawn at full size", inWidth,
                     inHeight);
        Release();
        m_refused = true;
        return 0;
    }
    m_width = inWidth;
    m_height = inHeight;
    return m_framebuffer;
}

void WorldTarget::ShowStretched(int inWindowWidth, int inWindowHeight) const {
    if (m_framebuffer == 0) return;
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The whole buffer maps to the whole window, so differing proportions would distort the
    // picture.
    gl.BlitFramebuffer(0, 0, m_width, m_height, 0, 0, inWindowWidth, inWindowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void WorldTarget::Release() {
    if (m_framebuffer != 0) gl.DeleteFramebuffers(1, &m_framebuffer);
    if (m_colour != 0) gl.DeleteRenderbuffers(1, &m_colour);
    if (m_depth != 0) gl.DeleteRenderbuffers(1, &m_depth);
    Forget();
}

void WorldTarget::Forget() {
    m_framebuffer = m_colour = m_depth = 0;
    m_width = m_height = 0;
}

} // namespace lj
