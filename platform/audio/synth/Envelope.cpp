/*
 * Computes each level directly from the time asked for, keeping no state between calls, so times
 * may be asked for in any order.
 */
#include "Envelope.h"

#include <algorithm>
#include <cmath>

namespace lj {

namespace {
// In seconds: the floor for lengths that are divided by later, so a zero length never reaches a
// division.
constexpr float kShortest = 0.001f;
} // namespace

Envelope::Envelope(float inAttack, float inDecay, float inSustain, float inRelease)
    : m_attack(std::max(kShortest, inAttack)), m_decay(std::max(kShortest, inDecay)),
      m_sustain(std::clamp(inSustain, 0.0f, 1.0f)), m_release(std::max(kShortest, inRelease)) {}

float Envelope::LevelAt(float inSeconds, float inHeldSeconds) const {
    if (inSeconds < 0.0f) return 0.0f;
    auto held = [&](float t) {
        if (t < m_attack) return t / m_attack;
        if (t < m_attack + m_decay) return 1.0f - (1.0f - m_sustain) * ((t - m_attack) / m_decay);
        return m_sustain;
    };
    if (inSeconds < inHeldSeconds) return held(inSeconds);
    // The release starts from the level reached, not from sustain: attack 0.1, held 0.05 and
    // release 0.2 give 0.5 here, and 0.25 at 0.15 s.
    const float fromLevel = held(std::max(0.0f, inHeldSeconds));
    const float intoRelease = inSeconds - inHeldSeconds;
    if (intoRelease >= m_release) return 0.0f;
    return fromLevel * (1.0f - intoRelease / m_release);
}

float Envelope::Percussive(float inSeconds, float inAttack, float inTau) {
    if (inSeconds < 0.0f) return 0.0f;
    const float attack = std::max(kShortest, inAttack);
    if (inSeconds < attack) return inSeconds / attack;
    return std::exp(-(inSeconds - attack) / std::max(kShortest, inTau));
}

} // namespace lj
