#pragma once

namespace lj {
class Scene;
class SceneObject;
} // namespace lj

// One function per screen template; each returns the template's root. Defined one per file.
lj::SceneObject& AuthorSplashScreen(lj::Scene& ioScene);
lj::SceneObject& AuthorMainScreen(lj::Scene& ioScene);
lj::SceneObject& AuthorQuitScreen(lj::Scene& ioScene);
lj::SceneObject& AuthorResultScreen(lj::Scene& ioScene, bool inFailed);
lj::SceneObject& AuthorContinueScreen(lj::Scene& ioScene);
lj::SceneObject& AuthorObjectiveScreen(lj::Scene& ioScene);
lj::SceneObject& AuthorNotifierScreen(lj::Scene& ioScene);
lj::SceneObject& AuthorSettingsScreen(lj::Scene& ioScene);
lj::SceneObject& AuthorStatsScreen(lj::Scene& ioScene);
lj::SceneObject& AuthorCustomizationScreen(lj::Scene& ioScene);

// The daily-reward calendar's root (switched on when the splash ends) and its panel (opened by
// the main menu), authored in place.
struct DailyRewardObjects {
    lj::SceneObject* root;
    lj::SceneObject* canvas;
};
DailyRewardObjects AuthorDailyReward(lj::Scene& ioScene);

// The in-run display, authored as templates (copied once by the screen manager) or in place.
lj::SceneObject& AuthorHud(lj::Scene& ioScene);
lj::SceneObject& AuthorMinimapPanel(lj::Scene& ioScene);

// The cues over a run, in a canvas above everything else: the pointer to the nearest box, the
// passing notices, the tutorial's hints and the paused sign.
void AuthorRunCues(lj::Scene& ioScene);
