#include "Screens.h"

#include "../UiAuthoring.h"
#include "core/Scene.h"
#include "game/screens/MainMenuHandler.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace {

// A count with its caption, in a small card along the top of the menu.
lj::Text& Counter(lj::Scene& ioScene, lj::SceneObject& ioParent, const char* inName, const char* inCaption,
                  const char* inKey, float inX) {
    using namespace ui;
    lj::Image& card = Panel(ioScene, ioParent, inName, {0.5f, 0.0f}, {inX, 100}, {300, 140}, palette::kPanel);
    Label(ioScene, card.Owner(), "Caption", inCaption, inKey, 30, {0.5f, 0.26f}, {0, 0}, {280, 44});
    return Label(ioScene, card.Owner(), "Value", "0", "", 46, {0.5f, 0.69f}, {0, 0}, {280, 60}, palette::kTitle);
}

} // namespace

lj::SceneObject& AuthorMainScreen(lj::Scene& ioScene) {
    using namespace ui;
    lj::SceneObject& root = ScreenTemplate(ioScene, "MainScreen", ScreenAnimations::ScaleScreen, {0, 0, 0, 0});
    root.GetComponent<lj::Image>()->SetRaycastTarget(false);
    lj::SceneObject& content = *root.FindChild("Content");
    auto& menu = root.AddComponent<MainMenuHandler>();

    Label(ioScene, content, "Title", "LEDGEJET", "", 120, {0.5f, 0.26f}, {0, 0}, {1200, 160}, palette::kTitle);
    menu.T_Disp_Rank = &Counter(ioScene, content, "Level", "LEVEL", "menu_level", -640);
    menu.T_Total_Coins = &Counter(ioScene, content, "Coins", "COINS", "menu_coins", -320);
    menu.T_Total_Hearts = &Counter(ioScene, content, "Hearts", "HEARTS", "menu_hearts", 0);
    menu.T_Total_AutoJump = &Counter(ioScene, content, "AutoJumps", "AUTO-JUMPS", "menu_autojumps", 320);
    menu.T_Total_Teleport = &Counter(ioScene, content, "Teleports", "TELEPORTS", "menu_teleports", 640);

    MakeButton(ioScene, content, "PlayButton", "PLAY", "play", {0.5f, 0.62f}, {0, 0}, {520, 150})
        .BindClick(menu, &MainMenuHandler::OnPlayButton);
    MakeButton(ioScene, content, "CustomizeButton", "CUSTOMIZE", "customize", {0.5f, 0.8f}, {-560, 0}, {420, 110},
               palette::kButtonSecondary)
        .BindClick(menu, &MainMenuHandler::OnCharacterCustomization);
    MakeButton(ioScene, content, "StatsButton", "STATS", "stats", {0.5f, 0.8f}, {-100, 0}, {300, 110},
               palette::kButtonSecondary)
        .BindClick(menu, &MainMenuHandler::OnStatsButton);
    MakeButton(ioScene, content, "SettingsButton", "SETTINGS", "settings", {0.5f, 0.8f}, {260, 0}, {340, 110},
               palette::kButtonSecondary)
        .BindClick(menu, &MainMenuHandler::OnSettingsButton);
    MakeButton(ioScene, content, "DailyRewardButton", "DAILY", "daily_reward", {0.5f, 0.8f}, {640, 0}, {320, 110},
               palette::kButtonSecondary)
        .BindClick(menu, &MainMenuHandler::OnDailyRewardButton);
    return root;
}
