#pragma once

#include "CharacterTuning.h"
#include "LevelTuning.h"

#include "core/Math.h"

class PlayerControllerHandler;
class ReferenceManager;
class UIManager;
namespace lj {
class Scene;
class Transform;
} // namespace lj

// What the cameras need of the authored character.
struct AuthoredCharacter {
    PlayerControllerHandler* player = nullptr;
    lj::Transform* body = nullptr;        // the character's own placement (feet)
    lj::Transform* cameraPivot = nullptr; // turned by the orbit axis, carries the look point
    lj::Transform* cameraLook = nullptr;  // what the follow camera chases and looks at
};

// The character on its start pad, above the level's start block: capsule and body, the running
// animator and the menu pose, the five coloured parts, the jetpack's flames and trail, the teleport
// sparkles, the box-pickup effect and the companions. The motor drives the interface's jump and
// thrust controls. Sets the ReferenceManager's player and colour-part references.
AuthoredCharacter AuthorCharacter(lj::Scene& ioScene, const CharacterTuning& inTuning, const LevelTuning& inLevel,
                                  UIManager& ioInterface, ReferenceManager& ioReferences);

// Where the character's feet stand at the start of every level, for inLevel's grid.
lj::Vec3 CharacterStartPoint(const LevelTuning& inLevel);
