#pragma once

#include "AudioBackend.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace lj {

// Plays nothing and remembers everything: what was started or stopped, when (game time), in which
// group and how loud, and what is sounding now. For tests and headless runs. One-shots end after
// their clip's length, as they would on a device.
class SilentAudioBackend final : public AudioBackend {
public:
    struct Record {
        enum class Action { Play, Stop };
        Action action;
        double time;
        AudioGroup group;
        std::string clip;
        bool loop;
        float volume; // at the start (Play) or when stopped (Stop)
        float pitch = 1.0f;
    };

    SilentAudioBackend();

    bool Open() override;
    void Close() override;
    bool IsOpen() const override { return m_open; }
    void Prepare(const AudioClip& inClip) override { (void)inClip; }
    BackendVoice Play(const AudioClip& inClip, AudioGroup inGroup, bool inLoop, float inVolume,
                      float inPitch = 1.0f) override;
    void SetVolume(BackendVoice inVoice, float inVolume) override;
    void Stop(BackendVoice inVoice) override;
    bool IsPlaying(BackendVoice inVoice) const override;
    void SetTime(double inNow) override;

    // Every start and explicit stop, in order. One-shots that end by themselves add no record.
    const std::vector<Record>& Records() const { return m_records; }
    void ClearRecords() { m_records.clear(); }
    // The clips started in that group, in order.
    std::vector<std::string> Played(AudioGroup inGroup) const;

    // How many voices of that clip sound now, and the loudest of their current volumes (0 if none).
    int PlayingCount(std::string_view inClip) const;
    float CurrentVolume(std::string_view inClip) const;

    static constexpr int kVoices = 64;

private:
    struct Voice {
        BackendVoice id = kNoBackendVoice;
        std::string clip;
        AudioGroup group = AudioGroup::Effects;
        bool loop = false;
        double endsAt = 0.0;
        float volume = 0.0f;
    };
    Voice* Find(BackendVoice inVoice);
    const Voice* Find(BackendVoice inVoice) const;

    std::array<Voice, kVoices> m_voices;
    std::vector<Record> m_records;
    double m_now = 0.0;
    uint32_t m_nextId = 1;
    bool m_open = false;
};

} // namespace lj
