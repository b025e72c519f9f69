#pragma once

#include "AudioClip.h"

#include <future>
#include <memory>
#include <vector>

namespace lj {

// How one of the game's clips is made: its name, how soon it may be played again as an effect
// (see AudioClip::MinRepeatSeconds), how each play varies, whether it ducks the music, and the function that
// synthesises its samples (mono, at the default rate, deterministic, safe to call from any thread). The recipes are
// plain constants, so the sound library can hand the work to a thread of its own and still name every clip at once.
struct ClipRecipe {
    const char* name;
    std::vector<float> (*synthesize)();
    float minRepeatSeconds = 0.0f;
    // See AudioClip::SetVariation and AudioClip::DucksMusic.
    float pitchSpread = 0.0f;
    float gainSpreadDb = 0.0f;
    bool ducksMusic = false;
};

// Makes the clip now, on the calling thread.
std::shared_ptr<const AudioClip> Synthesize(const ClipRecipe& inRecipe);
// Makes the clip at once, its samples taken from inPending when first needed.
std::shared_ptr<const AudioClip> PendingClip(const ClipRecipe& inRecipe, std::future<std::vector<float>> inPending);

} // namespace lj
