/*
 * Builds the stats screen: a card with two tabs, a panel of running totals, a panel of best runs
 * and a close button. The helpers create one tab, panel or row each and return the pointers that
 * the screen's two components need. StatsHandler receives the tabs, panels and click bindings,
 * while StatsFigures receives the texts to fill. A separate "PlayStats" object carries the
 * recorder, so that counting does not depend on this screen being active.
 */
#include "Screens.h"

#include "../UiAuthoring.h"
#include "core/Scene.h"
#include "game/settings/PlayStatsRecorder.h"
#include "game/settings/StatsFigures.h"
#include "game/settings/StatsHandler.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

#include <array>
#include <string>

namespace {

// Used both to author the tabs and as StatsHandler's colours, so the two cannot drift apart.
const lj::Vec4 kTabActive = ui::palette::kButton;
const lj::Vec4 kTabInactive{0.50f, 0.56f, 0.66f, 1.0f};

// A tab is a tinted frame around a dark face, so that the label, which takes the frame's colour,
// stays readable in both colours.
lj::Button& Tab(lj::Scene& ioScene, lj::SceneObject& ioParent, const char* inName, const char* inLabel,
                const char* inKey, float inX) {
    using namespace ui;
    // The frame and the label share this size; the face is made smaller to let the frame show
    // around it.
    const lj::Vec2 size{400, 150};
    lj::Image& frame = Panel(ioScene, ioParent, inName, {0.5f, 0.5f}, {inX, -310}, size, kTabInactive, "shape:rounded");
    auto& button = frame.Owner().AddComponent<lj::Button>();
    // 16 less in each direction gives a 384 by 134 face, centred, which leaves a border of 8 on
    // every side.
    lj::Image& face = Panel(ioScene, frame.Owner(), "Face", {0.5f, 0.5f}, {0, 0}, size - lj::Vec2(16, 16),
                            palette::kPanel, "shape:rounded");
    // The face covers most of the button's frame, so it must let pointer hits through to the
    // button.
    face.SetRaycastTarget(false);
    Label(ioScene, face.Owner(), "Label", inLabel, inKey, 40, {0.5f, 0.5f}, {0, 0}, size, kTabInactive);
    return button;
}

// Both content panels get the same place and size, so switching tabs swaps one for the other
// without moving anything. The panel is returned active; the caller hides the one that should not
// be seen first.
lj::SceneObject& ContentPanel(lj::Scene& ioScene, lj::SceneObject& ioParent, const char* inName) {
    lj::SceneObject& panel = ui::Element(ioScene, ioParent, inName, {0.5f, 0.5f}, {0, 40}, {900, 520});
    panel.AddComponent<lj::Image>("shape:rounded").SetColor({0.0f, 0.0f, 0.0f, 0.25f});
    return panel;
}

// A figure on the stats panel: its caption on the left, its value on the right.
lj::Text& Figure(lj::Scene& ioScene, lj::SceneObject& ioPanel, const char* inName, const char* inCaption,
                 const char* inKey, int inRow) {
    using namespace ui;
    // Rows are 60 high and 62 apart, which leaves a gap of 2. Row 0 sits at 20 and row 7 at 20 +
    // 62 * 7 = 454, so eight rows just fit the panel's height of 520. A ninth would need a tighter
    // pitch or a taller panel.
    const float y = 20.0f + 62.0f * static_cast<float>(inRow);
    lj::SceneObject& row = Element(ioScene, ioPanel, inName, {0.5f, 0.0f}, {0, y}, {860, 60});
    Label(ioScene, row, "Caption", inCaption, inKey, 36, {0.0f, 0.5f}, {10, 0}, {560, 56})
        .SetAlignment(lj::TextAlignment::MiddleLeft);
    // The "0" stands until a value is written. The empty key sets the value apart from the
    // caption, which passes a real one.
    lj::Text& value = Label(ioScene, row, "Value", "0", "", 40, {1.0f, 0.5f}, {-10, 0}, {270, 56}, palette::kTitle);
    value.SetAlignment(lj::TextAlignment::MiddleRight);
    return value;
}

// One of the best passed missions: place and level, the time it took, the coins picked up.
StatsFigures::RunRow RunLine(lj::Scene& ioScene, lj::SceneObject& ioPanel, int inPlace) {
    using namespace ui;
    // inPlace counts from zero. The offset of 95 clears the heading, which sits at 15 and is 64
    // high; a pitch of 82 for rows 70 high leaves a gap of 12. Place 0 lands at 95 and place 1 at
    // 177.
    const float y = 95.0f + 82.0f * static_cast<float>(inPlace);
    // Object names count from one, so place 0 becomes "Run1".
    lj::SceneObject& row =
        Element(ioScene, ioPanel, ("Run" + std::to_string(inPlace + 1)).c_str(), {0.5f, 0.0f}, {0, y}, {860, 70});
    // The best run stands out by a stronger background here and the title colour on its level text
    // below.
    row.AddComponent<lj::Image>("shape:rounded").SetColor({1.0f, 1.0f, 1.0f, inPlace == 0 ? 0.14f : 0.06f});
    row.GetComponent<lj::Image>()->SetRaycastTarget(false);
    StatsFigures::RunRow line;
    line.row = &row;
    line.level = &Label(ioScene, row, "Level", "", "", 38, {0.0f, 0.5f}, {20, 0}, {360, 60},
                        inPlace == 0 ? palette::kTitle : palette::kText);
    line.level->SetAlignment(lj::TextAlignment::MiddleLeft);
    line.time = &Label(ioScene, row, "Time", "", "", 36, {0.5f, 0.5f}, {90, 0}, {200, 60});
    line.coins = &Label(ioScene, row, "Coins", "", "", 36, {1.0f, 0.5f}, {-20, 0}, {240, 60});
    line.coins->SetAlignment(lj::TextAlignment::MiddleRight);
    // The row starts hidden because its texts are still empty. The returned pointers, row
    // included, are what is needed to fill it and show it.
    row.SetActive(false);
    return line;
}

} // namespace

// Creates the objects and wires them up, returning the screen's root. Everything the two
// components use is passed by pointer, so a new widget needs both its creation here and its
// assignment to the matching field.
lj::SceneObject& AuthorStatsScreen(lj::Scene& ioScene) {
    using namespace ui;
    // The figures are counted all the time, not only while the screen is shown.
    ioScene.CreateObject("PlayStats").AddComponent<PlayStatsRecorder>();

    lj::SceneObject& root = ScreenTemplate(ioScene, "StatsScreen", ScreenAnimations::ScaleScreen, palette::kDim);
    // The template must have created a child named "Content"; the result is dereferenced without a
    // check.
    lj::SceneObject& content = *root.FindChild("Content");
    Panel(ioScene, content, "Card", {0.5f, 0.5f}, {0, 0}, {960, 1000}, palette::kPanel);
    Label(ioScene, content, "Title", "STATS", "stats", 64, {0.5f, 0.5f}, {0, -430}, {900, 90}, palette::kTitle);

    auto& stats = root.AddComponent<StatsHandler>();
    stats.ActiveColor = kTabActive;
    stats.InactiveColor = kTabInactive;
    // The tabs are 400 wide with centres at -210 and 210, which leaves 20 between them. Both start
    // in the inactive colour.
    stats.StatsButton = &Tab(ioScene, content, "StatsTabButton", "STATS", "stats", -210);
    stats.LeaderboardButton = &Tab(ioScene, content, "LeaderboardTabButton", "LEADERBOARD", "leaderboard", 210);
    stats.StatsButton->BindClick(stats, &StatsHandler::OnStatsButton);
    stats.LeaderboardButton->BindClick(stats, &StatsHandler::OnLeaaderboardButton);
    auto& figures = root.AddComponent<StatsFigures>();

    lj::SceneObject& statsPanel = ContentPanel(ioScene, content, "StatsPanel");
    struct Line {
        const char* name;
        const char* caption;
        const char* key;
    };
    // The position in this list is the index into StatsFigures::Figures, so the order must match
    // the one that component uses. Too many entries do not compile, but too few would leave null
    // names and captions at the end. A new figure therefore needs the count, this list and the row
    // layout changed together.
    const std::array<Line, StatsFigures::kFigureCount> lines{{
        {"MissionsPlayed", "MISSIONS PLAYED", "stats_missions_played"},
        {"MissionsPassed", "MISSIONS PASSED", "stats_missions_passed"},
        {"BestLevel", "BEST LEVEL", "stats_best_level"},
        {"Boxes", "BOXES COLLECTED", "stats_boxes"},
        {"Coins", "COINS COLLECTED", "stats_coins"},
        {"Falls", "FALLS", "stats_falls"},
        {"Continues", "CONTINUES", "stats_continues"},
        {"TimePlayed", "TIME PLAYED", "stats_time"},
    }};
    for (size_t i = 0; i < lines.size(); ++i)
        figures.Figures[i] =
            &Figure(ioScene, statsPanel, lines[i].name, lines[i].caption, lines[i].key, static_cast<int>(i));
    stats.StatsScreen = &statsPanel;

    lj::SceneObject& leaderboardPanel = ContentPanel(ioScene, content, "LeaderboardPanel");
    // Hidden from the start, so that the stats panel is the one seen first; the two overlap
    // exactly.
    leaderboardPanel.SetActive(false);
    Label(ioScene, leaderboardPanel, "Heading", "BEST RUNS", "best_runs", 44, {0.5f, 0.0f}, {0, 15}, {860, 64},
          palette::kTitle);
    // One row for each place that PlayStats keeps, stored under the same index, best first.
    for (int i = 0; i < PlayStats::kBestRuns; ++i)
        figures.Runs[static_cast<size_t>(i)] = RunLine(ioScene, leaderboardPanel, i);
    // The field holds the label's object rather than its text, so the whole message can be shown
    // or hidden. It lies in the same panel as the rows.
    figures.NoRuns = &Label(ioScene, leaderboardPanel, "NoRuns", "Pass a mission to set your first best run.",
                            "best_runs_empty", 38, {0.5f, 0.5f}, {0, 30}, {820, 140})
                          .Owner();
    stats.Leaderboard = &leaderboardPanel;

    MakeButton(ioScene, content, "StatsCloseButton", "CLOSE", "close", {0.5f, 0.5f}, {0, 400}, {340, 150})
        .BindClick(stats, &StatsHandler::OnCloseButton);
    return root;
}
