#pragma once

namespace lj {

// Attack, decay, sustain, release: the loudness of a note over time, from 0 to 1. Every edge has
// a length, so no note starts or stops with a click.
class Envelope {
public:
    // Seconds for attack, decay and release; inSustain is the held level (0..1).
    Envelope(float inAttack, float inDecay, float inSustain, float inRelease);

    // Level inSeconds after the note started, for a note held inHeldSeconds before its release.
    float LevelAt(float inSeconds, float inHeldSeconds) const;
    // How long the note sounds in all when held that long.
    float TotalSeconds(float inHeldSeconds) const { return inHeldSeconds + m_release; }

    // A plain percussive decay: 1 at the start, e^(-t/tau) after a short attack.
    static float Percussive(float inSeconds, float inAttack, float inTau);

private:
    float m_attack, m_decay, m_sustain, m_release;
};

} // namespace lj
