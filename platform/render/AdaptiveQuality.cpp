#include "AdaptiveQuality.h"

#include "core/Log.h"

#include <algorithm>

namespace lj {

AdaptiveQuality::Change AdaptiveQuality::FrameDrawn(double inLengthMs) {
    const bool mayDropShadows = m_settings.adaptiveShadows && m_settings.shadows;
    const float smallestScale = std::clamp(m_settings.smallestWorldScale, 0.25f, 1.0f);
    const bool mayShrinkWorld = m_settings.adaptiveResolution && m_worldScale > smallestScale;
    if ((!mayDropShadows && !m_settings.adaptiveResolution) || inLengthMs < 0.0 || inLengthMs > 250.0)
        return Change::None;
    m_frameTimes[m_frameTimeCount++] = static_cast<float>(inLengthMs);
    if (m_frameTimeCount < m_frameTimes.size()) return Change::None;
    m_frameTimeCount = 0;
    m_judged = true;
    auto sorted = m_frameTimes;
    const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    const float median = *middle;
    // The sun's shadows cost a slow device about a third of its frame: they go before its pixels.
    const bool shadowsOut = !m_settings.shadows || m_shadowsHeldBack;
    if (mayDropShadows && !m_shadowsHeldBack && median > kTooSlowForShadowsMs) {
        m_shadowsHeldBack = true;
        Log::Info("Renderer: frames take {:.1f} ms; sun shadows are left out to keep up (blob shadows stay)", median);
        return Change::ShadowsLeftOut;
    }
    if (mayShrinkWorld && shadowsOut && median > kSlowerThanTheScreenMs) {
        constexpr float kStep = 0.8f;
        m_worldScale = std::max(smallestScale, m_worldScale * kStep);
        Log::Info("Renderer: frames take {:.1f} ms; the world is drawn at {:.0f}% size to keep up", median,
                  m_worldScale * 100.0f);
        return Change::WorldSmaller;
    }
    if (m_worldScale < 1.0f && median < kRoomToSpareMs) {
        m_worldScale = 1.0f;
        Log::Info("Renderer: frames take {:.1f} ms; the world is drawn at full size again", median);
        return Change::WorldFullSize;
    }
    if (m_shadowsHeldBack && median < kRoomToSpareMs) {
        m_shadowsHeldBack = false;
        Log::Info("Renderer: frames take {:.1f} ms; sun shadows are back", median);
        return Change::ShadowsBack;
    }
    return Change::None;
}

} // namespace lj
