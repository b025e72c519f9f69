#pragma once

#include <cstdint>

namespace lj {

class AudioClip;

// Which global volume a sound follows.
enum class AudioGroup : uint8_t { Music, Effects };

// A sound playing on a backend; 0 is "none". Backends never hand out the same id twice in a row
// for one channel, so a stale id simply reads as "not playing".
using BackendVoice = uint32_t;
inline constexpr BackendVoice kNoBackendVoice = 0;

// Where sound goes: a device (MixerAudioBackend) or nowhere (SilentAudioBackend). The sound
// service does all the managing (fades, volumes, limits) and drives a backend through these few
// calls, on the main thread only. Volumes are linear, 0..1, already combined with the group volume.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Opens the device. False when there is none; every other call is then harmless and silent.
    virtual bool Open() = 0;
    // Stops everything and releases the device. Safe to call twice.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    // Gets a clip ready to play so the first play costs nothing. Optional: Play readies a clip it
    // has not seen.
    virtual void Prepare(const AudioClip& inClip) = 0;
    // Starts inClip from its beginning; inLoop repeats it until stopped; inPitch is the playback
    // speed (1: as made). kNoBackendVoice when it cannot play (closed, every channel busy).
    virtual BackendVoice Play(const AudioClip& inClip, AudioGroup inGroup, bool inLoop, float inVolume,
                              float inPitch = 1.0f) = 0;
    // A device slides to a new volume (over a few ms) rather than stepping, so this may be called
    // every frame for fades.
    virtual void SetVolume(BackendVoice inVoice, float inVolume) = 0;
    // Ends the voice: IsPlaying is false from now on; a device lets it fade out over a few ms so
    // the cut is not a click. Stopping a voice that already ended does nothing.
    virtual void Stop(BackendVoice inVoice) = 0;
    // False once a one-shot has played to its end or the voice was stopped.
    virtual bool IsPlaying(BackendVoice inVoice) const = 0;

    // The game time now, in seconds, given by the sound service before it drives the backend.
    // A device keeps its own time; the silent backend ends one-shots and stamps records by it.
    virtual void SetTime(double inNow) { (void)inNow; }

    // The application went to the background (or came back): a device fades everything out and
    // holds every sound in its place, then fades back in where it left off.
    virtual void SetPaused(bool inPaused) { (void)inPaused; }
};

} // namespace lj
