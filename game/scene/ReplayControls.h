#pragma once

namespace lj {
class Scene;
}

// The panel a playback shows over the game (ReplayPanel), in a canvas above every other.
void AuthorReplayControls(lj::Scene& ioScene);
