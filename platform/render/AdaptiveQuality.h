#pragma once

#include <array>
#include <cstddef>

namespace lj {

struct AdaptiveQualitySettings {
    bool shadows = true;             // sun shadows wanted at all
    bool adaptiveShadows = true;     // they may be left out while frames are slow
    bool adaptiveResolution = true;  // the world may be drawn smaller while frames are slow
    float smallestWorldScale = 0.6f; // clamped to 0.25..1
};

// What a renderer may give up on a device too slow for it, decided from the lengths of the frames
// it draws: first the sun's shadows, then the world's pixels, a fifth less each way at each step
// down to smallestWorldScale; each comes back only when frames leave room to spare. Decides once
// every 60 frames from their median, so a hitch changes nothing. No GL: a test feeds it lengths.
class AdaptiveQuality {
public:
    using Settings = AdaptiveQualitySettings;
    enum class Change { None, ShadowsLeftOut, WorldSmaller, WorldFullSize, ShadowsBack };

    explicit AdaptiveQuality(const Settings& inSettings = Settings()) : m_settings(inSettings) {}
    void SetShadowsWanted(bool inShadows) { m_settings.shadows = inShadows; }

    // One frame drawn, inLengthMs after the one before it; negative when unknown (the first).
    // Lengths above 250 ms (a pause, loading) count for nothing. Returns what changed, with a log
    // line saying why.
    Change FrameDrawn(double inLengthMs);

    bool ShadowsHeldBack() const { return m_shadowsHeldBack; }
    // Whether the quality stands: a first window of frames judged, or nothing it may change.
    bool Settled() const {
        return m_judged || !((m_settings.adaptiveShadows && m_settings.shadows) || m_settings.adaptiveResolution);
    }
    // The share of the window's size each way at which the world is drawn.
    float WorldScale() const { return m_worldScale; }

    // Slower than this: a 60 Hz screen is missed, the sun's shadows first go.
    static constexpr float kTooSlowForShadowsMs = 18.0f;
    // Slower than this with shadows out: the world gets smaller.
    static constexpr float kSlowerThanTheScreenMs = 16.7f;
    // Quicker than this: what was given up comes back, full size first.
    static constexpr float kRoomToSpareMs = 10.0f;

private:
    Settings m_settings;
    std::array<float, 60> m_frameTimes{};
    size_t m_frameTimeCount = 0;
    bool m_shadowsHeldBack = false;
    bool m_judged = false;
    float m_worldScale = 1.0f;
};

} // namespace lj
