/*
 * Drives MixerAudioBackend through SDL's dummy and disk drivers, so opening, playing, stopping and
 * closing run without a sound card. Each test picks its driver with DriverEnv before it calls
 * Open, because SDL reads these variables when audio starts. The first two tests check voice ids,
 * driver names and log lines. The last one closes the backend, reads back the raw floats that SDL
 * wrote to a file and measures their peaks.
 */
#include "audio/EffectRecipes.h"
#include "audio/MixerAudioBackend.h"
#include "audio/SoundLibrary.h"

#include "core/Log.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

using namespace lj;
namespace fs = std::filesystem;

namespace {

// Puts SDL_AUDIODRIVER (and friends) back as they were when the test ends.
class DriverEnv {
public:
    DriverEnv(const char* inName, const char* inValue) : m_name(inName) {
        // The old value is copied into a string before setenv runs, since setenv may invalidate
        // the pointer that getenv returned.
        if (const char* old = std::getenv(inName)) m_old = old, m_had = true;
        setenv(inName, inValue, 1);
    }
    ~DriverEnv() {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // Held as a bare pointer, so the name must outlive this object; the tests pass string
    // literals.
    const char* m_name;
    std::string m_old;
    // Tells a variable that was unset from one that was set but empty: m_old is empty in both
    // cases.
    bool m_had = false;
};

} // namespace

TEST(MixerBackend, OpensPlaysAndClosesOnTheDummyDriver) {
    // Declared before the backend and so destroyed after it: the variable stays in place for the
    // backend's whole life.
    DriverEnv driver("SDL_AUDIODRIVER", "dummy");
    LogCapture log;
    auto click = SynthesizeButtonClick();
    auto hiss = SynthesizeJetpackHiss();
    MixerAudioBackend backend;
    ASSERT_TRUE(backend.Open());
    EXPECT_EQ(backend.DriverName(), "dummy");
    EXPECT_FALSE(backend.UsesFallbackDriver());
    EXPECT_GT(backend.DeviceFrequency(), 0);

    backend.Prepare(*hiss);
    const BackendVoice loop = backend.Play(*hiss, AudioGroup::Effects, true, 0.5f);
    const BackendVoice once = backend.Play(*click, AudioGroup::Effects, false, 1.0f);
    ASSERT_NE(loop, kNoBackendVoice);
    ASSERT_NE(once, kNoBackendVoice);
    EXPECT_NE(loop, once);
    EXPECT_TRUE(backend.IsPlaying(loop));
    backend.SetVolume(loop, 0.0f);
    backend.Stop(loop);
    EXPECT_FALSE(backend.IsPlaying(loop));
    backend.Stop(loop); // twice is harmless

    backend.Close();
    EXPECT_FALSE(backend.IsOpen());
    EXPECT_FALSE(backend.IsPlaying(once));
    EXPECT_EQ(backend.Play(*click, AudioGroup::Effects, false, 1.0f), kNoBackendVoice) << "closed: silent, no crash";
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Warning) << line.text;
    // And it opens again after a close.
    ASSERT_TRUE(backend.Open());
    backend.Close();
}

TEST(MixerBackend, WithoutAUsableDeviceItFallsBackToTheDummyDriverAndSaysSo) {
    // SDL has no driver of this name, so opening it as asked must fail and the backend has to turn
    // to another driver.
    DriverEnv driver("SDL_AUDIODRIVER", "no-such-sound-card");
    LogCapture log;
    MixerAudioBackend backend;
    ASSERT_TRUE(backend.Open());
    EXPECT_TRUE(backend.UsesFallbackDriver());
    EXPECT_EQ(backend.DriverName(), "dummy");
    EXPECT_TRUE(log.Contains("no sound device"));
    auto jump = SynthesizeJump();
    EXPECT_NE(backend.Play(*jump, AudioGroup::Effects, false, 1.0f), kNoBackendVoice);
    backend.Close();
}

std::vector<float> ReadFloats(const fs::path& inFile) {
    std::ifstream in(inFile, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Whole floats only: 10 bytes would give 2 samples and the last 2 bytes would be dropped.
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

// Looks at the half-open range from inFrom to inTo, cut to the samples there are; an empty range
// gives 0.
float PeakOf(const std::vector<float>& inSamples, size_t inFrom, size_t inTo) {
    float peak = 0.0f;
    for (size_t i = inFrom; i < std::min(inTo, inSamples.size()); ++i) peak = std::fmax(peak, std::fabs(inSamples[i]));
    return peak;
}

TEST(MixerBackend, WhatIsPlayedReachesTheDeviceAndThePileUpStaysUnderFullScale) {
    // SDL's disk driver writes the mix to a file in real time: proof that the device plays the
    // clips in the format they are made in, that a volume of 0 really is silence, and that the
    // worst pile-up of the game comes out of the real device path under full scale.
    const fs::path file = fs::temp_directory_path() / ("ledgejet-mix-" + std::to_string(::getpid()) + ".raw");
    DriverEnv driver("SDL_AUDIODRIVER", "disk");
    DriverEnv out("SDL_DISKAUDIOFILE", file.c_str());
    const SoundLibrary library;
    const auto& explosion = *library.Clip(SoundId::LargeExplosion);
    const auto& coin = *library.Clip(SoundId::CoinPickup);
    MixerAudioBackend backend;
    ASSERT_TRUE(backend.Open());
    ASSERT_EQ(backend.DriverName(), "disk");
    // ReadFloats takes the file as native floats, and the sample counts below take one float per
    // frame, so both the format and the single channel must hold before anything is measured.
    ASSERT_EQ(backend.DeviceFormat(), AUDIO_F32SYS);
    ASSERT_EQ(backend.DeviceChannels(), 1);
    const BackendVoice muted = backend.Play(explosion, AudioGroup::Effects, false, 0.0f);
    ASSERT_NE(muted, kNoBackendVoice);
    // The muted explosion has these 300 ms to itself. Only the first 200 ms are checked for
    // silence, which leaves about 100 ms of slack before the audible sounds begin.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    backend.Stop(muted);
    backend.Play(*library.Clip(SoundId::RunMusic), AudioGroup::Music, true, 1.0f);
    // 1.12 is about 1 dB above full volume, as 10^(1/20) = 1.122.
    backend.Play(explosion, AudioGroup::Effects, false, 1.12f);
    backend.Play(coin, AudioGroup::Effects, false, 1.12f, 1.02f);
    backend.Play(*library.Clip(SoundId::Fall), AudioGroup::Effects, false, 1.12f);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    backend.Play(coin, AudioGroup::Effects, false, 1.12f, 0.98f);
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
    backend.Close();

    const std::vector<float> samples = ReadFloats(file);
    // Asked for after Close, so this relies on the backend still reporting its frequency. At 44100
    // it gives 8820 samples, and the file must then hold more than 35280, or 0.8 s.
    const size_t fifthOfASecond = static_cast<size_t>(backend.DeviceFrequency() / 5);
    ASSERT_GT(samples.size(), 4 * fifthOfASecond);
    EXPECT_EQ(PeakOf(samples, 0, fifthOfASecond), 0.0f) << "volume 0 is silence";
    const float peak = PeakOf(samples, 0, samples.size());
    EXPECT_GT(peak, 0.3f) << "the pile-up was heard";
    EXPECT_LE(peak, VoiceMixer::kCeiling + 1e-4f) << "and nothing reached full scale";
    fs::remove(file);
}
