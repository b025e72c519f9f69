#include "Screens.h"

#include "core/Scene.h"
#include "game/results/DailyRewardCalendarHolder.h"
#include "game/results/DailyRewardClaimHandler.h"
#include "game/results/RewardClaimListener.h"
#include "rewards/DailyReward.h"
#include "rewards/DailyRewardCalendar.h"
#include "rewards/DailyRewardPanel.h"
#include "rewards/RealWallClock.h"
#include "storage/ProgressStore.h"
#include "ui/Canvas.h"
#include "ui/RectTransform.h"

namespace {

// A week of coins, growing towards the seventh day so that coming back every day pays.
std::vector<lj::DailyReward> RewardWeek() {
    return {
        {"COINS", 20, "CoinsSmall"},  {"COINS", 40, "CoinsSmall"},   {"COINS", 60, "CoinsMedium"},
        {"COINS", 80, "CoinsMedium"}, {"COINS", 100, "CoinsMedium"}, {"COINS", 150, "CoinsLarge"},
        {"COINS", 250, "CoinsChest"},
    };
}

const lj::WallClock& CalendarClock(const lj::Scene& inScene) {
    if (const lj::WallClock* clock = inScene.Service<lj::WallClock>()) return *clock;
    static const lj::RealWallClock s_systemClock;
    return s_systemClock;
}

} // namespace

DailyRewardObjects AuthorDailyReward(lj::Scene& ioScene) {
    // The root is switched on when the splash ends; the panel is what the menu's button opens and
    // its close button hides, so it can be opened again.
    lj::SceneObject& root = ioScene.CreateObject("DailyReward");
    root.SetActive(false);
    root.AddComponent<lj::RectTransform>().Stretch();
    root.AddComponent<lj::Canvas>().SetSortOrder(2);
    auto& holder = root.AddComponent<DailyRewardCalendarHolder>(ioScene, lj::ProgressStore::Current(),
                                                                CalendarClock(ioScene), RewardWeek());

    lj::DailyRewardPanel& panel = lj::DailyRewardPanel::Create(ioScene, root, holder.Calendar());
    lj::SceneObject& canvas = panel.Owner();
    canvas.SetName("DailyRewardCanvas");
    canvas.SetActive(false);
    // The panel's handler shows the pop-up; the listener after it pays, books and flushes.
    canvas.AddComponent<DailyRewardClaimHandler>();
    canvas.AddComponent<RewardClaimListener>();
    return {&root, &canvas};
}
