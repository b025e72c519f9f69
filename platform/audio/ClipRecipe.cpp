#include "ClipRecipe.h"

#include <utility>

namespace lj {

namespace {

// The one place a recipe's settings reach its clip, whether the samples are there yet or not.
template <class Samples>
std::shared_ptr<const AudioClip> ClipOf(const ClipRecipe& inRecipe, Samples inSamples) {
    auto clip = std::make_shared<AudioClip>(inRecipe.name, std::move(inSamples));
    clip->SetMinRepeatSeconds(inRecipe.minRepeatSeconds);
    clip->SetVariation(inRecipe.pitchSpread, inRecipe.gainSpreadDb);
    clip->SetDucksMusic(inRecipe.ducksMusic);
    return clip;
}

} // namespace

std::shared_ptr<const AudioClip> Synthesize(const ClipRecipe& inRecipe) {
    return ClipOf(inRecipe, inRecipe.synthesize());
}

std::shared_ptr<const AudioClip> PendingClip(const ClipRecipe& inRecipe, std::future<std::vector<float>> inPending) {
    return ClipOf(inRecipe, std::move(inPending));
}

} // namespace lj
