#pragma once

#include "AudioClip.h"

#include <array>
#include <atomic>
#include <memory>
#include <thread>

namespace lj {

// The game's sounds, one of each kind.
enum class SoundId {
    ButtonClick,
    SmallExplosion,
    LargeExplosion,
    Footstep,
    Jump,
    CoinPickup,
    Fall,
    JetpackHiss,
    MenuMusic,
    RunMusic,
    Count
};

// Every clip of the game, shared by whoever plays them. Making the library costs next to nothing:
// the clips exist at once (named, ready to be handed to sources) while a thread of the library's
// own synthesises their samples once asked for (Prepare), one after the other: the effects, the
// menu music, the run music. Asking for one asks for every one before it. Made at start-up, their
// samples and their synthesis would add to the memory the start-up's own work peaks at: the game
// asks for the menu music (and so the effects) once the world behind its splash is ready, and for
// the run music when a run starts. Whatever needs a clip's samples before they are made asks for
// it and waits until the thread has made that clip, and so every clip before it. Make one at
// start-up, before the scene is authored; clips live as long as anything holds them.
class SoundLibrary {
public:
    SoundLibrary();
    // Waits for the synthesis to end (at once when it has; a clip not yet begun is left silent).
    ~SoundLibrary();
    SoundLibrary(const SoundLibrary&) = delete;
    SoundLibrary& operator=(const SoundLibrary&) = delete;

    // The clip of that kind; never null for a valid id.
    const std::shared_ptr<const AudioClip>& Clip(SoundId inId) const;
    // Starts making that clip and every one before it, on the library's thread. Any thread, any
    // number of times.
    void Prepare(SoundId inId) const;

    // What the thread waits on: a clip asked for, or the library going.
    struct Requests;

private:
    std::array<std::shared_ptr<const AudioClip>, static_cast<size_t>(SoundId::Count)> m_clips;
    std::thread m_worker;
    std::atomic<bool> m_stop{false};
    std::shared_ptr<Requests> m_requests;
};

} // namespace lj
