#pragma once

#include "core/Component.h"

namespace lj {
class AudioSource;
class TouchControls;
} // namespace lj

// Ends the jetpack's looping hiss when thrust is let go (or the run stops), with a short release,
// so the hiss lasts exactly as long as the push. The motor's input starts it when thrust is held;
// this sits on the same object, beside that audio source.
class JetpackHissRelease : public lj::ComponentOf<JetpackHissRelease> {
public:
    // Long enough to sound like the jet dying away, short enough to follow the finger.
    static constexpr float kReleaseSeconds = 0.12f;

    void OnFirstRun() override;
    void OnFrame() override;
    void RemapReferences(const lj::CloneMap& inMap) override;

private:
    lj::AudioSource* m_hiss = nullptr;
    lj::TouchControls* m_input = nullptr;
};
