// The mix as the device gets it: rendered by the VoiceMixer, the code the device's thread runs.
#include "audio/EffectRecipes.h"
#include "audio/Loudness.h"
#include "audio/MusicRecipes.h"
#include "audio/SoundLibrary.h"
#include "audio/mix/PeakLimiter.h"
#include "audio/mix/VoiceMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

using namespace lj;

namespace {

constexpr int kRate = AudioClip::kDefaultSampleRate;

size_t Frames(double inSeconds) { return static_cast<size_t>(inSeconds * kRate); }

std::vector<float> Render(VoiceMixer& ioMixer, double inSeconds) {
    std::vector<float> out(Frames(inSeconds));
    ioMixer.Render(out.data(), static_cast<int>(out.size()));
    return out;
}

void Append(std::vector<float>& ioTo, const std::vector<float>& inMore) {
    ioTo.insert(ioTo.end(), inMore.begin(), inMore.end());
}

float LargestAbs(const std::vector<float>& inSamples) {
    float peak = 0.0f;
    for (float s : inSamples) peak = std::fmax(peak, std::fabs(s));
    return peak;
}

// The largest step from one sample to the next of a - b: where b is the same music left alone,
// a ramped change of volume leaves a smooth difference and a cut leaves a step as big as the
// music itself.
float LargestStepOfDifference(const std::vector<float>& inA, const std::vector<float>& inB) {
    float step = 0.0f;
    for (size_t i = 1; i < std::min(inA.size(), inB.size()); ++i)
        step = std::fmax(step, std::fabs((inA[i] - inB[i]) - (inA[i - 1] - inB[i - 1])));
    return step;
}

VoiceMixer::Start Music() {
    VoiceMixer::Start start;
    start.loop = true;
    start.music = true;
    return start;
}

VoiceMixer::Start Effect(const AudioClip& inClip, float inVolume = 1.0f, float inPitch = 1.0f) {
    VoiceMixer::Start start;
    start.volume = inVolume;
    start.pitch = inPitch;
    start.ducks = inClip.DucksMusic();
    return start;
}

} // namespace

TEST(Mix, TheWorstMomentsNeverReachFullScale) {
    const SoundLibrary library;
    const auto coin = library.Clip(SoundId::CoinPickup);
    const auto explosion = library.Clip(SoundId::LargeExplosion);
    const auto fall = library.Clip(SoundId::Fall);
    VoiceMixer mixer(kRate);
    ASSERT_GE(mixer.Play(library.Clip(SoundId::RunMusic), Music()), 0);
    std::vector<float> mix = Render(mixer, RunLoopSeconds() + 0.1);
    const float musicPeak = LargestAbs(mix);
    // Everything at once, each at the top of its volume spread and a little sharp: two coins a
    // hair apart, the large explosion and the fall, over the run music.
    const float loudest = std::pow(10.0f, 1.0f / 20.0f);
    mixer.Play(coin, Effect(*coin, loudest, 1.02f));
    mixer.Play(explosion, Effect(*explosion, loudest));
    mixer.Play(fall, Effect(*fall, loudest));
    Append(mix, Render(mixer, 0.06));
    mixer.Play(coin, Effect(*coin, loudest, 0.98f));
    float deepestDuck = 0.0f;
    for (int block = 0; block < 20; ++block) {
        Append(mix, Render(mixer, 0.1));
        deepestDuck = std::fmax(deepestDuck, mixer.DuckDb());
    }
    EXPECT_LE(LargestAbs(mix), VoiceMixer::kCeiling + 1e-4f) << "no sample reaches full scale";
    EXPECT_LE(TruePeakDb(mix), -1.0) << "nor does a peak between samples";
    EXPECT_GT(deepestDuck, 4.0f) << "the music made room";
    EXPECT_GT(musicPeak, 0.2f);
    // And the music alone goes through untouched.
    EXPECT_NEAR(musicPeak, library.Clip(SoundId::RunMusic)->Peak(), 0.01f);
}

TEST(Mix, SwitchingOffPausingAndStoppingRampInsteadOfStepping) {
    const auto music = std::make_shared<const AudioClip>("music", [] {
        // A loud low tone: a cut shows as a step of nearly its full height.
        std::vector<float> s(Frames(2.0));
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = 0.7f * std::sin(2.0f * std::numbers::pi_v<float> * 110.25f * i / kRate);
        return s;
    }());
    auto steady = [&](double inSeconds) {
        VoiceMixer mixer(kRate);
        mixer.Play(music, Music());
        return Render(mixer, inSeconds);
    };
    const std::vector<float> reference = steady(1.5);
    const std::vector<float> silence(reference.size(), 0.0f);
    const float toneStep = LargestStepOfDifference(reference, silence);
    ASSERT_GT(toneStep, 0.005f);
    // What the tone moves by itself, plus what the fastest ramp adds: a cut would be about 0.7.
    const float allowed = toneStep + 0.7f / (VoiceMixer::kEdgeRampSeconds * kRate) * 1.5f;

    {
        // The music switch: volume to 0 and back.
        VoiceMixer mixer(kRate);
        const int voice = mixer.Play(music, Music());
        std::vector<float> out = Render(mixer, 0.5);
        mixer.SetVolume(voice, 0.0f);
        Append(out, Render(mixer, 0.5));
        EXPECT_EQ(LargestAbs(std::vector<float>(out.end() - static_cast<long>(Frames(0.3)), out.end())), 0.0f)
            << "switched off is silence";
        mixer.SetVolume(voice, 1.0f);
        Append(out, Render(mixer, 0.5));
        EXPECT_LT(LargestStepOfDifference(out, reference), allowed);
    }
    {
        // Pause and resume: the mix fades, holds its place, fades back in where it was.
        VoiceMixer mixer(kRate);
        mixer.Play(music, Music());
        std::vector<float> out = Render(mixer, 0.5);
        mixer.SetPaused(true);
        Append(out, Render(mixer, 0.5));
        EXPECT_EQ(LargestAbs(std::vector<float>(out.end() - static_cast<long>(Frames(0.4)), out.end())), 0.0f);
        const std::vector<float> before(out.begin(), out.begin() + static_cast<long>(Frames(0.7)));
        EXPECT_LT(LargestStepOfDifference(before, reference), allowed);
        mixer.SetPaused(false);
        const std::vector<float> resumed = Render(mixer, 0.5);
        EXPECT_LT(LargestStepOfDifference(resumed, silence), allowed) << "no step on resume";
        // It goes on where it left off: the tone after the fade-out (give or take a mixing block)
        // rather than from its start.
        const long pausedAt = static_cast<long>(Frames(0.5 + VoiceMixer::kPauseRampSeconds));
        float closest = 1.0f;
        for (long offset = pausedAt - 2; offset < pausedAt + 300; ++offset) {
            float worst = 0.0f;
            for (long i = static_cast<long>(Frames(0.1)); i < static_cast<long>(Frames(0.3)); ++i)
                worst = std::fmax(worst, std::fabs(resumed[i] - reference[offset + i]));
            closest = std::fmin(closest, worst);
        }
        EXPECT_LT(closest, 0.01f);
    }
    {
        // A stop ends the voice with a short fade, not a cut.
        VoiceMixer mixer(kRate);
        const int voice = mixer.Play(music, Music());
        std::vector<float> out = Render(mixer, 0.5);
        mixer.Stop(voice);
        EXPECT_FALSE(mixer.IsPlaying(voice));
        Append(out, Render(mixer, 0.2));
        EXPECT_LT(LargestStepOfDifference(out, reference), allowed);
        mixer.Collect();
        EXPECT_GE(mixer.Play(music, Music()), 0) << "the slot is free again";
    }
}

TEST(Mix, PitchChangesSpeedAndTheLimiterKeepsQuietSoundsAsTheyAre) {
    const auto click = SynthesizeButtonClick();
    VoiceMixer mixer(kRate);
    const int voice = mixer.Play(click, Effect(*click, 1.0f, 2.0f));
    Render(mixer, click->DurationSeconds() * 0.55);
    EXPECT_FALSE(mixer.IsPlaying(voice)) << "twice the pitch, half the length";

    PeakLimiter limiter(kRate, 0.5f);
    std::vector<float> quiet, loud;
    for (int i = 0; i < kRate / 2; ++i) {
        const float tone = std::sin(2.0f * std::numbers::pi_v<float> * 440.0f * i / kRate);
        quiet.push_back(limiter.Process(0.4f * tone));
    }
    EXPECT_NEAR(LargestAbs(quiet), 0.4f, 0.01f) << "under the ceiling nothing changes";
    for (int i = 0; i < kRate / 2; ++i) loud.push_back(limiter.Process(i % 2000 == 0 ? 3.0f : 0.0f));
    EXPECT_LE(LargestAbs(loud), 0.5f + 1e-5f) << "a spike far over is held at the ceiling";
    EXPECT_GT(LargestAbs(loud), 0.45f);
}
