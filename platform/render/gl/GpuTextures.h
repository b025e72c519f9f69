#pragma once

#include "GlApi.h"
#include "render/Texture.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace lj {

// The GPU copies of lj::Textures, made the first time a texture is drawn and uploaded again when
// its revision moves. Render targets get a framebuffer with a depth buffer. Copies of textures
// that nobody holds any more are freed by Sweep().
class GpuTextures {
public:
    GpuTextures() = default;
    ~GpuTextures();
    GpuTextures(const GpuTextures&) = delete;
    GpuTextures& operator=(const GpuTextures&) = delete;

    // Makes the 1x1 white texture used for "no texture".
    void Init();
    // The GL texture for inTexture (white when null), uploaded if needed.
    GLuint Get(const std::shared_ptr<Texture>& inTexture);
    // True when inTexture has texels that are not fully opaque: surfaces showing it must cut those
    // texels away; others skip that test. Known from its pixels, with nothing uploaded.
    bool IsSeeThrough(const std::shared_ptr<Texture>& inTexture) const;
    // True when Get would hand out inTexture's copy as it is, with nothing to paint or upload.
    bool IsUpToDate(const std::shared_ptr<Texture>& inTexture) const;
    GLuint White() const { return m_white; }
    // The framebuffer a camera draws into for that render target; 0 when it cannot be made.
    GLuint Framebuffer(const std::shared_ptr<Texture>& inTarget);

    // Frees the copies of textures that no longer exist. Cheap; call now and then.
    void Sweep();
    // Deletes everything (the context is still alive).
    void Release();
    // Drops every name without deleting (the context is gone).
    void Forget();

    size_t Count() const { return m_entries.size(); }

private:
    struct Entry {
        std::weak_ptr<Texture> owner;
        GLuint texture = 0;
        GLuint framebuffer = 0;
        GLuint depth = 0;
        uint32_t revision = 0;
        bool complete = true;
    };
    Entry& Find(const std::shared_ptr<Texture>& inTexture);
    // inTexture's entry, its GPU copy uploaded again if the texture changed since.
    Entry& UpToDate(const std::shared_ptr<Texture>& inTexture);
    void Upload(const Texture& inTexture, Entry& ioEntry);
    // The smaller levels of the bound texture, each made from the one above by averaging squares
    // of four texels, uploaded one by one down to a single texel.
    void UploadMipmaps(const Texture& inTexture, GLint inInternalFormat, GLenum inFormat);
    void Delete(Entry& ioEntry);

    std::unordered_map<uint64_t, Entry> m_entries;
    GLuint m_white = 0;
    // WebGL 2 has no texture swizzle: coverage textures go up as white-and-alpha pairs built here,
    // kept between uploads so a changing glyph atlas costs no allocation.
    std::vector<uint8_t> m_coveragePairs;
    // The mipmap level being made and the one it is made from (see UploadMipmaps).
    std::vector<uint8_t> m_level;
    std::vector<uint8_t> m_levelAbove;
};

} // namespace lj
