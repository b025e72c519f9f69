// The ledgejet executable: parses the command line and runs the game scene.
#include "app/AppOptions.h"
#include "app/Application.h"
#include "game/flow/PreferenceManager.h"
#include "game/scene/GameScene.h"
#include "game/autopilot/Autopilot.h"
#include "game/scene/ScreenTour.h"

#include <cstdio>
#include <memory>
#include <string>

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
    lj::Application application(*options);
    if (options->startLevel > 0) {
        // The generator's own clamp to its highest level applies when the level is built.
        PreferenceManager::SetLevelNumber(options->startLevel);
        PreferenceManager::SetDisplayLevelNumber(options->startLevel);
    }
    const bool tour = options->tour;
    const bool runTour = options->runTour;
    std::shared_ptr<AutoplayTally> autoplay;
    const int result = application.Run(kGameSceneName, [&](lj::Scene& ioScene) {
        BuildGameScene(ioScene);
        if (tour) AuthorScreenTour(ioScene);
        if (runTour) AuthorRunTour(ioScene);
        if (options->autoplay) autoplay = AuthorAutopilot(ioScene, options->autoplayPowerUps).Tally;
    });
    if (autoplay) std::printf("%s\n", autoplay->Summary().c_str());
    return result;
}
