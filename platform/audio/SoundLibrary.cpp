#include "SoundLibrary.h"

#include "EffectRecipes.h"
#include "MusicRecipes.h"

#include "core/Log.h"

namespace lj {

SoundLibrary::SoundLibrary() {
    auto set = [this](SoundId inId, std::shared_ptr<const AudioClip> inClip) {
        m_clips[static_cast<size_t>(inId)] = std::move(inClip);
    };
    set(SoundId::ButtonClick, SynthesizeButtonClick());
    set(SoundId::SmallExplosion, SynthesizeSmallExplosion());
    set(SoundId::LargeExplosion, SynthesizeLargeExplosion());
    set(SoundId::Footstep, SynthesizeFootstep());
    set(SoundId::Jump, SynthesizeJump());
    set(SoundId::CoinPickup, SynthesizeCoinPickup());
    set(SoundId::Fall, SynthesizeFall());
    set(SoundId::JetpackHiss, SynthesizeJetpackHiss());
    set(SoundId::MenuMusic, SynthesizeMenuLoop());
    set(SoundId::RunMusic, SynthesizeRunLoop());
}

const std::shared_ptr<const AudioClip>& SoundLibrary::Clip(SoundId inId) const {
    const auto index = static_cast<size_t>(inId);
    if (index >= m_clips.size()) {
        Log::Warning("no sound with id {}; playing the button click instead", static_cast<int>(index));
        return m_clips[static_cast<size_t>(SoundId::ButtonClick)];
    }
    return m_clips[index];
}

} // namespace lj
