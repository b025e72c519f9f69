#include "GpuTextures.h"

#include "core/Log.h"

#include <algorithm>

namespace lj {

GpuTextures::~GpuTextures() { Release(); }

void GpuTextures::Init() {
    const uint8_t white[4] = {255, 255, 255, 255};
    gl.GenTextures(1, &m_white);
    gl.BindTexture(GL_TEXTURE_2D, m_white);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; with only level 0 the texture would be
    // incomplete and would not sample as white.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GpuTextures::Entry& GpuTextures::Find(const std::shared_ptr<Texture>& inTexture) {
    // Indexing adds an empty entry for an unknown id, and a texture name of 0 marks it as new.
    Entry& entry = m_entries[inTexture->Id()];
    if (entry.texture == 0) {
        entry.owner = inTexture;
        gl.GenTextures(1, &entry.texture);
        // Any value other than the current revision would do: at revision 7 this stores 8,
        // UpToDate() sees 8 != 7 and uploads, and Upload() then stores 7.
        entry.revision = inTexture->Revision() + 1; // forces the first upload
    }
    return entry;
}

GpuTextures::Entry& GpuTextures::UpToDate(const std::shared_ptr<Texture>& inTexture) {
    Entry& entry = Find(inTexture);
    if (entry.revision != inTexture->Revision()) Upload(*inTexture, entry);
    return entry;
}

GLuint GpuTextures::Get(const std::shared_ptr<Texture>& inTexture) {
    return inTexture ? UpToDate(inTexture).texture : m_white;
}

bool GpuTextures::IsUpToDate(const std::shared_ptr<Texture>& inTexture) const {
    if (!inTexture) return true;
    const auto it = m_entries.find(inTexture->Id());
    return it != m_entries.end() && it->second.revision == inTexture->Revision();
}

bool GpuTextures::IsSeeThrough(const std::shared_ptr<Texture>& inTexture) const {
    return inTexture && inTexture->HasSeeThroughTexels();
}

void GpuTextures::Upload(const Texture& inTexture, Entry& ioEntry) {
    ioEntry.revision = inTexture.Revision();
    gl.BindTexture(GL_TEXTURE_2D, ioEntry.texture);
    const bool linear = inTexture.GetFilter() == Texture::Filter::Linear;
    const GLint wrap = inTexture.GetWrap() == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    if (inTexture.IsRenderTarget()) {
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, inTexture.Width(), inTexture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                      nullptr);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        return;
    }
    const std::vector<uint8_t>& pixels = inTexture.Pixels();
    // A texture whose pixels went for good (see Texture::OwnerRemakesIt) gets storage only.
    const bool whole = pixels.size() == static_cast<size_t>(inTexture.Width()) *
                                            static_cast<size_t>(inTexture.Height()) *
                                            static_cast<size_t>(inTexture.BytesPerPixel());
    const uint8_t* data = whole ? pixels.data() : nullptr;
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (inTexture.GetFormat() == Texture::Format::Alpha8) {
        // One byte of coverage, read by the shaders as white with that alpha.
#ifdef __EMSCRIPTEN__
        // WebGL 2 knows no swizzle; luminance-alpha reads as (l, l, l, a) at two bytes a pixel.
        m_coveragePairs.resize(pixels.size() * 2);
        for (size_t i = 0; i < pixels.size(); ++i) {
            m_coveragePairs[2 * i] = 255;
            m_coveragePairs[2 * i + 1] = pixels[i];
        }
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, inTexture.Width(), inTexture.Height(), 0,
                      GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, whole ? m_coveragePairs.data() : nullptr);
#else
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, inTexture.Width(), inTexture.Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                      data);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
#endif
    } else {
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, inTexture.Width(), inTexture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                      data);
    }
    // Mipmaps keep far ledges from shimmering. The nearest level is enough: blending two levels
    // costs a software rasteriser half again per lookup for a difference hardly anyone sees.
    if (inTexture.HasMipmaps() && whole) {
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
#ifdef __EMSCRIPTEN__
        gl.GenerateMipmap(GL_TEXTURE_2D);
#else
        // Made here rather than by the driver: a software rasteriser makes them with a program it
        // builds at its first use, which costs a tenth of a second in the middle of a frame.
        const bool coverage = inTexture.GetFormat() == Texture::Format::Alpha8;
        UploadMipmaps(inTexture, coverage ? GL_R8 : GL_RGBA8, coverage ? GL_RED : GL_RGBA);
#endif
    } else {
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    }
    // The driver holds its own copy now; a painted image can be painted again should it be needed.
    inTexture.DropPixels();
}

void GpuTextures::UploadMipmaps(const Texture& inTexture, GLint inInternalFormat, GLenum inFormat) {
    const size_t bytes = static_cast<size_t>(inTexture.BytesPerPixel());
    const std::vector<uint8_t>& top = inTexture.Pixels();
    int width = inTexture.Width();
    int height = inTexture.Height();
    const uint8_t* above = top.data();
    for (int level = 1; width > 1 || height > 1; ++level) {
        const int w = std::max(1, width / 2);
        const int h = std::max(1, height / 2);
        m_level.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * bytes);
        for (int y = 0; y < h; ++y) {
            const size_t y0 = static_cast<size_t>(std::min(2 * y, height - 1));
            const size_t y1 = static_cast<size_t>(std::min(2 * y + 1, height - 1));
            for (int x = 0; x < w; ++x) {
                const size_t x0 = static_cast<size_t>(std::min(2 * x, width - 1));
                const size_t x1 = static_cast<size_t>(std::min(2 * x + 1, width - 1));
                const size_t row = static_cast<size_t>(width);
                uint8_t* out =
                    &m_level[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * bytes];
                for (size_t c = 0; c < bytes; ++c) {
                    const unsigned sum = above[(y0 * row + x0) * bytes + c] + above[(y0 * row + x1) * bytes + c] +
                                         above[(y1 * row + x0) * bytes + c] + above[(y1 * row + x1) * bytes + c];
                    out[c] = static_cast<uint8_t>((sum + 2) / 4);
                }
            }
        }
        gl.TexImage2D(GL_TEXTURE_2D, level, inInternalFormat, w, h, 0, inFormat, GL_UNSIGNED_BYTE, m_level.data());
        m_levelAbove.swap(m_level);
        above = m_levelAbove.data();
        width = w;
        height = h;
    }
}

GLuint GpuTextures::Framebuffer(const std::shared_ptr<Texture>& inTarget) {
    if (!inTarget || !inTarget->IsRenderTarget()) return 0;
    // Get() allocates the texture's storage, which must exist before it can be attached, and
    // creates the entry looked up next.
    const GLuint texture = Get(inTarget);
    Entry& entry = m_entries[inTarget->Id()];
    if (entry.framebuffer != 0) return entry.framebuffer;
    // An earlier attempt failed. Giving up here keeps the same warning from being logged and the
    // same objects from being rebuilt on each call.
    if (!entry.complete) return 0;
    gl.GenRenderbuffers(1, &entry.depth);
    gl.BindRenderbuffer(GL_RENDERBUFFER, entry.depth);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, inTarget->Width(), inTarget->Height());
    gl.GenFramebuffers(1, &entry.framebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, entry.framebuffer);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, entry.depth);
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Warning("Render target '{}' ({}x{}) cannot be drawn into; its camera is skipped", inTarget->Name(),
                     inTarget->Width(), inTarget->Height());
        gl.DeleteFramebuffers(1, &entry.framebuffer);
        gl.DeleteRenderbuffers(1, &entry.depth);
        entry.framebuffer = entry.depth = 0;
        entry.complete = false;
    }
    // The window's framebuffer is bound again after success and failure alike. A caller that wants
    // to draw into the target binds the returned name itself.
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    return entry.framebuffer;
}

// Leaves the names in the entry, so the callers must drop it right after: Sweep() erases it, and
// Release() clears the whole map.
void GpuTextures::Delete(Entry& ioEntry) {
    if (ioEntry.framebuffer != 0) gl.DeleteFramebuffers(1, &ioEntry.framebuffer);
    if (ioEntry.depth != 0) gl.DeleteRenderbuffers(1, &ioEntry.depth);
    if (ioEntry.texture != 0) gl.DeleteTextures(1, &ioEntry.texture);
}

void GpuTextures::Sweep() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.owner.expired()) {
            Delete(it->second);
            // Erasing invalidates this iterator, so the loop continues from the one erase()
            // returns.
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

void GpuTextures::Release() {
    if (gl.IsLoaded()) {
        for (auto& [id, entry] : m_entries) Delete(entry);
        if (m_white != 0) gl.DeleteTextures(1, &m_white);
    }
    Forget();
}

void GpuTextures::Forget() {
    // Marks of failed render targets go too, so a new context gets a fresh try at them.
    m_entries.clear();
    m_white = 0;
}

} // namespace lj
