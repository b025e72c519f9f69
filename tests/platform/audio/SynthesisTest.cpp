#include "audio/EffectRecipes.h"
#include "audio/MusicRecipes.h"
#include "audio/SoundLibrary.h"
#include "audio/synth/BiquadFilter.h"
#include "audio/synth/Oscillator.h"
#include "audio/synth/SampleOps.h"
#include "core/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace lj;

namespace {

// The biggest step between neighbouring samples, across the wrap too when inLooped: a crack or a
// seam shows up as a jump far larger than the music's own movement.
float LargestJump(const std::vector<float>& inSamples, bool inLooped) {
    float jump = 0.0f;
    for (size_t i = 1; i < inSamples.size(); ++i) jump = std::fmax(jump, std::fabs(inSamples[i] - inSamples[i - 1]));
    if (inLooped && !inSamples.empty()) jump = std::fmax(jump, std::fabs(inSamples.front() - inSamples.back()));
    return jump;
}

float RmsOf(const std::vector<float>& inSamples) {
    // Summed in double, so that adding many small squares to a large total does not lose them. The
    // input must not be empty, as that would divide zero by zero.
    double sum = 0;
    for (float s : inSamples) sum += double(s) * s;
    return static_cast<float>(std::sqrt(sum / inSamples.size()));
}

struct Expected {
    SoundId id;
    double minSeconds, maxSeconds;
    // Chooses the check on the ends: a one-shot must begin and end near zero, while a loop is
    // measured across its wrap instead.
    bool loops;
};

} // namespace

TEST(Synthesis, EveryClipIsAudibleNeverClipsAndHasItsLength) {
    const SoundLibrary library;
    const Expected table[] = {
        {SoundId::ButtonClick, 0.03, 0.1, false},
        {SoundId::SmallExplosion, 0.6, 1.2, false},
        {SoundId::LargeExplosion, 1.2, 2.0, false},
        {SoundId::Footstep, 0.08, 0.3, false},
        {SoundId::Jump, 0.15, 0.5, false},
        {SoundId::CoinPickup, 0.2, 0.5, false},
        {SoundId::Fall, 0.6, 1.5, false},
        {SoundId::JetpackHiss, 0.5, 2.0, true},
        {SoundId::MenuMusic, MenuLoopSeconds(), MenuLoopSeconds(), true},
        {SoundId::RunMusic, RunLoopSeconds(), RunLoopSeconds(), true},
    };
    for (const Expected& e : table) {
        const auto& clip = library.Clip(e.id);
        ASSERT_NE(clip, nullptr);
        SCOPED_TRACE(clip->Name());
        EXPECT_EQ(clip->SampleRate(), AudioClip::kDefaultSampleRate);
        // 1e-4 s is about 4 samples. The music rows have the same minimum and maximum, so this
        // margin is what lets a length rounded to whole samples pass.
        EXPECT_GE(clip->DurationSeconds(), e.minSeconds - 1e-4);
        EXPECT_LE(clip->DurationSeconds(), e.maxSeconds + 1e-4);
        EXPECT_GT(clip->Rms(), 0.01f) << "audible";
        EXPECT_GT(clip->Peak(), 0.2f);
        EXPECT_LE(clip->Peak(), 0.9f) << "headroom left, nothing clips";
        const auto& s = clip->Samples();
        if (!e.loops) {
            // Starts and ends at rest: no click when it begins or is cut by its end.
            EXPECT_LT(std::fabs(s.front()), 0.01f);
            EXPECT_LT(std::fabs(s.back()), 0.01f);
        }
        EXPECT_LT(LargestJump(s, e.loops), 0.5f) << "no cracks, and a loop has no seam";
    }
}

TEST(Synthesis, MusicLoopsAreWholeBarsAndTheRunLoopIsFaster) {
    // Four bars of four beats: 16 beats at 80 a minute last 12 s, and at 126 a minute about 7.62
    // s.
    EXPECT_NEAR(MenuLoopSeconds(), 4 * 4 * 60.0 / 80.0, 1e-4);
    EXPECT_NEAR(RunLoopSeconds(), 4 * 4 * 60.0 / 126.0, 1e-4);
    const SoundLibrary library;
    // Lively means denser: the run loop moves more from sample to sample on average.
    auto movement = [](const std::vector<float>& inSamples) {
        double sum = 0;
        for (size_t i = 1; i < inSamples.size(); ++i) sum += std::fabs(inSamples[i] - inSamples[i - 1]);
        return sum / inSamples.size();
    };
    EXPECT_GT(movement(library.Clip(SoundId::RunMusic)->Samples()),
              movement(library.Clip(SoundId::MenuMusic)->Samples()));
}

TEST(Synthesis, TheSameRecipeGivesTheSameSamples) {
    // Compared float for float, so a recipe whose noise or phase differed from call to call would
    // fail here.
    EXPECT_EQ(SynthesizeCoinPickup()->Samples(), SynthesizeCoinPickup()->Samples());
    EXPECT_EQ(SynthesizeSmallExplosion()->Samples(), SynthesizeSmallExplosion()->Samples());
    EXPECT_NE(SynthesizeSmallExplosion()->Samples(), SynthesizeLargeExplosion()->Samples());
}

TEST(Synthesis, OscillatorsKeepTheirPitchAndFiltersCutWhatTheyShould) {
    constexpr float kRate = 44100.0f;
    for (Waveform wave : {Waveform::Sine, Waveform::Triangle, Waveform::Saw, Waveform::Square}) {
        Oscillator osc(wave, kRate, 0.25f);
        std::vector<float> s(44100);
        for (float& x : s) x = osc.Next(440.0f);
        int rising = 0;
        // A wave rises through zero once per period, so one second at 440 Hz gives 440 crossings;
        // the 2 allowed cover a period cut off at either end.
        for (size_t i = 1; i < s.size(); ++i) rising += (s[i - 1] < 0.0f && s[i] >= 0.0f) ? 1 : 0;
        EXPECT_NEAR(rising, 440, 2) << "waveform " << static_cast<int>(wave);
        for (float x : s) ASSERT_LE(std::fabs(x), 1.1f);
    }
    auto through = [&](BiquadFilter::Kind inKind, float inCutoff, float inToneHz) {
        BiquadFilter filter(inKind, kRate, inCutoff);
        Oscillator osc(Waveform::Sine, kRate);
        std::vector<float> out(8820);
        for (float& x : out) x = filter.Process(osc.Next(inToneHz));
        // The first 2000 samples, about 45 ms, are left out so that the filter's settling does not
        // count; 6820 remain to be measured.
        return RmsOf(std::vector<float>(out.begin() + 2000, out.end()));
    };
    // The RMS of a sine with peak 1, about 0.707: what comes out when a filter lets the tone
    // through whole.
    const float full = 1.0f / std::sqrt(2.0f);
    EXPECT_NEAR(through(BiquadFilter::Kind::LowPass, 2000.0f, 100.0f), full, 0.02f);
    // The tone is 16 times the cutoff. A second-order filter falls with the square of that ratio,
    // to about 1/256, which leaves an RMS near 0.003.
    EXPECT_LT(through(BiquadFilter::Kind::LowPass, 500.0f, 8000.0f), 0.01f);
    EXPECT_LT(through(BiquadFilter::Kind::HighPass, 4000.0f, 100.0f), 0.01f);
    EXPECT_NEAR(through(BiquadFilter::Kind::BandPass, 1000.0f, 1000.0f), full, 0.05f);
}

TEST(Synthesis, ClosingALoopJoinsItsEndToItsStart) {
    // A rising ramp has its largest jump at the wrap; once closed the wrap is as smooth as the rest.
    std::vector<float> ramp(1100);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 1100.0f;
    const auto loop = CloseLoop(ramp, 100);
    // The 100 samples of overlap are used up in the join: 1100 - 100 = 1000.
    ASSERT_EQ(loop.size(), 1000u);
    // The open ramp falls from 1099/1100 to 0 at the wrap. Spread over 100 samples, a drop of
    // about 0.9 is some 0.009 a sample, under the 0.02 allowed for the closed loop.
    EXPECT_GT(LargestJump(ramp, true), 0.9f);
    EXPECT_LT(LargestJump(loop, true), 0.02f);
}

TEST(Synthesis, ALoopsEchoComesBackEachDelayFedBackAndWhatRunsPastTheEndComesInAtTheStart) {
    // A click at the start of a loop of five, echoed every two or three samples at half the level
    // each time round: the echoes land at 2, 4, 1, 3, 0, 2 (or 3, 1, 4, 2, 0, 3) samples on, the
    // loop gone round four times. Every figure is a sum of powers of two, so exact.
    struct Case {
        size_t delay;
        std::vector<float> echoed;
    };
    const Case cases[] = {
        {2, {1.03125f, 0.12890625f, 0.515625f, 0.064453125f, 0.2578125f}},
        {3, {1.03125f, 0.25f, 0.0625f, 0.515625f, 0.125f}},
    };
    for (const Case& c : cases) {
        std::vector<float> loop{1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        LoopEcho(loop, c.delay, 0.5f, 1.0f);
        EXPECT_EQ(loop, c.echoed) << "delay " << c.delay;
    }
    // A delay as long as the loop or longer is no echo.
    std::vector<float> loop{1.0f, 0.0f};
    LoopEcho(loop, 2, 0.5f, 1.0f);
    EXPECT_EQ(loop, (std::vector<float>{1.0f, 0.0f}));
}

TEST(Synthesis, ACorruptSampleIsClampedWithALogLineAndEveryOneIsKeptIn16Bits) {
    LogCapture log;
    const AudioClip clip("odd", {0.5f, 3.0f, std::nanf(""), -2.0f, -0.25f});
    EXPECT_EQ(clip.Pcm(), (std::vector<int16_t>{16384, 32767, 0, -32767, -8192}));
    EXPECT_TRUE(log.Contains("3 samples out of range were clamped"));
    // Read back as floats, within half a step of 16 bits of what was made.
    const std::vector<float> expected{0.5f, 1.0f, 0.0f, -1.0f, -0.25f};
    const std::vector<float> samples = clip.Samples();
    ASSERT_EQ(samples.size(), expected.size());
    for (size_t i = 0; i < samples.size(); ++i) EXPECT_NEAR(samples[i], expected[i], 0.5f / 32767.0f) << i;
    EXPECT_EQ(clip.Bytes(), 5 * sizeof(int16_t));
}

TEST(Synthesis, TheLibraryNamesItsClipsAtOnceAndMakesTheSameSamplesOnItsThread) {
    const SoundLibrary library;
    EXPECT_EQ(library.Clip(SoundId::MenuMusic)->Name(), "music_menu");
    EXPECT_EQ(library.Clip(SoundId::ButtonClick)->Name(), "click");
    EXPECT_FLOAT_EQ(library.Clip(SoundId::Footstep)->MinRepeatSeconds(), 0.3f);
    // The right-hand sides call the recipes directly on this thread, so where a clip is made must
    // not change a single sample.
    EXPECT_EQ(library.Clip(SoundId::ButtonClick)->Samples(), SynthesizeButtonClick()->Samples());
    EXPECT_EQ(library.Clip(SoundId::CoinPickup)->Samples(), SynthesizeCoinPickup()->Samples());
    EXPECT_EQ(library.Clip(SoundId::RunMusic)->Samples(), SynthesizeRunLoop()->Samples());
}

// Nothing is made at start-up, when the first frames' work peaks; asking for the menu music
// asks for the effects before it, and not for the run music after it.
TEST(Synthesis, TheLibraryMakesNothingUntilAskedAndThenEveryClipUpToTheOneAskedFor) {
    const SoundLibrary library;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_FALSE(library.Clip(SoundId::ButtonClick)->IsMade());
    library.Prepare(SoundId::MenuMusic);
    const auto& menu = library.Clip(SoundId::MenuMusic);
    for (int i = 0; i < 2000 && !menu->IsMade(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(menu->IsMade());
    for (const SoundId effect : {SoundId::ButtonClick, SoundId::Footstep, SoundId::LargeExplosion})
        EXPECT_TRUE(library.Clip(effect)->IsMade()) << static_cast<int>(effect);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_FALSE(library.Clip(SoundId::RunMusic)->IsMade()) << "nobody asked for the run's";
}

TEST(Synthesis, ALibraryGoneBeforeItsMusicWasMadeLeavesNothingWaiting) {
    LogCapture log;
    std::shared_ptr<const AudioClip> music;
    {
        const SoundLibrary library;
        // The shared pointer keeps the clip alive past its library. The block ends at once, so the
        // run music may or may not be made by then, and the test accepts both.
        music = library.Clip(SoundId::RunMusic);
    }
    // Made or left silent, but never a wait without end or a broken promise.
    const auto& samples = music->Samples();
    // Either nothing or the whole loop, about 7.62 s * 44100 = 336000 samples, but never a part of
    // it.
    EXPECT_TRUE(samples.empty() || samples.size() == static_cast<size_t>(RunLoopSeconds() * 44100.0 + 0.5));
    EXPECT_FALSE(log.Contains("could not be made")) << "a broken promise is read as silence, with this line";
}

TEST(Synthesis, APendingClipWaitsForItsSamplesAndAFailedOneStaysSilent) {
    std::promise<std::vector<float>> late;
    const AudioClip clip("late", late.get_future());
    std::thread maker([&late] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        late.set_value({0.5f, 2.0f});
    });
    EXPECT_EQ(clip.Pcm(), (std::vector<int16_t>{16384, 32767})) << "waited for, and kept in range";
    EXPECT_NEAR(clip.DurationSeconds(), 2.0 / 44100.0, 1e-9);
    maker.join();

    LogCapture log;
    std::promise<std::vector<float>> broken;
    const AudioClip silent("broken", broken.get_future());
    broken.set_exception(std::make_exception_ptr(std::runtime_error("out of memory")));
    EXPECT_TRUE(silent.Samples().empty());
    EXPECT_TRUE(log.Contains("broken"));
}
