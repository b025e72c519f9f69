#include "Texture.h"

#include "core/CheckedValue.h"
#include "core/Log.h"

#include <algorithm>
#include <atomic>
#include <system_error>

namespace lj {

namespace {

// Counting starts at 1, which leaves 0 free to mean no texture, as in DrawItem.
uint64_t NextTextureId() {
    static std::atomic<uint64_t> s_next{1};
    return s_next++;
}

// The lower bound of 1 also keeps PaintWith from dividing by zero.
int ClampSize(const std::string& inName, const char* inWhat, int inSize) {
    return ClampedToRange(inSize, 1, Texture::kMaxSize, inWhat, inName);
}

// Adding 0.5 rounds to the nearest byte instead of cutting off: 0.5 becomes 128.
uint8_t ToByte(float inValue) { return static_cast<uint8_t>(std::clamp(inValue, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Writes inColor into the pixel at outPixel: four bytes of RGBA, or the alpha alone for Alpha8.
void StorePixel(uint8_t* outPixel, Texture::Format inFormat, const Vec4& inColor) {
    if (inFormat == Texture::Format::Alpha8) {
        outPixel[0] = ToByte(inColor.a);
        return;
    }
    outPixel[0] = ToByte(inColor.r);
    outPixel[1] = ToByte(inColor.g);
    outPixel[2] = ToByte(inColor.b);
    outPixel[3] = ToByte(inColor.a);
}

} // namespace

Texture::Texture(std::string inName, int inWidth, int inHeight, Format inFormat)
    : Texture(std::move(inName), inWidth, inHeight, Painter(), inFormat) {}

Texture::Texture(std::string inName, int inWidth, int inHeight, Painter inPainter, Format inFormat)
    : m_name(std::move(inName)), m_format(inFormat),
      m_painter(inPainter ? std::make_shared<const Painter>(std::move(inPainter)) : nullptr), m_id(NextTextureId()) {
    m_width = ClampSize(m_name, "width", inWidth);
    m_height = ClampSize(m_name, "height", inHeight);
    if (!m_painter)
        m_pixels.assign(
            static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * static_cast<size_t>(BytesPerPixel()), 0);
}

void Texture::Paint() const {
    if (m_painting.valid()) {
        m_painting.get();
        return;
    }
    if (!m_painter || m_painted) return;
    m_painted = true;
    PaintWith(*m_painter);
}

void Texture::PaintAhead() const {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A page without threads (and without exceptions to say so): painted when first needed.
    return;
#endif
    // Pixels dropped once uploaded are not wanted again ahead of a read.
    if (!m_painter || m_painted || m_paintedBefore || m_painting.valid()) return;
    try {
        m_painting = std::async(std::launch::async, [this, painter = m_painter] { PaintWith(*painter); });
        m_painted = true;
    } catch (const std::system_error&) {
        // No thread to be had (a platform without them): painted when first needed, as ever.
    }
}

// A zero wait only polls. A finished run counts as done here even before Paint has collected the
// future.
bool Texture::IsPaintingAhead() const {
    return m_painting.valid() && m_painting.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

bool Texture::IsPainted() const { return (!m_painter || m_painted || m_paintedBefore) && !IsPaintingAhead(); }

bool Texture::DropPixels() const {
    if (m_ownerRemakes && !m_gone) {
        Paint();
        std::vector<uint8_t>().swap(m_pixels);
        m_gone = true;
        return true;
    }
    // Pixels written by hand are the only copy of what they show.
    if (!m_painter || !m_painted) return false;
    Paint();                     // a painting ahead finished first
    (void)HasSeeThroughTexels(); // read while the pixels are here
    std::vector<uint8_t>().swap(m_pixels);
    m_painted = false;
    m_paintedBefore = true;
    return true;
}

bool Texture::PixelsDropped() const { return m_gone || (m_paintedBefore && !m_painted); }

void Texture::PaintWith(const Painter& inPainter) const {
    const size_t bytes = static_cast<size_t>(BytesPerPixel());
    m_pixels.resize(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * bytes);
    uint8_t* p = m_pixels.data();
    const float stepU = 1.0f / static_cast<float>(m_width);
    const float stepV = 1.0f / static_cast<float>(m_height);
    for (int y = 0; y < m_height; ++y) {
        // Samples at pixel centres: a height of 4 gives v = 0.125, 0.375, 0.625 and 0.875.
        const float v = (static_cast<float>(y) + 0.5f) * stepV;
        for (int x = 0; x < m_width; ++x, p += bytes)
            StorePixel(p, m_format, inPainter((static_cast<float>(x) + 0.5f) * stepU, v));
    }
}

const std::vector<uint8_t>& Texture::Pixels() const {
    Paint();
    if (m_gone && !m_warnedGone) {
        m_warnedGone = true;
        Log::Warning("Texture '{}' was read after its pixels went to the GPU for good; it reads empty", m_name);
    }
    return m_pixels;
}

std::vector<uint8_t>& Texture::EditPixels() {
    Paint();
    // Written by hand from now on: the painter would no longer make what they show.
    m_painter.reset();
    return m_pixels;
}

bool Texture::HasSeeThroughTexels() const {
    if (m_isRenderTarget) return false;
    if (m_format == Format::Alpha8) return true;
    if (m_seeThroughRevision != m_revision) {
        const std::vector<uint8_t>& pixels = Pixels();
        bool seeThrough = false;
        for (size_t i = 3; i < pixels.size() && !seeThrough; i += 4) seeThrough = pixels[i] < 255;
        m_seeThrough = seeThrough;
        m_seeThroughRevision = m_revision;
    }
    return m_seeThrough;
}

// Sets no painter and allocates no pixels, so Paint finds nothing to do and Pixels returns an
// empty vector.
Texture::Texture(std::string inName, int inWidth, int inHeight, RenderTargetTag)
    : m_name(std::move(inName)), m_isRenderTarget(true), m_id(NextTextureId()) {
    m_width = ClampSize(m_name, "width", inWidth);
    m_height = ClampSize(m_name, "height", inHeight);
    m_wrap = Wrap::Clamp;
}

std::shared_ptr<Texture> Texture::RenderTarget(std::string inName, int inWidth, int inHeight) {
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<Texture>(new Texture(std::move(inName), inWidth, inHeight, RenderTargetTag{}));
}

Vec4 Texture::GetPixel(int inX, int inY) const {
    if (m_isRenderTarget || m_gone || inX < 0 || inY < 0 || inX >= m_width || inY >= m_height) return Vec4(0.0f);
    Paint();
    const size_t index = static_cast<size_t>(inY) * static_cast<size_t>(m_width) + static_cast<size_t>(inX);
    if (m_format == Format::Alpha8) return Vec4(1.0f, 1.0f, 1.0f, static_cast<float>(m_pixels[index]) / 255.0f);
    const uint8_t* p = &m_pixels[index * 4u];
    return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Texture::SetPixel(int inX, int inY, const Vec4& inColor) {
    if (m_isRenderTarget || m_gone || inX < 0 || inY < 0 || inX >= m_width || inY >= m_height) return;
    Paint();
    m_painter.reset();
    const size_t index = static_cast<size_t>(inY) * static_cast<size_t>(m_width) + static_cast<size_t>(inX);
    StorePixel(&m_pixels[index * static_cast<size_t>(BytesPerPixel())], m_format, inColor);
}

} // namespace lj
