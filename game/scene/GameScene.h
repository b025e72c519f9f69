#pragma once

#include "LevelTuning.h"

namespace lj {
class Scene;
}

inline constexpr const char* kGameSceneName = "Game";

// Authors the one scene of the game: managers, templates, the character, cameras, scenery and
// the whole interface. Called under the scene's authoring scope (Scene::LoadScene).
void BuildGameScene(lj::Scene& ioScene);

// The level grid values the scene authors.
const LevelTuning& SceneLevelTuning();
