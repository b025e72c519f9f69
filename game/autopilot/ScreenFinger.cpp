/*
 * Presses a button by its object name: the canvases are tried in a fixed order, the first one
 * showing that button gets the tap, and a refused tap is returned without trying the rest.
 */
#include "ScreenFinger.h"

#include "core/Scene.h"
#include "ui/UiSystem.h"

#include <array>

bool TapShownButton(lj::Scene& ioScene, std::string_view inButton) {
    lj::UiSystem* ui = ioScene.Service<lj::UiSystem>();
    if (ui == nullptr) return false;
    // Later canvases draw above earlier ones: the advert and the calendar first.
    static constexpr std::array<const char*, 4> kRoots{"LocalAdvert", "DailyReward", "ControlsCanvas", "UIManager"};
    for (const char* name : kRoots) {
        lj::SceneObject* root = ioScene.Find(name);
        if (root == nullptr || ui->FindShownButton(*root, inButton) == nullptr) continue;
        return ui->TapButton(*root, inButton);
    }
    return false;
}
