#pragma once

#include "AudioClip.h"

#include <array>
#include <memory>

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

// Every clip of the game, synthesised once when the library is made (a fraction of a second) and
// shared by whoever plays them. Make one at start-up, before the scene is authored; clips live as
// long as anything holds them.
class SoundLibrary {
public:
    SoundLibrary();

    // The clip of that kind; never null for a valid id.
    const std::shared_ptr<const AudioClip>& Clip(SoundId inId) const;

private:
    std::array<std::shared_ptr<const AudioClip>, static_cast<size_t>(SoundId::Count)> m_clips;
};

} // namespace lj
