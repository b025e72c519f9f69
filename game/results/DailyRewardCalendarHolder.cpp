/*
 * Registers a calendar as a scene service and withdraws it when its last owner goes.
 */
#include "DailyRewardCalendarHolder.h"

#include "core/Scene.h"
#include "rewards/DailyRewardCalendar.h"

DailyRewardCalendarHolder::DailyRewardCalendarHolder(lj::Scene& ioScene, lj::ProgressStore& ioStore,
                                                     const lj::WallClock& inClock,
                                                     std::vector<lj::DailyReward> inRewards)
    : m_scene(&ioScene), m_calendar(std::make_shared<lj::DailyRewardCalendar>(ioStore, inClock, std::move(inRewards))) {
    ioScene.SetService<lj::DailyRewardCalendar>(m_calendar.get());
}

DailyRewardCalendarHolder::~DailyRewardCalendarHolder() {
    // A count of 1 means no copy still shares the calendar. The service is compared as well, so a
    // different calendar registered since then stays in place.
    if (m_calendar.use_count() == 1 && m_scene->Service<lj::DailyRewardCalendar>() == m_calendar.get())
        m_scene->SetService<lj::DailyRewardCalendar>(nullptr);
}
