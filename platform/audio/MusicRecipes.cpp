#include "MusicRecipes.h"

#include "Loudness.h"
#include "synth/BiquadFilter.h"
#include "synth/Envelope.h"
#include "synth/NoiseSource.h"
#include "synth/Oscillator.h"
#include "synth/SampleOps.h"

#include <array>
#include <cmath>
#include <vector>

namespace lj {

namespace {

constexpr float kRate = static_cast<float>(AudioClip::kDefaultSampleRate);
constexpr int kBars = 4;
constexpr double kMenuBpm = 80.0;
constexpr double kRunBpm = 126.0;

size_t LoopSamples(double inBpm) { return static_cast<size_t>(kBars * 4 * 60.0 / inBpm * kRate + 0.5); }

// A part of a loop being written: notes are added at a beat and wrap round the end, straight into
// the mix at the part's level. The one part with an echo over it is written first, alone in the
// mix, and echoed there before the others go on top (an echo scales with what it echoes): a loop
// of several parts takes the memory of the mix alone.
class LoopTrack {
public:
    // A part written into ioMix at inGain.
    LoopTrack(double inBpm, std::vector<float>& ioMix, float inGain)
        : m_out(&ioMix), m_gain(inGain), m_beatSeconds(60.0 / inBpm) {}

    // Calls inVoice() once per sample for inSeconds, adding what it returns from inBeat on.
    template <class Voice>
    void Add(double inBeat, float inSeconds, Voice&& inVoice) {
        std::vector<float>& out = *m_out;
        const size_t n = out.size();
        const size_t start = static_cast<size_t>(inBeat * m_beatSeconds * kRate + 0.5) % n;
        const size_t count = static_cast<size_t>(inSeconds * kRate);
        for (size_t i = 0; i < count; ++i) out[(start + i) % n] += inVoice(static_cast<float>(i) / kRate) * m_gain;
    }

    float BeatSeconds() const { return static_cast<float>(m_beatSeconds); }

private:
    std::vector<float>* m_out;
    float m_gain;
    double m_beatSeconds;
};

// --- instruments: each returns a voice, a callable from the time into the note to a sample ---

// Two slightly detuned saws and a sub-octave triangle, darkened: a warm, slow pad.
auto Pad(float inNote, float inHeld) {
    const float f = MidiToHz(inNote);
    return [f, inHeld, a = Oscillator(Waveform::Saw, kRate, 0.1f), b = Oscillator(Waveform::Saw, kRate, 0.6f),
            sub = Oscillator(Waveform::Triangle, kRate), lp = BiquadFilter(BiquadFilter::Kind::LowPass, kRate, 1100.0f),
            env = Envelope(0.5f, 0.6f, 0.75f, 0.8f)](float t) mutable {
        const float s = a.Next(f * 1.004f) * 0.4f + b.Next(f * 0.996f) * 0.4f + sub.Next(f * 0.5f) * 0.3f;
        return lp.Process(s) * env.LevelAt(t, inHeld);
    };
}

// Sine partials with their own decays: a soft bell, like an electric piano.
auto Bell(float inNote) {
    const float f = MidiToHz(inNote);
    return [f, p1 = Oscillator(Waveform::Sine, kRate), p2 = Oscillator(Waveform::Sine, kRate),
            p3 = Oscillator(Waveform::Sine, kRate)](float t) mutable {
        return p1.Next(f) * Envelope::Percussive(t, 0.004f, 0.7f) +
               p2.Next(f * 2.0f) * 0.3f * Envelope::Percussive(t, 0.003f, 0.25f) +
               p3.Next(f * 3.01f) * 0.08f * Envelope::Percussive(t, 0.002f, 0.08f);
    };
}

// A saw whose filter closes quickly after the pluck.
auto Pluck(float inNote) {
    const float f = MidiToHz(inNote);
    return [f, osc = Oscillator(Waveform::Saw, kRate), lp = BiquadFilter(BiquadFilter::Kind::LowPass, kRate, 3000.0f),
            i = 0](float t) mutable {
        if (i++ % 16 == 0) lp.SetCutoff(700.0f + 2600.0f * Envelope::Percussive(t, 0.0f, 0.09f), 0.9f);
        return lp.Process(osc.Next(f)) * Envelope::Percussive(t, 0.003f, 0.22f);
    };
}

auto Bass(float inNote, float inHeld) {
    const float f = MidiToHz(inNote);
    return [f, inHeld, tri = Oscillator(Waveform::Triangle, kRate), sine = Oscillator(Waveform::Sine, kRate),
            lp = BiquadFilter(BiquadFilter::Kind::LowPass, kRate, 700.0f),
            env = Envelope(0.006f, 0.12f, 0.7f, 0.07f)](float t) mutable {
        return lp.Process(tri.Next(f) * 0.7f + sine.Next(f * 0.5f) * 0.5f) * env.LevelAt(t, inHeld);
    };
}

// A driving bass for the run: a saw with its filter opening on each note, so its harmonics carry
// the line on a phone's speaker, over a little sine for weight where there is a woofer.
auto DriveBass(float inNote, float inHeld) {
    const float f = MidiToHz(inNote);
    return [f, inHeld, saw = Oscillator(Waveform::Saw, kRate), sine = Oscillator(Waveform::Sine, kRate),
            lp = BiquadFilter(BiquadFilter::Kind::LowPass, kRate, 1200.0f), env = Envelope(0.004f, 0.1f, 0.6f, 0.05f),
            i = 0](float t) mutable {
        if (i++ % 16 == 0) lp.SetCutoff(500.0f + 1400.0f * Envelope::Percussive(t, 0.0f, 0.07f), 1.1f);
        return (lp.Process(saw.Next(f)) * 0.65f + sine.Next(f) * 0.35f) * env.LevelAt(t, inHeld);
    };
}

// A sine drop with a short beater click on top, so the kick still knocks on a speaker that
// cannot move its low end.
auto Kick() {
    return [osc = Oscillator(Waveform::Sine, kRate), noise = NoiseSource(99u),
            click = BiquadFilter(BiquadFilter::Kind::BandPass, kRate, 2500.0f, 0.8f)](float t) mutable {
        const float f = 48.0f + 100.0f * std::exp(-t / 0.03f);
        return osc.Next(f) * Envelope::Percussive(t, 0.001f, 0.16f) +
               click.Process(noise.Next()) * 1.2f * Envelope::Percussive(t, 0.0005f, 0.006f);
    };
}

auto Snare(uint32_t inSeed) {
    return [noise = NoiseSource(inSeed), bp = BiquadFilter(BiquadFilter::Kind::BandPass, kRate, 1900.0f, 0.7f),
            body = Oscillator(Waveform::Triangle, kRate)](float t) mutable {
        return bp.Process(noise.Next()) * 1.4f * Envelope::Percussive(t, 0.001f, 0.08f) +
               body.Next(190.0f) * 0.4f * Envelope::Percussive(t, 0.001f, 0.04f);
    };
}

auto Hat(uint32_t inSeed, float inTau) {
    return [inTau, noise = NoiseSource(inSeed), hp = BiquadFilter(BiquadFilter::Kind::HighPass, kRate, 7000.0f)](
               float t) mutable { return hp.Process(noise.Next()) * Envelope::Percussive(t, 0.0005f, inTau); };
}

std::vector<float> FinishLoop(std::vector<float> ioMix) {
    SoftClip(ioMix, 1.1f);
    // By loudness, not by peak: a calm loop and a busy one of the same peak differ by LUs.
    NormalizeLoudness(ioMix, kMusicLufs, AudioClip::kDefaultSampleRate, &IntegratedLoudness);
    return ioMix;
}

std::vector<float> MenuLoopSamples() {
    // Cmaj7 - Am7 - Fmaj7 - G6: one chord a bar.
    constexpr std::array<std::array<float, 4>, kBars> kChords{{
        {60, 64, 67, 71},
        {57, 60, 64, 67},
        {53, 57, 60, 64},
        {55, 59, 62, 64},
    }};
    constexpr std::array<float, kBars> kRoots{48, 45, 41, 43};
    constexpr std::array<int, 8> kArpeggio{0, 2, 1, 3, 2, 1, 3, 2};

    std::vector<float> mix(LoopSamples(kMenuBpm), 0.0f);
    LoopTrack bells(kMenuBpm, mix, 0.2f);
    const float beat = bells.BeatSeconds();
    for (int bar = 0; bar < kBars; ++bar)
        for (int step = 0; step < 8; ++step) {
            // The last eighth of every other bar rests, which keeps the arpeggio from droning.
            if (step == 7 && bar % 2 == 1) continue;
            bells.Add(bar * 4.0 + step * 0.5, 2.5f, Bell(kChords[bar][kArpeggio[step]] + 12.0f));
        }
    LoopEcho(mix, static_cast<size_t>(0.75f * beat * kRate), 0.35f, 0.4f);
    LoopTrack pads(kMenuBpm, mix, 0.16f), bass(kMenuBpm, mix, 0.34f);
    for (int bar = 0; bar < kBars; ++bar) {
        const double at = bar * 4.0;
        for (float note : kChords[bar]) pads.Add(at, 4.0f * beat + 0.8f, Pad(note, 4.0f * beat - 0.1f));
        bass.Add(at, 2.0f * beat, Bass(kRoots[bar], 1.8f * beat));
        bass.Add(at + 2.0, 2.0f * beat, Bass(kRoots[bar] + (bar % 2 == 0 ? 7.0f : 12.0f), 1.8f * beat));
    }
    return FinishLoop(std::move(mix));
}

std::vector<float> RunLoopSamples() {
    // Am - F - C - G, the arpeggio on the chord tones an octave up.
    constexpr std::array<std::array<float, 3>, kBars> kChords{{
        {69, 72, 76},
        {65, 69, 72},
        {67, 72, 76},
        {67, 71, 74},
    }};
    constexpr std::array<float, kBars> kRoots{45, 41, 48, 43};
    constexpr std::array<float, 8> kBassSteps{0, 0, 12, 0, 0, 12, 0, 7};
    constexpr std::array<int, 8> kArpeggio{0, 1, 2, 1, 0, 2, 1, 2};

    std::vector<float> mix(LoopSamples(kRunBpm), 0.0f);
    LoopTrack lead(kRunBpm, mix, 0.2f);
    const float beat = lead.BeatSeconds();
    for (int bar = 0; bar < kBars; ++bar)
        for (int e = 0; e < 8; ++e)
            lead.Add(bar * 4.0 + e * 0.5, 0.8f, Pluck(kChords[bar][kArpeggio[e]] + (e == 6 ? 12.0f : 0.0f)));
    LoopEcho(mix, static_cast<size_t>(0.75f * beat * kRate), 0.3f, 0.35f);
    LoopTrack drums(kRunBpm, mix, 0.42f), bass(kRunBpm, mix, 0.3f), pads(kRunBpm, mix, 0.08f);
    uint32_t seed = 1;
    for (int bar = 0; bar < kBars; ++bar) {
        const double at = bar * 4.0;
        for (int b = 0; b < 4; ++b) drums.Add(at + b, 0.5f, Kick());
        drums.Add(at + 1, 0.3f, Snare(seed++));
        drums.Add(at + 3, 0.3f, Snare(seed++));
        for (int e = 0; e < 8; ++e) {
            const bool offBeat = e % 2 == 1;
            drums.Add(at + e * 0.5, 0.12f,
                      [hat = Hat(seed++, offBeat ? 0.03f : 0.015f), g = offBeat ? 0.35f : 0.15f](float t) mutable {
                          return hat(t) * g;
                      });
            bass.Add(at + e * 0.5, 0.5f * beat, DriveBass(kRoots[bar] + 12.0f + kBassSteps[e], 0.4f * beat));
        }
        for (float note : kChords[bar]) pads.Add(at, 4.0f * beat + 0.6f, Pad(note - 12.0f, 4.0f * beat - 0.1f));
    }
    return FinishLoop(std::move(mix));
}

} // namespace

constexpr ClipRecipe kMenuLoopRecipe{"music_menu", &MenuLoopSamples};
constexpr ClipRecipe kRunLoopRecipe{"music_run", &RunLoopSamples};

double MenuLoopSeconds() { return static_cast<double>(LoopSamples(kMenuBpm)) / kRate; }
double RunLoopSeconds() { return static_cast<double>(LoopSamples(kRunBpm)) / kRate; }

std::shared_ptr<const AudioClip> SynthesizeMenuLoop() { return Synthesize(kMenuLoopRecipe); }
std::shared_ptr<const AudioClip> SynthesizeRunLoop() { return Synthesize(kRunLoopRecipe); }

} // namespace lj
