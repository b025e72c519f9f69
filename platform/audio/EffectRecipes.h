#pragma once

#include "AudioClip.h"
#include "ClipRecipe.h"

#include <memory>

namespace lj {

// The game's sound effects, synthesised by our code (the repo carries no audio files). Each call
// builds a new clip of mono samples at the default rate, peaking below full scale. Deterministic:
// the same call gives the same samples on every run. The recipes behind them are below.
std::shared_ptr<const AudioClip> SynthesizeButtonClick();
// Two explosions: a lighter one for the early levels and a deeper, longer one for later levels.
std::shared_ptr<const AudioClip> SynthesizeSmallExplosion();
std::shared_ptr<const AudioClip> SynthesizeLargeExplosion();
// One soft step; asked for continuously while running, it repeats at most every 0.3 s.
std::shared_ptr<const AudioClip> SynthesizeFootstep();
std::shared_ptr<const AudioClip> SynthesizeJump();
std::shared_ptr<const AudioClip> SynthesizeCoinPickup();
std::shared_ptr<const AudioClip> SynthesizeFall();
// A seamless loop of the jetpack's hiss, for a looping source.
std::shared_ptr<const AudioClip> SynthesizeJetpackHiss();

extern const ClipRecipe kButtonClickRecipe;
extern const ClipRecipe kSmallExplosionRecipe;
extern const ClipRecipe kLargeExplosionRecipe;
extern const ClipRecipe kFootstepRecipe;
extern const ClipRecipe kJumpRecipe;
extern const ClipRecipe kCoinPickupRecipe;
extern const ClipRecipe kFallRecipe;
extern const ClipRecipe kJetpackHissRecipe;

} // namespace lj
