#include "DailyRewardCalendarHolder.h"

#include "rewards/DailyRewardCalendar.h"

DailyRewardCalendarHolder::DailyRewardCalendarHolder(lj::ProgressStore& ioStore, const lj::WallClock& inClock,
                                                     std::vector<lj::DailyReward> inRewards)
    : m_calendar(std::make_shared<lj::DailyRewardCalendar>(ioStore, inClock, std::move(inRewards))) {
    lj::DailyRewardCalendar::SetShared(m_calendar.get());
}

DailyRewardCalendarHolder::~DailyRewardCalendarHolder() = default;
