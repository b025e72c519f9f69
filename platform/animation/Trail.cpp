/*
 * Records an object's path in a ring of points, where m_first is the slot of the oldest and
 * m_count says how many are in use. Each Animate ages the points, drops those past their time,
 * then either moves the newest point or appends one. Only position and age are stored; width and
 * colour are worked out from the age when a renderer asks.
 */
#include "Trail.h"

#include "core/CheckedValue.h"
#include "core/SceneObject.h"
#include "core/Transform.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace lj {

namespace {

constexpr int kMaxCapacity = 1024;

void Check(float& ioValue, float inMin, float inMax, float inDefault, const char* inField) {
    ioValue = InRangeOr(ioValue, inMin, inMax, inDefault, inField, "trail");
}

} // namespace

Trail::Trail() { SetSettings(Settings{}); }

Trail::Trail(const Settings& inSettings) { SetSettings(inSettings); }

// Takes the settings only; the copy starts without points.
Trail::Trail(const Trail& inOther) : ComponentOf(inOther) { SetSettings(inOther.m_settings); }

void Trail::SetSettings(const Settings& inSettings) {
    const Settings defaults;
    Settings s = inSettings;
    s.capacity = ClampedToRange(s.capacity, 2, kMaxCapacity, "capacity", "trail");
    constexpr float kHuge = 1e6f;
    Check(s.time, 0.001f, kHuge, defaults.time, "time");
    Check(s.minVertexDistance, 0.0f, kHuge, defaults.minVertexDistance, "minimum vertex distance");
    Check(s.startWidth, 0.0f, kHuge, defaults.startWidth, "start width");
    Check(s.endWidth, 0.0f, kHuge, defaults.endWidth, "end width");
    m_settings = s;
    m_ring.assign(static_cast<size_t>(s.capacity), Point{Vec3(0.0f), 0.0f});
    Clear();
}

const Trail::Point& Trail::PointAt(size_t inIndex) const {
    assert(inIndex < m_count && "read points below PointCount()");
    // Wraps round the ring: with 4 slots and the oldest in slot 3, index 2 is slot 1.
    return m_ring[(m_first + std::min(inIndex, m_count - 1)) % m_ring.size()];
}

float Trail::AgeFraction(size_t inIndex) const {
    return std::clamp(PointAt(inIndex).age / m_settings.time, 0.0f, 1.0f);
}

float Trail::WidthScale() const { return GetTransform().LossyScale().y; }

float Trail::WidthAt(size_t inIndex) const {
    const float t = AgeFraction(inIndex);
    return (m_settings.startWidth + (m_settings.endWidth - m_settings.startWidth) * t) * WidthScale();
}

Vec4 Trail::ColourAt(size_t inIndex) const {
    const float t = AgeFraction(inIndex);
    return m_settings.startColour + (m_settings.endColour - m_settings.startColour) * t;
}

void Trail::Clear() {
    m_first = 0;
    m_count = 0;
}

void Trail::OnHide() { Clear(); }

void Trail::DropOldest() {
    m_first = (m_first + 1) % m_ring.size();
    --m_count;
}

void Trail::Animate(float inDeltaTime) {
    const float dt = std::max(inDeltaTime, 0.0f);
    for (size_t i = 0; i < m_count; ++i) Slot(i).age += dt;
    // The newest point is the object itself and stays; older ones leave when their time is up.
    while (m_count > 1 && Slot(0).age > m_settings.time) DropOldest();

    const Vec3 position = GetTransform().Position();
    // The newest point follows the object until it has moved far enough to leave a point behind.
    if (m_count >= 2 && glm::distance(Slot(m_count - 2).position, position) < m_settings.minVertexDistance) {
        // The distance is taken from the second newest point, which no longer moves. At 0.04 units
        // a frame and a minimum of 0.1, the newest point slides from 0.04 to 0.08; at 0.12 it is
        // left at 0.08 and a new one is added.
        Slot(m_count - 1) = {position, 0.0f};
        return;
    }
    // Makes room first, as the slot after the newest in a full ring is the oldest point's.
    if (m_count == m_ring.size()) DropOldest();
    Slot(m_count) = {position, 0.0f};
    ++m_count;
}

} // namespace lj
