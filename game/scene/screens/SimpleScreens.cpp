/*
 * Builds plain titled cards: TitledCard makes the dimmed root, a centred panel and a title, and
 * each public function passes its own name, title, phrase key and size.
 */
#include "Screens.h"

#include "../UiAuthoring.h"
#include "core/Scene.h"

// Screens whose layout is a titled card; their buttons and handlers are authored with them.
namespace {

lj::SceneObject& TitledCard(lj::Scene& ioScene, const char* inName, const char* inTitle, const char* inKey,
                            lj::Vec2 inSize) {
    using namespace ui;
    // The template has to supply a child called Content, since the result of the lookup below is
    // used without a null check.
    lj::SceneObject& root = ScreenTemplate(ioScene, inName, ScreenAnimations::ScaleScreen, palette::kDim);
    lj::SceneObject& content = *root.FindChild("Content");
    Panel(ioScene, content, "Card", {0.5f, 0.5f}, {0, 0}, inSize, palette::kPanel);
    // The title follows the card's top edge: a 500 high card puts it at -250 + 70 = -180, and with
    // a height of 100 its top is 20 inside the edge.
    Label(ioScene, content, "Title", inTitle, inKey, 64, {0.5f, 0.5f}, {0, -inSize.y * 0.5f + 70}, {inSize.x, 100},
          palette::kTitle);
    return root;
}

} // namespace

lj::SceneObject& AuthorQuitScreen(lj::Scene& ioScene) {
    return TitledCard(ioScene, "QuitGameScreen", "QUIT THE GAME?", "quit_title", {900, 500});
}

lj::SceneObject& AuthorContinueScreen(lj::Scene& ioScene) {
    return TitledCard(ioScene, "ContinueScreen", "CONTINUE?", "continue_title", {900, 560});
}

lj::SceneObject& AuthorObjectiveScreen(lj::Scene& ioScene) {
    return TitledCard(ioScene, "ObjectiveScreen", "OBJECTIVE", "objective_title", {1000, 640});
}

lj::SceneObject& AuthorNotifierScreen(lj::Scene& ioScene) {
    return TitledCard(ioScene, "Notifier", "NOTICE", "notice_title", {1000, 420});
}

lj::SceneObject& AuthorSettingsScreen(lj::Scene& ioScene) {
    return TitledCard(ioScene, "SettingScreen", "SETTINGS", "settings", {1100, 800});
}

lj::SceneObject& AuthorStatsScreen(lj::Scene& ioScene) {
    return TitledCard(ioScene, "StatsScreen", "STATS", "stats", {1100, 800});
}

// The largest card here; its height of 940 puts the title at -470 + 70 = -400.
lj::SceneObject& AuthorCustomizationScreen(lj::Scene& ioScene) {
    return TitledCard(ioScene, "Customization", "CUSTOMIZE", "customize", {1700, 940});
}
