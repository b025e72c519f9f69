#include "audio/EffectRecipes.h"
#include "audio/MixerAudioBackend.h"

#include "core/Log.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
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
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

} // namespace

TEST(MixerBackend, OpensPlaysAndClosesOnTheDummyDriver) {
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

TEST(MixerBackend, WhatIsPlayedReachesTheDeviceInItsFormat) {
    // SDL's disk driver writes the mix to a file in real time: proof that the converted buffers
    // are what the device expects and that a volume of 0 really is silence.
    const fs::path file = fs::temp_directory_path() / ("ledgejet-mix-" + std::to_string(::getpid()) + ".raw");
    DriverEnv driver("SDL_AUDIODRIVER", "disk");
    DriverEnv out("SDL_DISKAUDIOFILE", file.c_str());
    auto explosion = SynthesizeSmallExplosion();
    MixerAudioBackend backend;
    ASSERT_TRUE(backend.Open());
    ASSERT_EQ(backend.DriverName(), "disk");
    const BackendVoice muted = backend.Play(*explosion, AudioGroup::Effects, false, 0.0f);
    ASSERT_NE(muted, kNoBackendVoice);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    backend.Stop(muted);
    backend.Play(*explosion, AudioGroup::Effects, false, 1.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const int bytesPerSecond = backend.DeviceFrequency() * backend.DeviceChannels() * 2;
    ASSERT_EQ(backend.DeviceFormat(), AUDIO_S16LSB);
    backend.Close();

    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto peakOf = [&](size_t inFrom, size_t inTo) {
        int peak = 0;
        for (size_t i = inFrom; i + 1 < std::min(inTo, bytes.size()); i += 2) {
            const auto sample = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (bytes[i + 1] << 8));
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        }
        return peak;
    };
    const size_t fifthOfASecond = static_cast<size_t>(bytesPerSecond / 5) & ~size_t(3);
    ASSERT_GT(bytes.size(), 2 * fifthOfASecond);
    EXPECT_EQ(peakOf(0, fifthOfASecond), 0) << "volume 0 is silence";
    const int peak = peakOf(0, bytes.size());
    EXPECT_GT(peak, 3000) << "the explosion was heard";
    EXPECT_LT(peak, 32767) << "and did not clip";
    fs::remove(file);
}
