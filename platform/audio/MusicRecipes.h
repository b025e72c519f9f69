#pragma once

#include "AudioClip.h"
#include "ClipRecipe.h"

#include <memory>

namespace lj {

// The game's two music loops, synthesised by our code. Each is a whole number of bars whose last
// notes ring on into its start, so it loops without a seam. Deterministic.

// A calm loop for the menus: soft pad, bell arpeggio, gentle bass; four bars at 80 BPM (12 s).
std::shared_ptr<const AudioClip> SynthesizeMenuLoop();
// A lively loop for the run: drums, driving bass, plucked arpeggio; four bars at 126 BPM.
std::shared_ptr<const AudioClip> SynthesizeRunLoop();

// Both loops are set to this integrated loudness (LUFS), so switching tracks never jumps in
// level; the effects are set relative to it.
inline constexpr double kMusicLufs = -20.0;

extern const ClipRecipe kMenuLoopRecipe;
extern const ClipRecipe kRunLoopRecipe;

// Seconds of each loop, for tests and for anyone lining things up with the beat.
double MenuLoopSeconds();
double RunLoopSeconds();

} // namespace lj
