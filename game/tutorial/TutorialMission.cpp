#include "TutorialMission.h"

#include "game/flow/PreferenceManager.h"

bool InTutorialMission() {
    // The stored switch reads 0 when the tutorial is on.
    return PreferenceManager::GameTutorial() == 0 && PreferenceManager::LevelNumber() <= kTutorialLastLevel;
}
