#pragma once

#include "core/Component.h"

#include <memory>
#include <vector>

namespace lj {
class DailyRewardCalendar;
class ProgressStore;
class Scene;
class WallClock;
struct DailyReward;
} // namespace lj

// Keeps the scene's daily-reward calendar alive as long as the daily-reward root and makes it the
// scene's DailyRewardCalendar service, which the panel and the claim handlers find. Made at
// authoring, so the panel can be built for its days.
class DailyRewardCalendarHolder : public lj::ComponentOf<DailyRewardCalendarHolder> {
public:
    // inScene, inStore and inClock must outlive the holder.
    DailyRewardCalendarHolder(lj::Scene& ioScene, lj::ProgressStore& ioStore, const lj::WallClock& inClock,
                              std::vector<lj::DailyReward> inRewards);
    // A copy shares the calendar.
    DailyRewardCalendarHolder(const DailyRewardCalendarHolder& inOther) = default;
    // The last holder of the calendar takes it back from the scene's services.
    ~DailyRewardCalendarHolder() override;

    lj::DailyRewardCalendar& Calendar() const { return *m_calendar; }

private:
    lj::Scene* m_scene;
    std::shared_ptr<lj::DailyRewardCalendar> m_calendar;
};
