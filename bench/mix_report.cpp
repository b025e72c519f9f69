// Figures of the game's sound a person can check without listening: for every clip its length,
// peaks, loudness, how far it stands over the music and what a small phone speaker leaves of it;
// the memory the clips hold; and, given a recording of the game (SDL's disk driver writes one:
// mono 32-bit floats at 44.1 kHz), its integrated loudness and true peak.
//
//   mix_report                 the clips
//   mix_report RECORDING.raw   the clips, then the recording
#include "audio/Loudness.h"
#include "audio/SoundLibrary.h"
#include "audio/mix/VoiceMixer.h"
#include "audio/synth/BiquadFilter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <span>
#include <vector>

using namespace lj;

namespace {

constexpr int kRate = AudioClip::kDefaultSampleRate;

std::vector<float> HighPassed(std::span<const float> inSamples, float inCutoff) {
    // Two stages: the steep roll-off of a speaker a few centimetres wide.
    BiquadFilter first(BiquadFilter::Kind::HighPass, kRate, inCutoff),
        second(BiquadFilter::Kind::HighPass, kRate, inCutoff);
    std::vector<float> out(inSamples.size());
    for (size_t i = 0; i < inSamples.size(); ++i) out[i] = second.Process(first.Process(inSamples[i]));
    return out;
}

double Energy(std::span<const float> inSamples) {
    double sum = 0.0;
    for (float s : inSamples) sum += double(s) * s;
    return sum;
}

struct Named {
    SoundId id;
    const char* name;
};
constexpr Named kClips[] = {
    {SoundId::ButtonClick, "click"},
    {SoundId::Footstep, "footstep"},
    {SoundId::Jump, "jump"},
    {SoundId::CoinPickup, "coin"},
    {SoundId::Fall, "fall"},
    {SoundId::SmallExplosion, "explosion (small)"},
    {SoundId::LargeExplosion, "explosion (large)"},
    {SoundId::JetpackHiss, "jetpack hiss"},
    {SoundId::MenuMusic, "menu music"},
    {SoundId::RunMusic, "run music"},
};

// How far the mixer ducks the run music under inClip, played once over it.
float DuckUnder(const std::shared_ptr<const AudioClip>& inMusic, const std::shared_ptr<const AudioClip>& inClip) {
    VoiceMixer mixer(kRate);
    VoiceMixer::Start music;
    music.loop = music.music = true;
    mixer.Play(inMusic, music);
    std::vector<float> block(441);
    for (int i = 0; i < 50; ++i) mixer.Render(block.data(), static_cast<int>(block.size()));
    VoiceMixer::Start effect;
    effect.ducks = inClip->DucksMusic();
    mixer.Play(inClip, effect);
    float deepest = 0.0f;
    for (int i = 0; i < 200; ++i) {
        mixer.Render(block.data(), static_cast<int>(block.size()));
        deepest = std::max(deepest, mixer.DuckDb());
    }
    return deepest;
}

} // namespace

int main(int argc, char** argv) {
    const auto began = std::chrono::steady_clock::now();
    const SoundLibrary library;
    (void)library.Clip(SoundId::RunMusic)->Pcm(); // the last one made
    const double madeIn = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const auto& runMusic = library.Clip(SoundId::RunMusic)->Samples();
    const double musicLufs = IntegratedLoudness(runMusic, kRate);
    std::printf("%-18s %7s %8s %8s %9s %10s %9s %9s %8s\n", "clip", "seconds", "peak dB", "dBTP", "LUFS", "over music",
                ">300 Hz", "400 HP", "duck dB");
    size_t bytes = 0;
    for (const Named& named : kClips) {
        const AudioClip& clip = *library.Clip(named.id);
        const auto& samples = clip.Samples();
        bytes += clip.Bytes();
        const bool music = named.id == SoundId::MenuMusic || named.id == SoundId::RunMusic;
        const double lufs = music ? IntegratedLoudness(samples, kRate) : EffectLoudness(samples, kRate);
        const std::vector<float> above = HighPassed(samples, 300.0f);
        const std::vector<float> speaker = HighPassed(samples, 400.0f);
        const double speakerLufs = music ? IntegratedLoudness(speaker, kRate) : EffectLoudness(speaker, kRate);
        std::printf("%-18s %7.3f %8.2f %8.2f %9.1f %+10.1f %8.0f%% %+9.1f %8.1f\n", named.name, clip.DurationSeconds(),
                    SamplePeakDb(samples), TruePeakDb(samples), lufs, lufs - musicLufs,
                    100.0 * Energy(above) / std::max(1e-12, Energy(samples)), speakerLufs - lufs,
                    music ? 0.0f : DuckUnder(library.Clip(SoundId::RunMusic), library.Clip(named.id)));
    }
    std::printf("clips hold %.2f MB (one copy each, mono 16-bit), all made %.2f s after the library was\n",
                static_cast<double>(bytes) / (1024.0 * 1024.0), madeIn);

    {
        // What the mix costs the device's thread: the run music and eight effects at once.
        VoiceMixer mixer(kRate);
        VoiceMixer::Start music;
        music.loop = music.music = true;
        mixer.Play(library.Clip(SoundId::RunMusic), music);
        std::vector<float> block(1024);
        constexpr int kBuffers = 431; // ten seconds
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBuffers; ++i) {
            if (i % 40 == 0)
                for (SoundId id : {SoundId::CoinPickup, SoundId::Footstep, SoundId::LargeExplosion, SoundId::Fall,
                                   SoundId::Jump, SoundId::ButtonClick, SoundId::SmallExplosion, SoundId::CoinPickup}) {
                    VoiceMixer::Start effect;
                    effect.ducks = library.Clip(id)->DucksMusic();
                    effect.pitch = 1.03f;
                    mixer.Play(library.Clip(id), effect);
                }
            mixer.Render(block.data(), static_cast<int>(block.size()));
            mixer.Collect();
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("mixing costs %.2f ms of the audio thread per second of sound (music and up to eight effects)\n",
                    seconds * 1000.0 / 10.0);
    }

    if (argc > 1) {
        std::ifstream in(argv[1], std::ios::binary);
        const std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<float> recording(raw.size() / sizeof(float));
        std::copy_n(raw.data(), recording.size() * sizeof(float), reinterpret_cast<char*>(recording.data()));
        std::printf("recording %s: %.1f s, integrated %.1f LUFS, max momentary %.1f LUFS, true peak %.2f dBTP, "
                    "sample peak %.2f dBFS\n",
                    argv[1], recording.size() / double(kRate), IntegratedLoudness(recording, kRate),
                    MaxMomentaryLoudness(recording, kRate), TruePeakDb(recording), SamplePeakDb(recording));
    }
    return 0;
}
