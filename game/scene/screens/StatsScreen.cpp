#include "Screens.h"

#include "../UiAuthoring.h"
#include "core/Scene.h"
#include "game/settings/BestRunsList.h"
#include "game/settings/StatsHandler.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

#include <string>

namespace {

const lj::Vec4 kTabActive = ui::palette::kButton;
const lj::Vec4 kTabInactive{0.50f, 0.56f, 0.66f, 1.0f};

// A tab is a tinted frame around a dark face, so that the label, which takes the frame's colour,
// stays readable in both colours.
lj::Button& Tab(lj::Scene& ioScene, lj::SceneObject& ioParent, const char* inName, const char* inLabel,
                const char* inKey, float inX) {
    using namespace ui;
    const lj::Vec2 size{420, 100};
    lj::Image& frame = Panel(ioScene, ioParent, inName, {0.5f, 0.5f}, {inX, -250}, size, kTabInactive, "shape:rounded");
    auto& button = frame.Owner().AddComponent<lj::Button>();
    lj::Image& face = Panel(ioScene, frame.Owner(), "Face", {0.5f, 0.5f}, {0, 0}, size - lj::Vec2(16, 16),
                            palette::kPanel, "shape:rounded");
    face.SetRaycastTarget(false);
    Label(ioScene, face.Owner(), "Label", inLabel, inKey, 40, {0.5f, 0.5f}, {0, 0}, size, kTabInactive);
    return button;
}

// One line of a panel's authored content.
void Line(lj::Scene& ioScene, lj::SceneObject& ioPanel, const char* inName, const char* inText, const char* inKey,
          float inY) {
    ui::Label(ioScene, ioPanel, inName, inText, inKey, 38, {0.5f, 0.0f}, {0, inY}, {960, 60});
}

lj::SceneObject& ContentPanel(lj::Scene& ioScene, lj::SceneObject& ioParent, const char* inName) {
    lj::SceneObject& panel = ui::Element(ioScene, ioParent, inName, {0.5f, 0.5f}, {0, 40}, {1000, 420});
    panel.AddComponent<lj::Image>("shape:rounded").SetColor({0.0f, 0.0f, 0.0f, 0.25f});
    return panel;
}

} // namespace

lj::SceneObject& AuthorStatsScreen(lj::Scene& ioScene) {
    using namespace ui;
    lj::SceneObject& root = ScreenTemplate(ioScene, "StatsScreen", ScreenAnimations::ScaleScreen, palette::kDim);
    lj::SceneObject& content = *root.FindChild("Content");
    Panel(ioScene, content, "Card", {0.5f, 0.5f}, {0, 0}, {1160, 840}, palette::kPanel);
    Label(ioScene, content, "Title", "STATS", "stats", 64, {0.5f, 0.5f}, {0, -360}, {1000, 90}, palette::kTitle);

    auto& stats = root.AddComponent<StatsHandler>();
    stats.ActiveColor = kTabActive;
    stats.InactiveColor = kTabInactive;
    stats.StatsButton = &Tab(ioScene, content, "StatsTabButton", "STATS", "stats", -220);
    stats.LeaderboardButton = &Tab(ioScene, content, "LeaderboardTabButton", "LEADERBOARD", "leaderboard", 220);
    stats.StatsButton->BindClick(stats, &StatsHandler::OnStatsButton);
    stats.LeaderboardButton->BindClick(stats, &StatsHandler::OnLeaaderboardButton);

    lj::SceneObject& statsPanel = ContentPanel(ioScene, content, "StatsPanel");
    Line(ioScene, statsPanel, "RankLine", "Every mission you pass raises your rank.", "stats_rank_line", 80);
    Line(ioScene, statsPanel, "BoxesLine", "The more boxes, the harder the mission.", "stats_boxes_line", 170);
    Line(ioScene, statsPanel, "CoinsLine", "Double your coins with the offer after a pass.", "stats_coins_line", 260);
    Line(ioScene, statsPanel, "HeartsLine", "A heart lets you continue a failed mission.", "stats_hearts_line", 350);
    stats.StatsScreen = &statsPanel;

    lj::SceneObject& leaderboardPanel = ContentPanel(ioScene, content, "LeaderboardPanel");
    leaderboardPanel.SetActive(false);
    // The player's own best runs, each one a replay to watch; the lines below stand in until the
    // first pass is kept.
    auto& bestRuns = leaderboardPanel.AddComponent<BestRunsList>();
    lj::SceneObject& empty = Fill(ioScene, leaderboardPanel, "NoBestRuns");
    Line(ioScene, empty, "SoonLine", "Leaderboards are coming soon.", "leaderboard_soon", 170);
    Line(ioScene, empty, "KeepLine", "Keep flying to be ready at the top!", "leaderboard_keep_flying", 260);
    bestRuns.Empty = &empty;
    bestRuns.Heading = &Label(ioScene, leaderboardPanel, "BestRunsHeading", "YOUR BEST RUNS", "best_runs", 36,
                              {0.5f, 0.0f}, {0, 22}, {960, 56}, palette::kTitle)
                            .Owner();
    for (int row = 0; row < 4; ++row) {
        const float y = 92.0f + 80.0f * static_cast<float>(row);
        lj::SceneObject& line = Element(ioScene, leaderboardPanel, ("BestRun" + std::to_string(row)).c_str(),
                                        {0.5f, 0.0f}, {0, y}, {960, 72});
        BestRunsList::Row entry;
        entry.root = &line;
        entry.label = &Label(ioScene, line, "Label", "", "", 38, {0.5f, 0.5f}, {-140, 0}, {640, 70});
        entry.watch = &MakeButton(ioScene, line, "WatchBestRunButton", "WATCH", "watch", {0.5f, 0.5f}, {330, 0},
                                  {260, 66}, palette::kButtonSecondary);
        entry.watch->BindClick(bestRuns, &BestRunsList::OnWatchRow, row);
        bestRuns.Rows.push_back(entry);
    }
    stats.Leaderboard = &leaderboardPanel;

    MakeButton(ioScene, content, "StatsCloseButton", "CLOSE", "close", {0.5f, 0.5f}, {0, 330}, {340, 110})
        .BindClick(stats, &StatsHandler::OnCloseButton);
    return root;
}
