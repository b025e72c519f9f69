#include "Screens.h"

#include "../UiAuthoring.h"
#include "core/Scene.h"
#include "game/screens/HUDHandler.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace {

// A value under its caption, in a chip: a column of three down each side in landscape (a row
// across would leave the captions no room on a small window), two rows of three across the top
// in portrait. inSlot counts 0..5: the run's own numbers, then the stored power-ups.
lj::Text& Readout(lj::Scene& ioScene, lj::SceneObject& ioParent, const char* inName, const char* inCaption,
                  const char* inKey, int inSlot) {
    using namespace ui;
    constexpr float kWidth = 340.0f;
    const bool left = inSlot < 3;
    const int row = inSlot % 3;
    const float side = left ? 0.0f : 1.0f;
    lj::Image& chip =
        Panel(ioScene, ioParent, inName, {side, 0.0f},
              {left ? 20.0f : -20.0f, 20.0f + 118.0f * static_cast<float>(row)}, {kWidth, 108}, palette::kPanel);
    Portrait(chip, {0.5f, 0.0f},
             {static_cast<float>(row - 1) * 315.0f, 20.0f + 128.0f * static_cast<float>(inSlot / 3)}, {300, 116});
    // Both lines span the chip, whichever width it has.
    lj::Text& caption = Label(ioScene, chip.Owner(), "Caption", inCaption, inKey, 30, {0.5f, 0.0f}, {0, 6}, {0, 42});
    caption.Owner().GetComponent<lj::RectTransform>()->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f}).SetSizeDelta({-14, 42});
    lj::Text& value =
        Label(ioScene, chip.Owner(), "Value", "0", "", 46, {0.5f, 1.0f}, {0, -6}, {0, 58}, palette::kTitle);
    value.Owner().GetComponent<lj::RectTransform>()->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f}).SetSizeDelta({-14, 58});
    return value;
}

} // namespace

lj::SceneObject& AuthorHud(lj::Scene& ioScene) {
    lj::SceneObject& root = ioScene.CreateTemplate("HUD");
    root.SetActive(false);
    root.AddComponent<lj::RectTransform>().Stretch().SetFitsSafeArea(true);
    auto& hud = root.AddComponent<HUDHandler>();
    hud.T_Boxes_Count = &Readout(ioScene, root, "Boxes", "BOXES", "hud_boxes", 0);
    hud.T_Disp_Rank = &Readout(ioScene, root, "Level", "LEVEL", "hud_level", 1);
    hud.T_Coin = &Readout(ioScene, root, "Coins", "COINS", "hud_coins", 2);
    hud.T_Total_Hearts = &Readout(ioScene, root, "Hearts", "HEARTS", "hud_hearts", 3);
    hud.T_Total_AutoJump = &Readout(ioScene, root, "AutoJumps", "AUTO-JUMPS", "hud_autojumps", 4);
    hud.T_Total_Teleport = &Readout(ioScene, root, "Teleports", "TELEPORTS", "hud_teleports", 5);
    return root;
}

// Under the right-hand chips in landscape, under the two rows at the right in portrait, so it
// never lies over the pilot in the middle of the screen nor over a control.
lj::SceneObject& AuthorMinimapPanel(lj::Scene& ioScene) {
    lj::SceneObject& root = ioScene.CreateTemplate("Minimap");
    root.SetActive(false);
    auto& rect = root.AddComponent<lj::RectTransform>().Place({1.0f, 0.0f}, {-20, 382}, {300, 300});
    rect.SetFitsSafeArea(true);
    rect.PlacePortrait({1.0f, 0.0f}, {-20, 290}, {260, 260});
    root.AddComponent<lj::Image>("minimap").SetColor({1, 1, 1, 1});
    return root;
}
