#pragma once

#include "AudioBackend.h"
#include "mix/VoiceMixer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace lj {

// Sound through SDL_mixer on the system's audio device. Without a usable device it falls back to
// SDL's "dummy" driver (the game runs and keeps time, nothing is heard) and says so in the log.
//
// The device is opened as the clips are made, mono floats at their rate (SDL converts to what the
// hardware takes), and SDL_mixer's hook hands every buffer to our VoiceMixer: so each clip is
// played in place from its one copy of samples, with per-play pitch, ramped volumes, ducking and a
// limiter, none of which SDL_mixer's channels offer. Main thread only.
class MixerAudioBackend final : public AudioBackend {
public:
    MixerAudioBackend() = default;
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    bool Open() override;
    void Close() override;
    bool IsOpen() const override { return m_open; }
    void Prepare(const AudioClip& inClip) override;
    BackendVoice Play(const AudioClip& inClip, AudioGroup inGroup, bool inLoop, float inVolume,
                      float inPitch = 1.0f) override;
    void SetVolume(BackendVoice inVoice, float inVolume) override;
    void Stop(BackendVoice inVoice) override;
    bool IsPlaying(BackendVoice inVoice) const override;
    void SetPaused(bool inPaused) override;

    // The driver in use once open ("pulseaudio", "alsa", "dummy", ...), and whether that is the
    // fallback because the preferred device could not be opened.
    const std::string& DriverName() const { return m_driver; }
    bool UsesFallbackDriver() const { return m_fallback; }
    // What the mix is made as: samples a second, SDL audio format, channels.
    int DeviceFrequency() const { return m_frequency; }
    uint16_t DeviceFormat() const { return m_format; }
    int DeviceChannels() const { return m_channels; }

private:
    bool OpenDevice();
    int SlotOf(BackendVoice inVoice) const;
    static void Fill(void* ioSelf, uint8_t* outStream, int inBytes);

    // Guards m_mixer: the device's thread renders while the main thread plays and stops.
    mutable std::mutex m_lock;
    std::unique_ptr<VoiceMixer> m_mixer;
    std::array<uint32_t, VoiceMixer::kVoices> m_generation{};
    std::string m_driver;
    int m_frequency = 0;
    uint16_t m_format = 0;
    int m_channels = 0;
    bool m_open = false;
    bool m_fallback = false;
    bool m_warnedBusy = false;
    bool m_warnedUnowned = false;
};

} // namespace lj
