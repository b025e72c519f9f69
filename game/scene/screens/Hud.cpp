#include "Screens.h"

#include "../UiAuthoring.h"
#include "core/Scene.h"
#include "game/screens/HUDHandler.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace {

lj::Text& Readout(lj::Scene& ioScene, lj::SceneObject& ioParent, const char* inName, const char* inCaption,
                  const char* inKey, lj::Vec2 inAnchor, lj::Vec2 inPosition) {
    using namespace ui;
    lj::Image& chip = Panel(ioScene, ioParent, inName, inAnchor, inPosition, {250, 110}, palette::kPanel);
    Label(ioScene, chip.Owner(), "Caption", inCaption, inKey, 24, {0.5f, 0.25f}, {0, 0}, {240, 34});
    return Label(ioScene, chip.Owner(), "Value", "0", "", 40, {0.5f, 0.69f}, {0, 0}, {240, 52}, palette::kTitle);
}

} // namespace

lj::SceneObject& AuthorHud(lj::Scene& ioScene) {
    lj::SceneObject& root = ioScene.CreateTemplate("HUD");
    root.SetActive(false);
    root.AddComponent<lj::RectTransform>().Stretch();
    auto& hud = root.AddComponent<HUDHandler>();
    hud.T_Boxes_Count = &Readout(ioScene, root, "Boxes", "BOXES", "hud_boxes", {0.0f, 0.0f}, {150, 70});
    hud.T_Disp_Rank = &Readout(ioScene, root, "Level", "LEVEL", "hud_level", {0.0f, 0.0f}, {410, 70});
    hud.T_Coin = &Readout(ioScene, root, "Coins", "COINS", "hud_coins", {0.0f, 0.0f}, {670, 70});
    hud.T_Total_Hearts = &Readout(ioScene, root, "Hearts", "HEARTS", "hud_hearts", {1.0f, 0.0f}, {-670, 70});
    hud.T_Total_AutoJump =
        &Readout(ioScene, root, "AutoJumps", "AUTO-JUMPS", "hud_autojumps", {1.0f, 0.0f}, {-410, 70});
    hud.T_Total_Teleport = &Readout(ioScene, root, "Teleports", "TELEPORTS", "hud_teleports", {1.0f, 0.0f}, {-150, 70});
    return root;
}

lj::SceneObject& AuthorMinimapPanel(lj::Scene& ioScene) {
    lj::SceneObject& root = ioScene.CreateTemplate("Minimap");
    root.SetActive(false);
    root.AddComponent<lj::RectTransform>().Place({1.0f, 0.0f}, {-190, 330}, {320, 320});
    root.AddComponent<lj::Image>("minimap").SetColor({1, 1, 1, 1});
    return root;
}
