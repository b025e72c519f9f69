#pragma once

#include "core/Component.h"

#include <memory>
#include <vector>

namespace lj {
class DailyRewardCalendar;
class ProgressStore;
class WallClock;
struct DailyReward;
} // namespace lj

// Keeps the scene's daily-reward calendar alive as long as the daily-reward root and makes it the
// process's shared calendar. Made at authoring, so the panel can be built for its days.
class DailyRewardCalendarHolder : public lj::ComponentOf<DailyRewardCalendarHolder> {
public:
    // inStore and inClock must outlive the holder.
    DailyRewardCalendarHolder(lj::ProgressStore& ioStore, const lj::WallClock& inClock,
                              std::vector<lj::DailyReward> inRewards);
    // A copy shares the calendar.
    DailyRewardCalendarHolder(const DailyRewardCalendarHolder& inOther) = default;
    ~DailyRewardCalendarHolder() override;

    lj::DailyRewardCalendar& Calendar() const { return *m_calendar; }

private:
    std::shared_ptr<lj::DailyRewardCalendar> m_calendar;
};
