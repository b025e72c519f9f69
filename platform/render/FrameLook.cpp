#include "FrameLook.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace lj {

namespace {

constexpr uint64_t kHashPrime = 0x100000001b3ull;
// Views and turns a frame has at most: a few cameras.
constexpr size_t kViewCapacity = 16;

} // namespace

FrameLook::FrameLook(size_t inItemCapacity) : m_capacity(inItemCapacity) {
    for (Description* description : {&m_shown, &m_told}) {
        description->items.reserve(m_capacity);
        description->views.reserve(kViewCapacity);
        description->turns.reserve(kViewCapacity);
    }
}

void FrameLook::Begin(double inTime) {
    m_told.time = inTime;
    m_told.valid = true;
    m_told.overflow = false;
    m_told.exact = kHashStart;
    m_told.items.clear();
    m_told.views.clear();
    m_told.turns.clear();
}

void FrameLook::Exact(const void* inBytes, size_t inSize) { m_told.exact = Mix(m_told.exact, inBytes, inSize); }

uint64_t FrameLook::Mix(uint64_t inHash, const void* inBytes, size_t inSize) {
    // Eight bytes a step: a frame's interface is tens of kilobytes.
    const auto* bytes = static_cast<const unsigned char*>(inBytes);
    uint64_t hash = inHash;
    size_t i = 0;
    for (; i + 8 <= inSize; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        hash = (hash ^ word) * kHashPrime;
        hash ^= hash >> 29;
    }
    for (; i < inSize; ++i) hash = (hash ^ bytes[i]) * kHashPrime;
    return hash;
}

void FrameLook::View(const Mat4& inViewProjection, int inWidth, int inHeight) {
    ExactValue(inViewProjection);
    ExactValue(inWidth);
    ExactValue(inHeight);
    if (m_told.views.size() == m_told.views.capacity()) {
        m_told.overflow = true;
        return;
    }
    m_told.views.push_back({inViewProjection, inWidth, inHeight});
}

void FrameLook::Item(const void* inKey, uint64_t inState, const Mat4& inWorld, const Vec3& inHalfSize) {
    if (m_told.items.size() == m_told.items.capacity() || m_told.views.empty()) {
        m_told.overflow = true;
        return;
    }
    m_told.items.push_back({inKey, inState, inWorld, inHalfSize, m_told.views.size() - 1});
}

void FrameLook::Turn(float inDegrees, float inPixelsPerDegree) {
    if (m_told.turns.size() == m_told.turns.capacity()) {
        m_told.overflow = true;
        return;
    }
    ExactValue(inPixelsPerDegree);
    m_told.turns.push_back({inDegrees, inPixelsPerDegree});
}

float FrameLook::ScreenMotion(const Mat4& inViewProjection, int inWidth, int inHeight, const Mat4& inBefore,
                              const Mat4& inNow, const Vec3& inHalfSize) {
    if (inBefore == inNow) return 0.0f;
    // A move is the same linear map at every point, so no point of the box around the object
    // moves further than one of its corners.
    const Mat4 before = inViewProjection * inBefore;
    const Mat4 now = inViewProjection * inNow;
    const Vec2 half(0.5f * static_cast<float>(inWidth), 0.5f * static_cast<float>(inHeight));
    float most = 0.0f;
    for (int corner = 0; corner < 8; ++corner) {
        const Vec4 local((corner & 1) ? inHalfSize.x : -inHalfSize.x, (corner & 2) ? inHalfSize.y : -inHalfSize.y,
                         (corner & 4) ? inHalfSize.z : -inHalfSize.z, 1.0f);
        const Vec4 a = before * local;
        const Vec4 b = now * local;
        // Near or behind the eye a small move can be a large one on screen.
        constexpr float kNearW = 1e-3f;
        if (a.w < kNearW || b.w < kNearW) return std::numeric_limits<float>::infinity();
        const Vec2 from = Vec2(a.x, a.y) / a.w * half;
        const Vec2 to = Vec2(b.x, b.y) / b.w * half;
        most = std::max(most, glm::length(to - from));
    }
    return most;
}

bool FrameLook::OnlyMoved() const {
    const Description& s = m_shown;
    const Description& t = m_told;
    if (!s.valid || !t.valid || s.overflow || t.overflow || s.exact != t.exact || s.items.size() != t.items.size() ||
        s.views.size() != t.views.size() || s.turns.size() != t.turns.size())
        return false;
    for (size_t i = 0; i < t.items.size(); ++i) {
        const ItemLook& a = s.items[i];
        const ItemLook& b = t.items[i];
        if (a.key != b.key || a.state != b.state || a.view != b.view || a.halfSize != b.halfSize) return false;
    }
    return true;
}

bool FrameLook::LooksSame() const {
    // Nothing but moves, and none of them shows.
    if (!OnlyMoved()) return false;
    const Description& s = m_shown;
    const Description& t = m_told;
    for (size_t i = 0; i < t.turns.size(); ++i)
        if (std::abs(t.turns[i].degrees - s.turns[i].degrees) * t.turns[i].pixelsPerDegree >= kStillPixels)
            return false;
    for (size_t i = 0; i < t.items.size(); ++i) {
        const ItemLook& a = s.items[i];
        const ItemLook& b = t.items[i];
        const ViewLook& view = t.views[b.view];
        if (ScreenMotion(view.viewProjection, view.width, view.height, a.world, b.world, b.halfSize) >= kStillPixels)
            return false;
    }
    return true;
}

void FrameLook::Shown() {
    if (!m_told.valid) return;
    std::swap(m_shown, m_told);
    m_told.valid = false;
}

} // namespace lj
