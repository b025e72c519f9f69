#pragma once

#include "AudioBackend.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace lj {

// Sound through SDL_mixer on the system's audio device. Without a usable device it falls back to
// SDL's "dummy" driver (the game runs and keeps time, nothing is heard) and says so in the log.
// Clips are converted once to the device's own format; SDL_mixer plays those buffers in place, so
// the backend keeps them until Close. Main thread only.
class MixerAudioBackend final : public AudioBackend {
public:
    static constexpr int kChannels = 32;

    MixerAudioBackend() = default;
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    bool Open() override;
    void Close() override;
    bool IsOpen() const override { return m_open; }
    void Prepare(const AudioClip& inClip) override;
    BackendVoice Play(const AudioClip& inClip, AudioGroup inGroup, bool inLoop, float inVolume) override;
    void SetVolume(BackendVoice inVoice, float inVolume) override;
    void Stop(BackendVoice inVoice) override;
    bool IsPlaying(BackendVoice inVoice) const override;

    // The driver in use once open ("pulseaudio", "alsa", "dummy", ...), and whether that is the
    // fallback because the preferred device could not be opened.
    const std::string& DriverName() const { return m_driver; }
    bool UsesFallbackDriver() const { return m_fallback; }
    // What the device plays: samples a second, SDL audio format, channels.
    int DeviceFrequency() const { return m_frequency; }
    uint16_t DeviceFormat() const { return m_format; }
    int DeviceChannels() const { return m_channels; }

private:
    struct Prepared {
        std::vector<uint8_t> bytes; // in the device's format; Mix_Chunk points into it
        Mix_Chunk* chunk = nullptr;
    };
    bool OpenDevice();
    Prepared* PrepareChunk(const AudioClip& inClip);
    int ChannelOf(BackendVoice inVoice) const;

    std::unordered_map<uint64_t, Prepared> m_prepared;
    std::array<uint32_t, kChannels> m_generation{};
    std::string m_driver;
    int m_frequency = 0;
    uint16_t m_format = 0;
    int m_channels = 0;
    bool m_open = false;
    bool m_fallback = false;
    bool m_warnedBusy = false;
};

} // namespace lj
