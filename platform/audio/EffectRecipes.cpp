#include "EffectRecipes.h"

#include "synth/BiquadFilter.h"
#include "synth/Envelope.h"
#include "synth/NoiseSource.h"
#include "synth/Oscillator.h"
#include "synth/SampleOps.h"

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

std::vector<float> Finish(std::vector<float> ioSamples, float inPeak) {
    FadeEdges(ioSamples, SamplesFor(0.002f), SamplesFor(0.01f));
    NormalizePeak(ioSamples, inPeak);
    return ioSamples;
}

// Noise through a low-pass whose cutoff falls from inBright to inDark, with a sine thump
// under it: the body of both explosions.
std::vector<float> Explosion(float inSeconds, float inBright, float inDark, float inTau, float inThumpHz,
                             float inThumpTau, uint32_t inSeed) {
    std::vector<float> out(SamplesFor(inSeconds));
    NoiseSource noise(inSeed), crackle(inSeed * 7u + 3u);
    BiquadFilter body(BiquadFilter::Kind::LowPass, kRate, inBright, 0.8f);
    BiquadFilter rumble(BiquadFilter::Kind::LowPass, kRate, 160.0f, 0.9f);
    // Crackles are rung through a filter: short pops, never single-sample clicks.
    BiquadFilter pops(BiquadFilter::Kind::BandPass, kRate, 1400.0f, 1.5f);
    Oscillator thump(Waveform::Sine, kRate);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        if (i % 32 == 0) body.SetCutoff(Glide(inBright, inDark, inSeconds * 0.8f, t), 0.8f);
        const float n = noise.Next();
        float s = body.Process(n) * Envelope::Percussive(t, 0.004f, inTau);
        s += rumble.Process(n) * 1.6f * Envelope::Percussive(t, 0.01f, inTau * 1.6f);
        s += thump.Next(Glide(inThumpHz, inThumpHz * 0.45f, 0.35f, t)) * 0.9f *
             Envelope::Percussive(t, 0.003f, inThumpTau);
        // A few sparse crackles in the first part, like debris.
        const float c = crackle.Next();
        const float impulse = (t < inSeconds * 0.4f && std::fabs(c) > 0.9985f) ? c : 0.0f;
        s += pops.Process(impulse) * 6.0f * Envelope::Percussive(t, 0.0f, inTau);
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
    return Finish(std::move(out), 0.45f);
}

std::vector<float> SmallExplosionSamples() {
    return Finish(Explosion(0.9f, 3200.0f, 250.0f, 0.2f, 95.0f, 0.11f, 21u), 0.8f);
}

std::vector<float> LargeExplosionSamples() {
    return Finish(Explosion(1.6f, 4200.0f, 140.0f, 0.42f, 70.0f, 0.24f, 37u), 0.88f);
}

std::vector<float> FootstepSamples() {
    std::vector<float> out(SamplesFor(0.14f));
    NoiseSource noise(5u);
    BiquadFilter scuff(BiquadFilter::Kind::LowPass, kRate, 900.0f, 0.7f);
    Oscillator thud(Waveform::Sine, kRate);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        const float s = scuff.Process(noise.Next()) * Envelope::Percussive(t, 0.002f, 0.025f) +
                        thud.Next(Glide(120.0f, 70.0f, 0.06f, t)) * 0.7f * Envelope::Percussive(t, 0.002f, 0.03f);
        out[i] = s;
    }
    FadeEdges(out, SamplesFor(0.002f), SamplesFor(0.02f));
    NormalizePeak(out, 0.5f);
    return out;
}

std::vector<float> JumpSamples() {
    std::vector<float> out(SamplesFor(0.3f));
    Oscillator tri(Waveform::Triangle, kRate), sine(Waveform::Sine, kRate);
    BiquadFilter soften(BiquadFilter::Kind::LowPass, kRate, 2600.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        const float f = Glide(260.0f, 640.0f, 0.22f, t);
        const float s = (tri.Next(f) * 0.6f + sine.Next(f * 2.0f) * 0.25f) * Envelope::Percussive(t, 0.006f, 0.11f);
        out[i] = soften.Process(s);
    }
    return Finish(std::move(out), 0.6f);
}

std::vector<float> CoinPickupSamples() {
    std::vector<float> out(SamplesFor(0.38f));
    Oscillator square(Waveform::Square, kRate), sine(Waveform::Sine, kRate);
    BiquadFilter soften(BiquadFilter::Kind::LowPass, kRate, 4200.0f);
    constexpr float kSecondNoteAt = 0.07f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        // B5 then E6: the familiar rising two-note chime.
        const bool second = t >= kSecondNoteAt;
        const float f = second ? MidiToHz(88.0f) : MidiToHz(83.0f);
        const float env =
            second ? Envelope::Percussive(t - kSecondNoteAt, 0.002f, 0.11f) : Envelope::Percussive(t, 0.002f, 0.2f);
        out[i] = soften.Process(square.Next(f) * 0.35f + sine.Next(f) * 0.65f) * env;
    }
    return Finish(std::move(out), 0.55f);
}

std::vector<float> FallSamples() {
    constexpr float kLength = 1.0f;
    std::vector<float> out(SamplesFor(kLength));
    Oscillator sine(Waveform::Sine, kRate), tri(Waveform::Triangle, kRate);
    const Envelope env(0.01f, 0.1f, 0.85f, 0.35f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        const float vibrato = 1.0f + 0.03f * std::sin(2.0f * std::numbers::pi_v<float> * 6.0f * t);
        const float f = Glide(880.0f, 140.0f, kLength, t) * vibrato;
        out[i] = (sine.Next(f) * 0.7f + tri.Next(f) * 0.3f) * env.LevelAt(t, kLength - 0.35f);
    }
    return Finish(std::move(out), 0.5f);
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
    NormalizePeak(loop, 0.45f);
    return loop;
}

} // namespace

constexpr ClipRecipe kButtonClickRecipe{"click", &ButtonClickSamples};
constexpr ClipRecipe kSmallExplosionRecipe{"explosion_small", &SmallExplosionSamples};
constexpr ClipRecipe kLargeExplosionRecipe{"explosion_large", &LargeExplosionSamples};
// Asked for continuously while running: one step at most every 0.3 s.
constexpr ClipRecipe kFootstepRecipe{"footstep", &FootstepSamples, 0.3f};
constexpr ClipRecipe kJumpRecipe{"jump", &JumpSamples};
constexpr ClipRecipe kCoinPickupRecipe{"coin", &CoinPickupSamples};
constexpr ClipRecipe kFallRecipe{"fall", &FallSamples};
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
