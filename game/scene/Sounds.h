#pragma once

#include "audio/SoundLibrary.h"

namespace lj {
class Scene;
}

// The game's clips, synthesised once for the whole process at the first call.
const lj::SoundLibrary& GameSounds();

// The AudioHandler with its music tracks and effect slots, each an AudioSource of its own.
void AuthorAudio(lj::Scene& ioScene);
