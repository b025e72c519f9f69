#include "Screens.h"

#include "../UiAuthoring.h"
#include "core/Scene.h"
#include "game/settings/BestRunsList.h"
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

// One row of the best runs: the level on top, its time, coins and falls beneath, and on the right
// what a tap does (or why it does nothing). The whole row is the button.
BestRunsList::Row RunRow(lj::Scene& ioScene, lj::SceneObject& ioPanel, BestRunsList& ioList, int inRow) {
    using namespace ui;
    BestRunsList::Row row;
    const std::string name = "BestRun" + std::to_string(inRow + 1);
    row.button =
        &MakeButton(ioScene, ioPanel, name.c_str(), "", "", {0.0f, 0.0f}, {15, 15 + 170.0f * static_cast<float>(inRow)},
                    {ioList.PagedRowWidth, 150}, ioList.PlayableColor);
    row.button->BindClick(ioList, &BestRunsList::OnRow, inRow);
    lj::SceneObject& face = row.button->Owner();
    row.level = &Label(ioScene, face, "Level", "", "", 44, {0.0f, 0.5f}, {30, -32}, {360, 64}, palette::kTitle);
    row.level->SetAlignment(lj::TextAlignment::MiddleLeft);
    row.detail = &Label(ioScene, face, "Detail", "", "", 32, {0.0f, 0.5f}, {30, 34},
                        {ioList.PagedRowWidth - ioList.DetailMargin, 52});
    row.detail->SetAlignment(lj::TextAlignment::MiddleLeft);
    row.action = &Label(ioScene, face, "Action", "", "", 36, {1.0f, 0.5f}, {-25, -32}, {280, 64});
    row.action->SetAlignment(lj::TextAlignment::MiddleRight);
    face.SetActive(false);
    return row;
}

} // namespace

lj::SceneObject& AuthorStatsScreen(lj::Scene& ioScene) {
    using namespace ui;
    // The figures are counted all the time, not only while the screen is shown.
    ioScene.CreateObject("PlayStats").AddComponent<PlayStatsRecorder>();

    lj::SceneObject& root = ScreenTemplate(ioScene, "StatsScreen", ScreenAnimations::ScaleScreen, palette::kDim);
    lj::SceneObject& content = *root.FindChild("Content");
    Panel(ioScene, content, "Card", {0.5f, 0.5f}, {0, 0}, {960, 1000}, palette::kPanel);
    Label(ioScene, content, "Title", "STATS", "stats", 64, {0.5f, 0.5f}, {0, -430}, {900, 90}, palette::kTitle);

    auto& stats = root.AddComponent<StatsHandler>();
    stats.ActiveColor = kTabActive;
    stats.InactiveColor = kTabInactive;
    stats.StatsButton = &Tab(ioScene, content, "StatsTabButton", "STATS", "stats", -210);
    stats.LeaderboardButton = &Tab(ioScene, content, "LeaderboardTabButton", "BEST RUNS", "best_runs", 210);
    stats.StatsButton->BindClick(stats, &StatsHandler::OnStatsButton);
    stats.LeaderboardButton->BindClick(stats, &StatsHandler::OnLeaaderboardButton);
    auto& figures = root.AddComponent<StatsFigures>();

    lj::SceneObject& statsPanel = ContentPanel(ioScene, content, "StatsPanel");
    struct Line {
        const char* name;
        const char* caption;
        const char* key;
    };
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
    leaderboardPanel.SetActive(false);
    auto& runs = root.AddComponent<BestRunsList>();
    for (int i = 0; i < BestRunsList::kRowsPerPage; ++i)
        runs.Rows[static_cast<size_t>(i)] = RunRow(ioScene, leaderboardPanel, runs, i);
    // Beside the rows, top to bottom: the page before, which page, the page after.
    lj::SceneObject& pager = Element(ioScene, leaderboardPanel, "Pager", {1.0f, 0.0f}, {-15, 15}, {150, 490});
    runs.Pager = &pager;
    runs.PreviousButton = &MakeButton(ioScene, pager, "PreviousRunsButton", "<", "", {0.5f, 0.0f}, {0, 0}, {150, 150},
                                      palette::kButtonSecondary);
    runs.PreviousButton->BindClick(runs, &BestRunsList::OnPrevious);
    runs.PageText = &Label(ioScene, pager, "Page", "1 / 1", "", 40, {0.5f, 0.5f}, {0, 0}, {150, 100});
    runs.NextButton = &MakeButton(ioScene, pager, "NextRunsButton", ">", "", {0.5f, 1.0f}, {0, 0}, {150, 150},
                                  palette::kButtonSecondary);
    runs.NextButton->BindClick(runs, &BestRunsList::OnNext);
    pager.SetActive(false);
    lj::Text& empty =
        Label(ioScene, leaderboardPanel, "NoRuns", "No runs kept yet. Pass a mission and watch it again here.",
              "best_runs_empty", 44, {0.5f, 0.5f}, {0, 0}, {760, 200});
    empty.SetWraps(true);
    runs.Empty = &empty.Owner();
    stats.Leaderboard = &leaderboardPanel;

    MakeButton(ioScene, content, "StatsCloseButton", "CLOSE", "close", {0.5f, 0.5f}, {0, 400}, {340, 150})
        .BindClick(stats, &StatsHandler::OnCloseButton);
    return root;
}
