// The clips as a player's ear would judge them: loud enough over the music, matched, heard on a
// phone's small speaker, and free of clicks.
#include "audio/Loudness.h"
#include "audio/MusicRecipes.h"
#include "audio/SoundLibrary.h"
#include "audio/synth/BiquadFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

using namespace lj;

namespace {

constexpr int kRate = AudioClip::kDefaultSampleRate;

// What a speaker a few centimetres wide leaves: next to nothing under 400 Hz.
std::vector<float> ThroughSmallSpeaker(std::span<const float> inSamples) {
    BiquadFilter first(BiquadFilter::Kind::HighPass, kRate, 400.0f),
        second(BiquadFilter::Kind::HighPass, kRate, 400.0f);
    std::vector<float> out(inSamples.size());
    for (size_t i = 0; i < inSamples.size(); ++i) out[i] = second.Process(first.Process(inSamples[i]));
    return out;
}

// A step inside a sound: a jump between neighbouring samples several times larger than the
// jumps on either side of it (2 ms before, 2 ms after: the louder side counts, so the end of an
// attack is not a step), and large enough to hear. Tones move smoothly, so a cut note stands out.
bool HasInnerStep(const std::vector<float>& inSamples) {
    const size_t half = kRate / 500;
    std::vector<float> jumps(inSamples.size(), 0.0f);
    for (size_t i = 1; i < inSamples.size(); ++i) jumps[i] = std::fabs(inSamples[i] - inSamples[i - 1]);
    for (size_t i = half; i + half < jumps.size(); ++i) {
        if (jumps[i] < 0.05f) continue;
        double before = 0.0, after = 0.0;
        for (size_t j = 1; j <= half; ++j) {
            before += double(jumps[i - j]) * jumps[i - j];
            after += double(jumps[i + j]) * jumps[i + j];
        }
        if (jumps[i] > 3.0 * std::sqrt(std::max(before, after) / half)) return true;
    }
    return false;
}

struct Effect {
    SoundId id;
    double minOver, maxOver; // LU over the music
};

} // namespace

TEST(ClipLevels, EffectsStandOverTheMusicAndSurviveASmallSpeaker) {
    const SoundLibrary library;
    const double menu = IntegratedLoudness(library.Clip(SoundId::MenuMusic)->Samples(), kRate);
    const double run = IntegratedLoudness(library.Clip(SoundId::RunMusic)->Samples(), kRate);
    EXPECT_NEAR(menu, run, 0.5) << "the two loops are matched by loudness";
    EXPECT_NEAR(run, kMusicLufs, 0.5);
    for (SoundId music : {SoundId::MenuMusic, SoundId::RunMusic}) {
        const auto& s = library.Clip(music)->Samples();
        EXPECT_GT(IntegratedLoudness(ThroughSmallSpeaker(s), kRate), IntegratedLoudness(s, kRate) - 6.0)
            << library.Clip(music)->Name() << " keeps its beat on a phone";
    }
    const Effect table[] = {
        {SoundId::ButtonClick, 6, 12},
        {SoundId::Footstep, 6, 12},
        {SoundId::Jump, 6, 12},
        {SoundId::CoinPickup, 6, 12},
        {SoundId::Fall, 6, 12},
        {SoundId::SmallExplosion, 6, 12},
        {SoundId::LargeExplosion, 6, 12},
        // A bed under the flight, not an event: audible, but under the events.
        {SoundId::JetpackHiss, 1, 6},
    };
    for (const Effect& e : table) {
        const AudioClip& clip = *library.Clip(e.id);
        SCOPED_TRACE(clip.Name());
        const double loudness = EffectLoudness(clip.Samples(), kRate);
        EXPECT_GE(loudness - run, e.minOver - 0.3);
        EXPECT_LE(loudness - run, e.maxOver);
        EXPECT_GT(EffectLoudness(ThroughSmallSpeaker(clip.Samples()), kRate), loudness - 6.0)
            << "most of it above the speaker's cut-off";
        EXPECT_LE(TruePeakDb(clip.Samples()), -0.9);
    }
}

TEST(ClipLevels, NoClipStartsOrEndsWithAStepAndNoToneIsCut) {
    const SoundLibrary library;
    for (SoundId id : {SoundId::ButtonClick, SoundId::SmallExplosion, SoundId::LargeExplosion, SoundId::Footstep,
                       SoundId::Jump, SoundId::CoinPickup, SoundId::Fall}) {
        const auto& s = library.Clip(id)->Samples();
        SCOPED_TRACE(library.Clip(id)->Name());
        // From silence and back to it, at most a gentle slope over the first and last 2 ms.
        for (size_t i = 0; i < kRate / 500; ++i) {
            const float limit = 0.02f * static_cast<float>(i + 1);
            ASSERT_LE(std::fabs(s[i]), limit) << "sample " << i;
            ASSERT_LE(std::fabs(s[s.size() - 1 - i]), limit) << "sample " << i << " from the end";
        }
    }
    for (SoundId id : {SoundId::CoinPickup, SoundId::Jump, SoundId::Fall})
        EXPECT_FALSE(HasInnerStep(library.Clip(id)->Samples())) << library.Clip(id)->Name();
    // The finder itself: a tone cut from 0.24 to 0 in one sample is found, the whole tone is not.
    std::vector<float> tone(kRate / 5);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.3f * std::sin(2.0f * std::numbers::pi_v<float> * 1976.0f * i / kRate);
    EXPECT_FALSE(HasInnerStep(tone));
    for (size_t i = tone.size() / 2; i < tone.size(); ++i) tone[i] = i < tone.size() / 2 + 1 ? tone[i] : 0.0f;
    tone[tone.size() / 2 - 1] = 0.24f;
    EXPECT_TRUE(HasInnerStep(tone));
}

TEST(ClipLevels, TheTwoExplosionsSoundApart) {
    const SoundLibrary library;
    const AudioClip& small = *library.Clip(SoundId::SmallExplosion);
    const AudioClip& large = *library.Clip(SoundId::LargeExplosion);
    EXPECT_GT(large.DurationSeconds(), small.DurationSeconds() + 0.6) << "the large one lasts";
    // The small one is brighter: more of its loudness above 2 kHz.
    auto brightness = [](const std::vector<float>& inSamples) {
        BiquadFilter a(BiquadFilter::Kind::HighPass, kRate, 2000.0f), b(BiquadFilter::Kind::HighPass, kRate, 2000.0f);
        std::vector<float> high(inSamples.size());
        for (size_t i = 0; i < inSamples.size(); ++i) high[i] = b.Process(a.Process(inSamples[i]));
        return SpanLoudness(high, kRate) - SpanLoudness(inSamples, kRate);
    };
    EXPECT_GT(brightness(small.Samples()), brightness(large.Samples()) + 2.0);
}
