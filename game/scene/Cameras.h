#pragma once

#include "Character.h"
#include "LevelTuning.h"

class ReferenceManager;
class UIManager;
namespace lj {
class Scene;
}

// The main camera (the main-menu view of the character, then the chase during a run), the
// minimap's camera high above the character, and the scenery around the level: the turning sky,
// the sun, the fog and the slowly spinning islands far out. Sets ReferenceManager::MainCamera and
// the screen manager's camera.
void AuthorCameras(lj::Scene& ioScene, const AuthoredCharacter& inCharacter, const LevelTuning& inLevel,
                   UIManager& ioInterface, ReferenceManager& ioReferences);
