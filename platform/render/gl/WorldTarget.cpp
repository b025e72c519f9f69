#include "WorldTarget.h"

#include "PictureCopy.h"
#include "core/Log.h"

namespace lj {

GLuint WorldTarget::Ensure(int inWidth, int inHeight) {
    if (m_framebuffer != 0 && inWidth == m_width && inHeight == m_height) return m_framebuffer;
    if (m_refused) return 0;
    Release();
    gl.GenFramebuffers(1, &m_framebuffer);
    gl.GenTextures(1, &m_colour);
    PictureCopy::DefinePicture(m_colour, inWidth, inHeight);
    gl.GenRenderbuffers(1, &m_depth);
    gl.BindRenderbuffer(GL_RENDERBUFFER, m_depth);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, inWidth, inHeight);
    gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_colour, 0);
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

int WorldTarget::ShowStretched(PictureCopy& ioCopy, int inWindowWidth, int inWindowHeight) const {
    if (m_framebuffer == 0) return 0;
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.Viewport(0, 0, inWindowWidth, inWindowHeight);
    gl.Disable(GL_SCISSOR_TEST);
    return ioCopy.Draw(m_colour, PictureCopy::Where::Everywhere);
}

void WorldTarget::Release() {
    if (m_framebuffer != 0) gl.DeleteFramebuffers(1, &m_framebuffer);
    if (m_colour != 0) gl.DeleteTextures(1, &m_colour);
    if (m_depth != 0) gl.DeleteRenderbuffers(1, &m_depth);
    Forget();
}

void WorldTarget::Forget() {
    m_framebuffer = m_colour = m_depth = 0;
    m_width = m_height = 0;
}

} // namespace lj
