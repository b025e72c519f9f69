#include "MixerAudioBackend.h"

#include "AudioClip.h"

#include "core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

namespace lj {

namespace {

// About 23 ms a buffer: short enough that a tap is heard at once.
constexpr int kChunkSize = 1024;

} // namespace

// The hook holds a raw pointer to this object, so it must be detached before the members go.
MixerAudioBackend::~MixerAudioBackend() { Close(); }

bool MixerAudioBackend::OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // Exactly the clips' own format: SDL converts the finished mix to what the hardware takes.
    if (Mix_OpenAudioDevice(AudioClip::kDefaultSampleRate, AUDIO_F32SYS, 1, kChunkSize, nullptr, 0) == 0) return true;
    // Balances the init above, so that the next attempt starts the audio subsystem afresh and
    // reads the driver hint then in force.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

bool MixerAudioBackend::Open() {
    if (m_open) return true;
    m_fallback = false;
    if (!OpenDevice()) {
        // Copied at once, because the second attempt can overwrite SDL's error text.
        const std::string reason = SDL_GetError();
        // A machine without a sound card (a server, CI) still runs the game: it just hears nothing.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!OpenDevice()) {
            Log::Warning("audio: no sound device ({}) and the silent \"dummy\" driver failed too ({}); no sound",
                         reason, SDL_GetError());
            // With the hint cleared, a later Open() tries the real devices first again.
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
    {
        // The mixer is in place before the hook is set, so the first Fill() already has something
        // to render.
        std::lock_guard guard(m_lock);
        m_mixer = std::make_unique<VoiceMixer>(m_frequency);
    }
    // SDL_mixer's own channels stay unused: the hook writes the whole mix.
    Mix_AllocateChannels(0);
    Mix_HookMusic(&MixerAudioBackend::Fill, this);
    m_open = true;
    Log::Info("audio: {} Hz, {} channel(s), driver \"{}\"", m_frequency, m_channels, m_driver);
    return true;
}

void MixerAudioBackend::Close() {
    if (!m_open) return;
    // Detach first, then close the device, and only then drop the mixer.
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (m_fallback) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    {
        std::lock_guard guard(m_lock);
        m_mixer.reset();
    }
    // Moves every slot on, so ids handed out before the close stay invalid after a reopen.
    for (uint32_t& generation : m_generation) generation = (generation + 1) & 0xffffffu;
    m_open = false;
}

// Called on SDL's audio thread and must fill all of outStream. One frame is one float, so 4096
// bytes are 1024 frames. Without a mixer, or if the device isn't mono float, it writes silence,
// since Render() is given the buffer as mono floats.
void MixerAudioBackend::Fill(void* ioSelf, uint8_t* outStream, int inBytes) {
    auto* self = static_cast<MixerAudioBackend*>(ioSelf);
    const int frames = inBytes / static_cast<int>(sizeof(float));
    std::lock_guard guard(self->m_lock);
    if (self->m_mixer == nullptr || self->m_format != AUDIO_F32SYS || self->m_channels != 1) {
        std::memset(outStream, 0, static_cast<size_t>(inBytes));
        return;
    }
    self->m_mixer->Render(reinterpret_cast<float*>(outStream), frames);
}

void MixerAudioBackend::Prepare(const AudioClip& inClip) {
    // Nothing to convert: waiting for the samples here keeps that wait off the first play.
    (void)inClip.Pcm();
}

BackendVoice MixerAudioBackend::Play(const AudioClip& inClip, AudioGroup inGroup, bool inLoop, float inVolume,
                                     float inPitch) {
    if (!m_open) return kNoBackendVoice;
    // The voice holds the clip while it plays, so the samples stay where the mixer reads them.
    std::shared_ptr<const AudioClip> owner = inClip.weak_from_this().lock();
    if (owner == nullptr) {
        if (!m_warnedUnowned)
            Log::Warning("audio: clip \"{}\" is not held by a shared_ptr, so it cannot be played in place; not played",
                         inClip.Name());
        m_warnedUnowned = true;
        return kNoBackendVoice;
    }
    if (inClip.Pcm().empty()) {
        Log::Warning("audio: clip \"{}\" has no samples; not played", inClip.Name());
        return kNoBackendVoice;
    }
    VoiceMixer::Start start;
    start.loop = inLoop;
    start.volume = inVolume;
    start.pitch = inPitch;
    start.music = inGroup == AudioGroup::Music;
    start.ducks = inGroup == AudioGroup::Effects && inClip.DucksMusic();
    int slot = -1;
    {
        std::lock_guard guard(m_lock);
        m_mixer->Collect();
        slot = m_mixer->Play(std::move(owner), start);
    }
    if (slot < 0) {
        if (!m_warnedBusy)
            Log::Warning("audio: all {} voices busy; \"{}\" not played", VoiceMixer::kVoices, inClip.Name());
        m_warnedBusy = true;
        return kNoBackendVoice;
    }
    // Generations run in 24 bits above the slot number and skip 0, so an id is never 0.
    uint32_t& generation = m_generation[static_cast<size_t>(slot)];
    generation = (generation + 1) & 0xffffffu;
    if (generation == 0) generation = 1;
    return (generation << 8) | static_cast<uint32_t>(slot);
}

// Gives the slot, or -1 for a closed backend or an outdated id. The range check must come before
// the array lookup, as the low 8 bits can name slots up to 255. Callers rely on a valid slot
// meaning that m_mixer exists. No lock is needed: Fill() never touches m_generation.
int MixerAudioBackend::SlotOf(BackendVoice inVoice) const {
    if (!m_open || inVoice == kNoBackendVoice) return -1;
    const int slot = static_cast<int>(inVoice & 0xffu);
    if (slot >= VoiceMixer::kVoices || m_generation[static_cast<size_t>(slot)] != (inVoice >> 8)) return -1;
    return slot;
}

void MixerAudioBackend::SetVolume(BackendVoice inVoice, float inVolume) {
    const int slot = SlotOf(inVoice);
    if (slot < 0) return;
    std::lock_guard guard(m_lock);
    m_mixer->SetVolume(slot, inVolume);
}

void MixerAudioBackend::Stop(BackendVoice inVoice) {
    const int slot = SlotOf(inVoice);
    if (slot < 0) return;
    std::lock_guard guard(m_lock);
    m_mixer->Stop(slot);
}

// A matching generation only shows that the slot hasn't been reused; a voice that ran to its end
// still matches, so the mixer has the last word.
bool MixerAudioBackend::IsPlaying(BackendVoice inVoice) const {
    const int slot = SlotOf(inVoice);
    if (slot < 0) return false;
    std::lock_guard guard(m_lock);
    return m_mixer->IsPlaying(slot);
}

void MixerAudioBackend::SetPaused(bool inPaused) {
    // While closed there is no mixer to call, and the request is dropped rather than remembered.
    if (!m_open) return;
    std::lock_guard guard(m_lock);
    m_mixer->SetPaused(inPaused);
}

} // namespace lj
