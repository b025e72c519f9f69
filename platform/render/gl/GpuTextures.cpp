/*
 * Maps texture ids to GL copies and refreshes a copy when its stored revision differs from the
 * texture's. Get() and IsSeeThrough() both go through UpToDate(), so either may create or upload a
 * texture and leave it bound to the active unit. Framebuffer() builds on Get() and adds a depth
 * buffer and framebuffer to the same entry. Entries hold their textures weakly, so the cache does
 * not keep them alive; Sweep() drops those whose owner is gone. Init() must run before the white
 * fallback is used, and again after Release() or Forget().
 */
#include "GpuTextures.h"

#include "core/Log.h"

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

bool GpuTextures::IsSeeThrough(const std::shared_ptr<Texture>& inTexture) {
    // The upload must come first, since the flag is worked out from the pixels there. Null stands
    // for the opaque white texture, hence false.
    return inTexture && UpToDate(inTexture).seeThrough;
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
        // A null pixel pointer allocates storage with undefined contents, which the camera's
        // drawing then fills. There are no pixels to scan, so the target counts as opaque.
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, inTexture.Width(), inTexture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                      nullptr);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        ioEntry.seeThrough = false;
        return;
    }
    const std::vector<uint8_t>& pixels = inTexture.Pixels();
    // Rows are tightly packed. With the default alignment of 4, a one-byte-per-pixel image 5 wide
    // would be read as 8 bytes a row and come out skewed.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (inTexture.GetFormat() == Texture::Format::Alpha8) {
        // One byte of coverage, read by the shaders as white with that alpha.
#ifdef __EMSCRIPTEN__
        // WebGL 2 knows no swizzle; luminance-alpha reads as (l, l, l, a) at two bytes a pixel.
        m_coveragePairs.resize(pixels.size() * 2);
        // A coverage byte of 128 becomes the pair 255, 128, which the shader reads as (1, 1, 1,
        // 0.5).
        for (size_t i = 0; i < pixels.size(); ++i) {
            m_coveragePairs[2 * i] = 255;
            m_coveragePairs[2 * i + 1] = pixels[i];
        }
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, inTexture.Width(), inTexture.Height(), 0,
                      GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, m_coveragePairs.data());
#else
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, inTexture.Width(), inTexture.Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                      pixels.data());
        // The single red channel is routed to alpha and the colours are fixed at one, giving the
        // shaders the same result as the pairs above.
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
#endif
        ioEntry.seeThrough = true;
    } else {
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, inTexture.Width(), inTexture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                      pixels.data());
        bool seeThrough = false;
        // Alpha is every fourth byte, starting at index 3. The scan stops at the first value below
        // 255, so only a fully opaque image is read to its end.
        for (size_t i = 3; i < pixels.size() && !seeThrough; i += 4) seeThrough = pixels[i] < 255;
        ioEntry.seeThrough = seeThrough;
    }
    // Mipmaps keep far ledges from shimmering. The nearest level is enough: blending two levels
    // costs a software rasteriser half again per lookup for a difference hardly anyone sees.
    if (inTexture.HasMipmaps()) {
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        gl.GenerateMipmap(GL_TEXTURE_2D);
    } else {
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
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
