#pragma once

#include "DailyReward.h"
#include "WallClock.h"

#include "core/Event.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lj {

class ProgressStore;

// The daily-reward calendar: a list of prizes, one a day, of which the player may claim the one
// that is due at most once in 24 hours.
//
// Which day is due: day 1 before any claim. Otherwise, with d the whole 24-hour periods since the
// stored claim: none when d is 0; the day after the last one claimed when d is 1 (day 1 after the
// list's last day); day 1 again, the series starting over, when d is 2 or more.
//
// Kept in the progress store, read at every use: "LastReward" (the day last claimed),
// "LastRewardTime" (when, as local ISO 8601 text, see IsoTimestamp.h) and "DebugTime" (whole hours
// added to the clock, for testing; 0 in play). A claim time that cannot be read counts as no claim,
// with a log line. Main thread only; the store and clock must outlive the calendar.
class DailyRewardCalendar {
public:
    static constexpr const char* kLastRewardKey = "LastReward";
    static constexpr const char* kLastRewardTimeKey = "LastRewardTime";
    static constexpr const char* kDebugTimeKey = "DebugTime";

    // An empty list is replaced by DefaultRewards(), with a log line.
    DailyRewardCalendar(ProgressStore& ioStore, const WallClock& inClock, std::vector<DailyReward> inRewards);
    ~DailyRewardCalendar();
    DailyRewardCalendar(const DailyRewardCalendar&) = delete;
    DailyRewardCalendar& operator=(const DailyRewardCalendar&) = delete;

    // Raised by Claim with the day claimed (from 1), before the claim is stored. A panel listens
    // only while it is shown: Subscribe, and drop the subscription on hiding.
    Event<int32_t> PrizeClaimed;

    int32_t DayCount() const { return static_cast<int32_t>(m_rewards.size()); }
    // The prize of day inDay (from 1). Outside 1..DayCount: an empty prize, with a log line.
    const DailyReward& RewardOfDay(int32_t inDay) const;
    const std::vector<DailyReward>& Rewards() const { return m_rewards; }

    // All of the calendar's state now, from one read of the store (a panel asks every frame).
    struct State {
        int32_t dueDay = 1;                     // the day that can be claimed now, or 0
        int32_t lastClaimedDay = 0;             // 0 before the first claim or when the stored claim is unreadable
        std::chrono::seconds untilNextClaim{0}; // 0 when a day is due
    };
    State Current() const;

    // The day that can be claimed now, or 0.
    int32_t DueDay() const;
    // The day last claimed, or 0 before the first claim (or when the stored claim is unreadable).
    int32_t LastClaimedDay() const;
    // How long until a day is due again; 0 when one is due.
    std::chrono::seconds TimeUntilNextClaim() const;
    // Claims the due day: the listeners first, then "LastReward" and "LastRewardTime" are stored.
    // Nothing happens (false) when no day is due.
    bool Claim();

    // The calendar's now: the clock plus DebugTime hours.
    WallTime Now() const;
    int32_t DebugHours() const;
    // Stored in "DebugTime"; kept within a hundred years either way.
    void SetDebugHours(int32_t inHours);

    // Seven days of coins, rising towards the week's end.
    static std::vector<DailyReward> DefaultRewards();

private:
    struct Claimed {
        int32_t day;
        WallTime at;
    };
    std::optional<Claimed> ReadClaim(const WallTime& inNow) const;
    int32_t WholeDaysSince(const Claimed& inClaim, const WallTime& inNow) const;
    void WarnOnce(const std::string& inWhat) const;

    ProgressStore& m_store;
    const WallClock& m_clock;
    std::vector<DailyReward> m_rewards;
    bool m_claiming = false;
    // The last complaint about the stored values: said once, not every frame.
    mutable std::string m_lastWarning;
};

} // namespace lj
