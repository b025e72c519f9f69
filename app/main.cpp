// The ledgejet executable: parses the command line and runs the game scene.
#include "app/AppOptions.h"
#include "app/Application.h"
#include "game/autopilot/Autopilot.h"
#include "game/flow/PreferenceManager.h"
#include "game/scene/GameScene.h"
#include "game/scene/ScreenTour.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace {

struct Outcome {
    int code = 0;
    std::optional<lj::AppOptions> relaunch; // the next application's options, when one is asked for
};

Outcome RunOnce(const lj::AppOptions& inOptions, bool inFirstLaunch) {
    lj::Application application(inOptions);
    // A playback sets the recorded run's values itself; a relaunch keeps the player's.
    const bool playing = !inOptions.replayPath.empty();
    if (inFirstLaunch && !playing && inOptions.startLevel > 0) {
        // The generator's own clamp to its highest level applies when the level is built.
        PreferenceManager::SetLevelNumber(inOptions.startLevel);
        PreferenceManager::SetDisplayLevelNumber(inOptions.startLevel);
    }
    std::shared_ptr<AutoplayTally> autoplay;
    const int result = application.Run(kGameSceneName, [&](lj::Scene& ioScene) {
        BuildGameScene(ioScene);
        if (playing) return;
        if (inOptions.tour) AuthorScreenTour(ioScene);
        if (inOptions.runTour) AuthorRunTour(ioScene);
        if (inOptions.autoplay) autoplay = AuthorAutopilot(ioScene, inOptions.autoplayPowerUps).Tally;
    });
    if (autoplay) std::printf("%s\n", autoplay->Summary().c_str());
    return {result, application.TakeRelaunch()};
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = lj::ParseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "ledgejet: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(lj::HelpText("ledgejet").c_str(), stdout);
        return 0;
    }
    // A replay watched from the game, or restarted, is a fresh application: a run replays
    // exactly only from a scene and physics world that nothing has touched.
    Outcome outcome = RunOnce(*options, true);
    while (outcome.relaunch) outcome = RunOnce(*outcome.relaunch, false);
    return outcome.code;
}
