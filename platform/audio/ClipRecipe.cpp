#include "ClipRecipe.h"

namespace lj {

std::shared_ptr<const AudioClip> Synthesize(const ClipRecipe& inRecipe) {
    auto clip = std::make_shared<AudioClip>(inRecipe.name, inRecipe.synthesize());
    clip->SetMinRepeatSeconds(inRecipe.minRepeatSeconds);
    return clip;
}

} // namespace lj
