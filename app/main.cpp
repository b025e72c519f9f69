// The ledgejet executable: parses the command line and runs the game scene.
#include "app/AppOptions.h"
#include "app/Application.h"
#include "game/scene/GameScene.h"
#include "game/scene/ScreenTour.h"

#include <cstdio>
#include <optional>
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
    // A replay watched from the game, or restarted, is a fresh application: a run replays
    // exactly only from a scene and physics world that nothing has touched.
    std::optional<lj::AppOptions> next = *options;
    int code = 0;
    while (next) {
        lj::Application application(*next);
        const bool tour = next->tour;
        code = application.Run(kGameSceneName, [tour](lj::Scene& ioScene) {
            BuildGameScene(ioScene);
            if (tour) AuthorScreenTour(ioScene);
        });
        next = lj::Application::TakeRelaunch();
    }
    return code;
}
