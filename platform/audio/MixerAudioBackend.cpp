#include "MixerAudioBackend.h"

#include "AudioClip.h"

#include "core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace lj {

namespace {

constexpr int kRequestedFrequency = 44100;
constexpr int kRequestedChannels = 2;
constexpr int kChunkSize = 1024;

int ToMixerVolume(float inVolume) {
    if (!std::isfinite(inVolume)) return 0;
    return static_cast<int>(std::lround(std::clamp(inVolume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

MixerAudioBackend::~MixerAudioBackend() { Close(); }

bool MixerAudioBackend::OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(kRequestedFrequency, AUDIO_S16SYS, kRequestedChannels, kChunkSize) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

bool MixerAudioBackend::Open() {
    if (m_open) return true;
    m_fallback = false;
    if (!OpenDevice()) {
        const std::string reason = SDL_GetError();
        // A machine without a sound card (a server, CI) still runs the game: it just hears nothing.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!OpenDevice()) {
            Log::Warning("audio: no sound device ({}) and the silent \"dummy\" driver failed too ({}); no sound",
                         reason, SDL_GetError());
            SDL_ResetHint(SDL_HINT_AUDIODRIVER);
            return false;
        }
        Log::Warning("audio: no sound device ({}); using SDL's silent \"dummy\" driver", reason);
        m_fallback = true;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    m_frequency = frequency;
    m_format = format;
    m_channels = channels;
    const char* driver = SDL_GetCurrentAudioDriver();
    m_driver = driver != nullptr ? driver : "";
    Mix_AllocateChannels(kChannels);
    m_open = true;
    Log::Info("audio: {} Hz, {} channels, driver \"{}\"", m_frequency, m_channels, m_driver);
    return true;
}

void MixerAudioBackend::Close() {
    if (!m_open) return;
    // Nothing may still read a buffer when it is freed.
    Mix_HaltChannel(-1);
    for (auto& [serial, prepared] : m_prepared) Mix_FreeChunk(prepared.chunk);
    m_prepared.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (m_fallback) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    m_open = false;
}

MixerAudioBackend::Prepared* MixerAudioBackend::PrepareChunk(const AudioClip& inClip) {
    if (!m_open) return nullptr;
    if (auto it = m_prepared.find(inClip.Serial()); it != m_prepared.end()) return &it->second;
    if (inClip.Samples().empty()) {
        Log::Warning("audio: clip \"{}\" has no samples; not played", inClip.Name());
        return nullptr;
    }
    // Mix_QuickLoad_RAW neither copies nor converts: turn the clip into exactly what the device
    // plays, and keep the bytes alive for as long as the chunk.
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_F32SYS, 1, inClip.SampleRate(), m_format, static_cast<Uint8>(m_channels), m_frequency);
    if (stream == nullptr) {
        Log::Warning("audio: cannot convert clip \"{}\" ({})", inClip.Name(), SDL_GetError());
        return nullptr;
    }
    const auto& samples = inClip.Samples();
    Prepared prepared;
    if (SDL_AudioStreamPut(stream, samples.data(), static_cast<int>(samples.size() * sizeof(float))) == 0 &&
        SDL_AudioStreamFlush(stream) == 0) {
        prepared.bytes.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)));
        const int got = SDL_AudioStreamGet(stream, prepared.bytes.data(), static_cast<int>(prepared.bytes.size()));
        prepared.bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
    }
    SDL_FreeAudioStream(stream);
    if (prepared.bytes.empty()) {
        Log::Warning("audio: converting clip \"{}\" gave no sound ({})", inClip.Name(), SDL_GetError());
        return nullptr;
    }
    prepared.chunk = Mix_QuickLoad_RAW(prepared.bytes.data(), static_cast<Uint32>(prepared.bytes.size()));
    if (prepared.chunk == nullptr) {
        Log::Warning("audio: cannot load clip \"{}\" ({})", inClip.Name(), Mix_GetError());
        return nullptr;
    }
    // The vector's buffer does not move when the entry is moved into the map.
    return &m_prepared.emplace(inClip.Serial(), std::move(prepared)).first->second;
}

void MixerAudioBackend::Prepare(const AudioClip& inClip) { PrepareChunk(inClip); }

BackendVoice MixerAudioBackend::Play(const AudioClip& inClip, AudioGroup inGroup, bool inLoop, float inVolume) {
    (void)inGroup;
    Prepared* prepared = PrepareChunk(inClip);
    if (prepared == nullptr) return kNoBackendVoice;
    int channel = -1;
    for (int c = 0; c < kChannels; ++c) {
        if (Mix_Playing(c) == 0) {
            channel = c;
            break;
        }
    }
    if (channel < 0) {
        if (!m_warnedBusy) Log::Warning("audio: all {} channels busy; \"{}\" not played", kChannels, inClip.Name());
        m_warnedBusy = true;
        return kNoBackendVoice;
    }
    // The volume goes on before the sound starts, so a fade-in really starts from silence.
    Mix_Volume(channel, ToMixerVolume(inVolume));
    if (Mix_PlayChannel(channel, prepared->chunk, inLoop ? -1 : 0) < 0) {
        Log::Warning("audio: cannot play \"{}\" ({})", inClip.Name(), Mix_GetError());
        return kNoBackendVoice;
    }
    // Generations run in 24 bits above the channel number and skip 0, so an id is never 0.
    uint32_t& generation = m_generation[static_cast<size_t>(channel)];
    generation = (generation + 1) & 0xffffffu;
    if (generation == 0) generation = 1;
    return (generation << 8) | static_cast<uint32_t>(channel);
}

int MixerAudioBackend::ChannelOf(BackendVoice inVoice) const {
    if (!m_open || inVoice == kNoBackendVoice) return -1;
    const int channel = static_cast<int>(inVoice & 0xffu);
    if (channel >= kChannels || m_generation[static_cast<size_t>(channel)] != (inVoice >> 8)) return -1;
    return channel;
}

void MixerAudioBackend::SetVolume(BackendVoice inVoice, float inVolume) {
    const int channel = ChannelOf(inVoice);
    if (channel >= 0) Mix_Volume(channel, ToMixerVolume(inVolume));
}

void MixerAudioBackend::Stop(BackendVoice inVoice) {
    const int channel = ChannelOf(inVoice);
    if (channel >= 0) Mix_HaltChannel(channel);
}

bool MixerAudioBackend::IsPlaying(BackendVoice inVoice) const {
    const int channel = ChannelOf(inVoice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

} // namespace lj
