#include "EffectRecipes.h"

#include "Loudness.h"
#include "MusicRecipes.h"
#include "synth/BiquadFilter.h"
#include "synth/Envelope.h"
#include "synth/NoiseSource.h"
#include "synth/Oscillator.h"
#include "synth/SampleOps.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace lj {

namespace {

constexpr float kRate = static_cast<float>(AudioClip::kDefaultSampleRate);

size_t SamplesFor(float inSeconds) { return static_cast<size_t>(inSeconds * kRate); }
float TimeOf(size_t inIndex) { return static_cast<float>(inIndex) / kRate; }

// An exponential glide from inFrom to inTo over inSeconds, then held.
float Glide(float inFrom, float inTo, float inSeconds, float inT) {
    const float x = std::fmin(1.0f, inT / inSeconds);
    return inFrom * std::pow(inTo / inFrom, x);
}

// How far each effect stands over the music (LU): enough to be heard over it on a phone, the big
// moments most. The jetpack's hiss is a bed under the flight rather than an event, so it sits
// lower.
constexpr double kClickOverMusic = 6.0;
constexpr double kFootstepOverMusic = 6.0;
constexpr double kJumpOverMusic = 7.0;
constexpr double kCoinOverMusic = 8.0;
constexpr double kFallOverMusic = 9.0;
constexpr double kSmallExplosionOverMusic = 9.0;
constexpr double kLargeExplosionOverMusic = 10.0;
constexpr double kHissOverMusic = 3.0;
// No clip of its own goes over this peak; the mix's limiter takes care of sums.
constexpr float kClipPeak = 0.9f;

void KeepUnderPeak(std::vector<float>& ioSamples) {
    float peak = 0.0f;
    for (float s : ioSamples) peak = std::fmax(peak, std::fabs(s));
    if (peak > kClipPeak) NormalizePeak(ioSamples, kClipPeak);
}

// Fades the edges, so the clip starts and ends at silence, and sets its loudness.
std::vector<float> Finish(std::vector<float> ioSamples, double inOverMusic, float inFadeOutSeconds = 0.01f) {
    FadeEdges(ioSamples, SamplesFor(0.002f), SamplesFor(inFadeOutSeconds));
    NormalizeLoudness(ioSamples, kMusicLufs + inOverMusic, AudioClip::kDefaultSampleRate, &EffectLoudness);
    KeepUnderPeak(ioSamples);
    return ioSamples;
}

// Sparse debris: short rung grains at random moments, each rising over half a millisecond, so a
// crackle is a tick of sound and never a step from one sample to the next.
class Crackle {
public:
    Crackle(uint32_t inSeed, float inPerSecond, float inLowHz, float inHighHz)
        : m_noise(inSeed), m_chance(inPerSecond / kRate), m_low(inLowHz), m_high(inHighHz) {}

    float Next() {
        if (m_age < 0 && (m_noise.Next() * 0.5f + 0.5f) < m_chance) {
            m_age = 0;
            m_hz = m_low + (m_high - m_low) * (m_noise.Next() * 0.5f + 0.5f);
            m_level = 0.5f + 0.5f * std::fabs(m_noise.Next());
        }
        if (m_age < 0) return 0.0f;
        const float t = TimeOf(static_cast<size_t>(m_age++));
        if (t > 0.03f) {
            m_age = -1;
            return 0.0f;
        }
        const float rise = std::fmin(1.0f, t / 0.0005f);
        return m_tone.Next(m_hz) * m_level * rise * rise * std::exp(-t / 0.006f);
    }

private:
    NoiseSource m_noise;
    Oscillator m_tone{Waveform::Triangle, kRate};
    float m_chance, m_low, m_high, m_hz = 1000.0f, m_level = 1.0f;
    int m_age = -1;
};

struct ExplosionShape {
    float seconds;
    float bright, dark; // the noise's low-pass sweeps from bright to dark (Hz)
    float tau;          // decay of the blast
    float thumpHz, thumpTau;
    float rumble;   // weight of the low rumble under the blast
    float crackles; // grains a second in the first part
    float crackleLow, crackleHigh;
    float debrisAt; // seconds: a second, softer swell of falling debris (0: none)
    uint32_t seed;
};

// Noise through a falling low-pass with a pitched thump under it and crackles over it; a large
// one adds a swell of debris. The mid band carries it on a phone, the thump where there is bass.
std::vector<float> Explosion(const ExplosionShape& inShape) {
    std::vector<float> out(SamplesFor(inShape.seconds));
    NoiseSource noise(inShape.seed);
    BiquadFilter body(BiquadFilter::Kind::LowPass, kRate, inShape.bright, 0.8f);
    BiquadFilter presence(BiquadFilter::Kind::BandPass, kRate, 900.0f, 0.6f);
    BiquadFilter rumble(BiquadFilter::Kind::LowPass, kRate, 160.0f, 0.9f);
    BiquadFilter debrisBand(BiquadFilter::Kind::BandPass, kRate, 1100.0f, 0.9f);
    Oscillator thump(Waveform::Sine, kRate), thumpEdge(Waveform::Triangle, kRate);
    Crackle crackle(inShape.seed * 7u + 3u, inShape.crackles, inShape.crackleLow, inShape.crackleHigh);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        if (i % 32 == 0) body.SetCutoff(Glide(inShape.bright, inShape.dark, inShape.seconds * 0.8f, t), 0.8f);
        const float n = noise.Next();
        const float blast = Envelope::Percussive(t, 0.004f, inShape.tau);
        float s = body.Process(n) * blast + presence.Process(n) * 1.2f * blast;
        s += rumble.Process(n) * inShape.rumble * Envelope::Percussive(t, 0.01f, inShape.tau * 1.6f);
        const float thumpHz = Glide(inShape.thumpHz, inShape.thumpHz * 0.45f, 0.35f, t);
        const float thumpLevel = 0.8f * Envelope::Percussive(t, 0.003f, inShape.thumpTau);
        s += (thump.Next(thumpHz) * 0.8f + thumpEdge.Next(thumpHz * 2.0f) * 0.35f) * thumpLevel;
        if (t < inShape.seconds * 0.5f) s += crackle.Next() * 0.9f * Envelope::Percussive(t, 0.0f, inShape.tau * 1.5f);
        if (inShape.debrisAt > 0.0f && t > inShape.debrisAt)
            s += debrisBand.Process(n) * 0.35f * Envelope::Percussive(t - inShape.debrisAt, 0.08f, 0.3f);
        out[i] = s;
    }
    SoftClip(out, 1.4f);
    return out;
}

std::vector<float> ButtonClickSamples() {
    std::vector<float> out(SamplesFor(0.06f));
    Oscillator tone(Waveform::Sine, kRate);
    NoiseSource noise(11u);
    BiquadFilter tick(BiquadFilter::Kind::BandPass, kRate, 3500.0f, 1.2f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        const float body = tone.Next(Glide(1700.0f, 1100.0f, 0.03f, t)) * Envelope::Percussive(t, 0.001f, 0.012f);
        const float edge = tick.Process(noise.Next()) * Envelope::Percussive(t, 0.0005f, 0.003f);
        out[i] = body * 0.8f + edge * 0.6f;
    }
    return Finish(std::move(out), kClickOverMusic);
}

// The small one: a quick, bright pop with plenty of crackle.
std::vector<float> SmallExplosionSamples() {
    return Finish(Explosion({0.8f, 4000.0f, 600.0f, 0.13f, 120.0f, 0.07f, 0.8f, 90.0f, 1500.0f, 4200.0f, 0.0f, 21u}),
                  kSmallExplosionOverMusic, 0.05f);
}

// The large one: a deep, long boom, and debris coming down after it.
std::vector<float> LargeExplosionSamples() {
    return Finish(Explosion({1.8f, 2200.0f, 140.0f, 0.4f, 62.0f, 0.26f, 1.4f, 35.0f, 450.0f, 1400.0f, 0.45f, 37u}),
                  kLargeExplosionOverMusic, 0.1f);
}

std::vector<float> FootstepSamples() {
    std::vector<float> out(SamplesFor(0.14f));
    NoiseSource noise(5u);
    BiquadFilter scuff(BiquadFilter::Kind::BandPass, kRate, 1800.0f, 0.8f);
    BiquadFilter grit(BiquadFilter::Kind::HighPass, kRate, 3500.0f);
    Oscillator thud(Waveform::Sine, kRate), knock(Waveform::Triangle, kRate);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        const float n = noise.Next();
        // The sole's scuff and grit carry the step on a small speaker; the thud is for headphones.
        const float s = scuff.Process(n) * 1.4f * Envelope::Percussive(t, 0.004f, 0.045f) +
                        grit.Process(n) * 0.25f * Envelope::Percussive(t, 0.001f, 0.008f) +
                        knock.Next(Glide(420.0f, 260.0f, 0.04f, t)) * 0.35f * Envelope::Percussive(t, 0.001f, 0.018f) +
                        thud.Next(Glide(120.0f, 70.0f, 0.06f, t)) * 0.2f * Envelope::Percussive(t, 0.002f, 0.03f);
        out[i] = s;
    }
    // Rounded peaks: a step is a short burst, and its loudness must not come with a spike.
    NormalizePeak(out, 1.0f);
    SoftClip(out, 2.5f);
    return Finish(std::move(out), kFootstepOverMusic, 0.02f);
}

std::vector<float> JumpSamples() {
    std::vector<float> out(SamplesFor(0.3f));
    Oscillator tri(Waveform::Triangle, kRate), sine(Waveform::Sine, kRate);
    BiquadFilter soften(BiquadFilter::Kind::LowPass, kRate, 3200.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        const float f = Glide(330.0f, 800.0f, 0.22f, t);
        const float s = (tri.Next(f) * 0.6f + sine.Next(f * 2.0f) * 0.3f) * Envelope::Percussive(t, 0.006f, 0.11f);
        out[i] = soften.Process(s);
    }
    return Finish(std::move(out), kJumpOverMusic, 0.03f);
}

std::vector<float> CoinPickupSamples() {
    std::vector<float> out(SamplesFor(0.38f));
    // Each note on oscillators of its own: the first rings down over 6 ms under the second
    // instead of being cut.
    Oscillator firstSquare(Waveform::Square, kRate), firstSine(Waveform::Sine, kRate);
    Oscillator secondSquare(Waveform::Square, kRate), secondSine(Waveform::Sine, kRate);
    BiquadFilter soften(BiquadFilter::Kind::LowPass, kRate, 4200.0f);
    constexpr float kSecondNoteAt = 0.07f;
    constexpr float kFirstRelease = 0.006f;
    // B5 then E6: the familiar rising two-note chime.
    const float f1 = MidiToHz(83.0f), f2 = MidiToHz(88.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        const float release = std::clamp(1.0f - (t - kSecondNoteAt) / kFirstRelease, 0.0f, 1.0f);
        const float first = (firstSquare.Next(f1) * 0.35f + firstSine.Next(f1) * 0.65f) *
                            Envelope::Percussive(t, 0.002f, 0.2f) * release;
        float second = 0.0f;
        if (t >= kSecondNoteAt)
            second = (secondSquare.Next(f2) * 0.35f + secondSine.Next(f2) * 0.65f) *
                     Envelope::Percussive(t - kSecondNoteAt, 0.002f, 0.11f);
        out[i] = soften.Process(first + second);
    }
    return Finish(std::move(out), kCoinOverMusic, 0.03f);
}

std::vector<float> FallSamples() {
    constexpr float kLength = 1.0f;
    std::vector<float> out(SamplesFor(kLength));
    Oscillator sine(Waveform::Sine, kRate), tri(Waveform::Triangle, kRate);
    const Envelope env(0.01f, 0.1f, 0.85f, 0.35f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        const float vibrato = 1.0f + 0.03f * std::sin(2.0f * std::numbers::pi_v<float> * 6.0f * t);
        // Down to 220 Hz rather than lower, and with a triangle's overtones, so the end of the
        // whistle is still there on a phone.
        const float f = Glide(880.0f, 220.0f, kLength, t) * vibrato;
        out[i] = (sine.Next(f) * 0.6f + tri.Next(f) * 0.4f) * env.LevelAt(t, kLength - 0.35f);
    }
    return Finish(std::move(out), kFallOverMusic);
}

std::vector<float> JetpackHissSamples() {
    constexpr float kLoop = 1.2f;
    constexpr float kCrossfade = 0.08f;
    std::vector<float> raw(SamplesFor(kLoop + kCrossfade));
    NoiseSource noise(77u);
    BiquadFilter hiss(BiquadFilter::Kind::BandPass, kRate, 1300.0f, 0.5f);
    // Rounds the top off, so the hiss is a soft rush rather than a spray.
    BiquadFilter soften(BiquadFilter::Kind::LowPass, kRate, 3200.0f);
    BiquadFilter rumble(BiquadFilter::Kind::LowPass, kRate, 190.0f, 0.8f);
    for (size_t i = 0; i < raw.size(); ++i) {
        const float t = TimeOf(i);
        const float n = noise.Next();
        // A whole number of flutters per loop, so the wobble lines up across the seam too.
        const float flutter = 0.85f + 0.15f * std::sin(2.0f * std::numbers::pi_v<float> * (6.0f / kLoop) * t);
        raw[i] = soften.Process(hiss.Process(n) * 0.8f + rumble.Process(n) * 1.1f) * flutter;
    }
    std::vector<float> loop = CloseLoop(raw, SamplesFor(kCrossfade));
    NormalizeLoudness(loop, kMusicLufs + kHissOverMusic, AudioClip::kDefaultSampleRate, &IntegratedLoudness);
    KeepUnderPeak(loop);
    return loop;
}

} // namespace

// Name, recipe, shortest repeat, pitch spread, volume spread (dB), whether the music ducks under it.
// Steps and clicks vary most (they repeat most); the big moments duck the music.
constexpr ClipRecipe kButtonClickRecipe{"click", &ButtonClickSamples, 0.0f, 0.03f, 1.0f};
constexpr ClipRecipe kSmallExplosionRecipe{"explosion_small", &SmallExplosionSamples, 0.0f, 0.05f, 1.0f, true};
constexpr ClipRecipe kLargeExplosionRecipe{"explosion_large", &LargeExplosionSamples, 0.0f, 0.04f, 1.0f, true};
// Asked for continuously while running: one step at most every 0.3 s.
constexpr ClipRecipe kFootstepRecipe{"footstep", &FootstepSamples, 0.3f, 0.08f, 2.0f};
constexpr ClipRecipe kJumpRecipe{"jump", &JumpSamples, 0.0f, 0.04f, 1.0f};
constexpr ClipRecipe kCoinPickupRecipe{"coin", &CoinPickupSamples, 0.0f, 0.02f, 1.0f, true};
constexpr ClipRecipe kFallRecipe{"fall", &FallSamples, 0.0f, 0.0f, 0.0f, true};
// A loop on a source of its own: no variation, it is not played as a one-shot.
constexpr ClipRecipe kJetpackHissRecipe{"jetpack_hiss", &JetpackHissSamples};

std::shared_ptr<const AudioClip> SynthesizeButtonClick() { return Synthesize(kButtonClickRecipe); }
std::shared_ptr<const AudioClip> SynthesizeSmallExplosion() { return Synthesize(kSmallExplosionRecipe); }
std::shared_ptr<const AudioClip> SynthesizeLargeExplosion() { return Synthesize(kLargeExplosionRecipe); }
std::shared_ptr<const AudioClip> SynthesizeFootstep() { return Synthesize(kFootstepRecipe); }
std::shared_ptr<const AudioClip> SynthesizeJump() { return Synthesize(kJumpRecipe); }
std::shared_ptr<const AudioClip> SynthesizeCoinPickup() { return Synthesize(kCoinPickupRecipe); }
std::shared_ptr<const AudioClip> SynthesizeFall() { return Synthesize(kFallRecipe); }
std::shared_ptr<const AudioClip> SynthesizeJetpackHiss() { return Synthesize(kJetpackHissRecipe); }

} // namespace lj
