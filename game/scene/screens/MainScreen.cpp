/*
 * Builds the main menu's object tree and returns its root. AuthorMainScreen makes the root from
 * the shared template, adds MainMenuHandler to it and then fills the Content child, while Counter
 * and MenuButton turn a slot number into a landscape place and a portrait one. The handler has to
 * exist before the widgets, because it receives pointers to the five value labels and is the
 * target of every button's click.
 */
#include "Screens.h"

#include "../UiAuthoring.h"
#include "core/Scene.h"
#include "game/screens/MainMenuHandler.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace {

// A count with its caption, in a small card along the top of the menu: one row of five in
// landscape, rows of three and two in portrait.
lj::Text& Counter(lj::Scene& ioScene, lj::SceneObject& ioParent, const char* inName, const char* inCaption,
                  const char* inKey, int inSlot) {
    using namespace ui;
    // Slot 2 is the middle one, so slots 0 to 4 land at -680, -340, 0, 340 and 680; cards 320 wide
    // then leave 20 between neighbours.
    const float x = static_cast<float>(inSlot - 2) * 340.0f;
    const int row = inSlot < 3 ? 0 : 1;
    // The first row centres on slot 1 (-320, 0, 320); slots 3 and 4 straddle the middle at -160
    // and 160, 170 further down. A slot above 4 would land on top of slot 4.
    const float portraitX = row == 0 ? static_cast<float>(inSlot - 1) * 320.0f : (inSlot == 3 ? -160.0f : 160.0f);
    lj::Image& card = Panel(ioScene, ioParent, inName, {0.5f, 0.0f}, {x, 100}, {320, 150}, palette::kPanel);
    Portrait(card, {0.5f, 0.0f}, {portraitX, 100.0f + 170.0f * static_cast<float>(row)}, {300, 150});
    Label(ioScene, card.Owner(), "Caption", inCaption, inKey, 30, {0.5f, 0.0f}, {0, 12}, {284, 50});
    // Only the number's label is returned, so the caller can keep it for updates while the caption
    // stays as authored.
    return Label(ioScene, card.Owner(), "Value", "0", "", 50, {0.5f, 1.0f}, {0, -10}, {280, 70}, palette::kTitle);
}

// The four buttons under PLAY: one row of equal buttons in landscape, two by two in portrait.
lj::Button& MenuButton(lj::Scene& ioScene, lj::SceneObject& ioParent, const char* inName, const char* inLabel,
                       const char* inKey, int inSlot) {
    using namespace ui;
    // Four slots have no middle one, hence the 1.5: the centres are -615, -205, 205 and 615, with
    // 30 between buttons 380 wide.
    const float x = (static_cast<float>(inSlot) - 1.5f) * 410.0f;
    lj::Button& button = MakeButton(ioScene, ioParent, inName, inLabel, inKey, {0.5f, 0.82f}, {x, 0}, {380, 150},
                                    palette::kButtonSecondary);
    // Slots 0 and 1 make the upper pair, 2 and 3 the lower, with even slots on the left.
    Portrait(button, {0.5f, inSlot < 2 ? 0.66f : 0.78f}, {inSlot % 2 == 0 ? -235.0f : 235.0f, 0}, {440, 150});
    return button;
}

} // namespace

lj::SceneObject& AuthorMainScreen(lj::Scene& ioScene) {
    using namespace ui;
    lj::SceneObject& root = ScreenTemplate(ioScene, "MainScreen", ScreenAnimations::ScaleScreen, {0, 0, 0, 0});
    // The backdrop is fully transparent here, so its image is also kept from taking touches.
    root.GetComponent<lj::Image>()->SetRaycastTarget(false);
    lj::SceneObject& content = *root.FindChild("Content");
    auto& menu = root.AddComponent<MainMenuHandler>();

    Portrait(Label(ioScene, content, "Title", "LEDGEJET", "", 120, {0.5f, 0.33f}, {0, 0}, {1200, 160}, palette::kTitle),
             {0.5f, 0.33f}, {0, 0}, {960, 160});
    menu.T_Disp_Rank = &Counter(ioScene, content, "Level", "LEVEL", "menu_level", 0);
    menu.T_Total_Coins = &Counter(ioScene, content, "Coins", "COINS", "menu_coins", 1);
    menu.T_Total_Hearts = &Counter(ioScene, content, "Hearts", "HEARTS", "menu_hearts", 2);
    menu.T_Total_AutoJump = &Counter(ioScene, content, "AutoJumps", "AUTO-JUMPS", "menu_autojumps", 3);
    menu.T_Total_Teleport = &Counter(ioScene, content, "Teleports", "TELEPORTS", "menu_teleports", 4);

    // PLAY moves up from 0.6 to 0.5 in portrait, where the menu buttons need two rows, at 0.66 and
    // 0.78. Portrait hands the button back, which lets the click be bound in the same chain.
    Portrait(MakeButton(ioScene, content, "PlayButton", "PLAY", "play", {0.5f, 0.6f}, {0, 0}, {520, 170}), {0.5f, 0.5f},
             {0, 0}, {600, 180})
        .BindClick(menu, &MainMenuHandler::OnPlayButton);
    MenuButton(ioScene, content, "CustomizeButton", "CUSTOMIZE", "customize", 0)
        .BindClick(menu, &MainMenuHandler::OnCharacterCustomization);
    MenuButton(ioScene, content, "StatsButton", "STATS", "stats", 1).BindClick(menu, &MainMenuHandler::OnStatsButton);
    MenuButton(ioScene, content, "SettingsButton", "SETTINGS", "settings", 2)
        .BindClick(menu, &MainMenuHandler::OnSettingsButton);
    MenuButton(ioScene, content, "DailyRewardButton", "DAILY", "daily_reward", 3)
        .BindClick(menu, &MainMenuHandler::OnDailyRewardButton);
    return root;
}
