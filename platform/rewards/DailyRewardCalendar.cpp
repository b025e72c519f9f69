#include "DailyRewardCalendar.h"

#include "IsoTimestamp.h"

#include "core/Log.h"
#include "storage/ProgressStore.h"

#include <algorithm>
#include <cassert>

namespace lj {

namespace {

using namespace std::chrono_literals;
using std::chrono::seconds;

DailyRewardCalendar* s_shared = nullptr;
constexpr int32_t kMaxDebugHours = 24 * 366 * 100;
constexpr auto kPeriod = std::chrono::hours(24);

} // namespace

DailyRewardCalendar::DailyRewardCalendar(ProgressStore& ioStore, const WallClock& inClock,
                                         std::vector<DailyReward> inRewards)
    : m_store(ioStore), m_clock(inClock), m_rewards(std::move(inRewards)) {
    if (m_rewards.empty()) {
        Log::Warning("daily reward: the calendar was given no rewards; using the default week");
        m_rewards = DefaultRewards();
    }
}

DailyRewardCalendar::~DailyRewardCalendar() {
    if (s_shared == this) s_shared = nullptr;
}

DailyRewardCalendar& DailyRewardCalendar::Shared() {
    assert(s_shared != nullptr && "make the calendar and pass it to DailyRewardCalendar::SetShared first");
    return *s_shared;
}

bool DailyRewardCalendar::HasShared() { return s_shared != nullptr; }

void DailyRewardCalendar::SetShared(DailyRewardCalendar* inCalendar) { s_shared = inCalendar; }

const DailyReward& DailyRewardCalendar::RewardOfDay(int32_t inDay) const {
    static const DailyReward kNothing{};
    if (inDay < 1 || inDay > DayCount()) {
        Log::Warning("daily reward: there is no day {} (the calendar has {} days)", inDay, DayCount());
        return kNothing;
    }
    return m_rewards[static_cast<size_t>(inDay - 1)];
}

WallTime DailyRewardCalendar::Now() const {
    WallTime now = m_clock.Now();
    now.utc += std::chrono::hours(DebugHours());
    return now;
}

int32_t DailyRewardCalendar::DebugHours() const {
    const int32_t hours = m_store.GetInt(kDebugTimeKey, 0);
    if (hours < -kMaxDebugHours || hours > kMaxDebugHours) {
        WarnOnce(fmt::format("daily reward: \"{}\" of {} hours is out of range; using 0", kDebugTimeKey, hours));
        return 0;
    }
    return hours;
}

void DailyRewardCalendar::SetDebugHours(int32_t inHours) {
    m_store.SetInt(kDebugTimeKey, std::clamp(inHours, -kMaxDebugHours, kMaxDebugHours));
}

std::optional<DailyRewardCalendar::Claimed> DailyRewardCalendar::ReadClaim(const WallTime& inNow) const {
    // Absent, or of the wrong kind (which the store reports itself): no claim.
    const std::optional<std::string> stored = m_store.FindText(kLastRewardTimeKey);
    if (!stored) return std::nullopt;
    const std::string& text = *stored;
    const std::optional<WallTime> at = ParseIsoTimestamp(text, inNow.utcOffset);
    if (!at) {
        WarnOnce(
            fmt::format("daily reward: the stored claim time \"{}\" cannot be read; counting it as no claim", text));
        return std::nullopt;
    }
    // A claim more than a day ahead of the clock was not made on this clock: waiting for it could
    // lock the calendar for years.
    if (at->utc > inNow.utc + kPeriod) {
        WarnOnce(fmt::format("daily reward: the stored claim time \"{}\" lies more than a day ahead of the clock; "
                             "counting it as no claim",
                             text));
        return std::nullopt;
    }
    // A day of the wrong kind was reported by the store; one outside the calendar is reported here.
    const std::optional<int32_t> storedDay = m_store.FindInt(kLastRewardKey);
    int32_t day = storedDay.value_or(0);
    if (storedDay && (day < 1 || day > DayCount())) {
        WarnOnce(fmt::format("daily reward: the stored day {} is not on the calendar; the next series starts at day 1",
                             day));
        day = 0;
    }
    return Claimed{day, *at};
}

int32_t DailyRewardCalendar::WholeDaysSince(const Claimed& inClaim, const WallTime& inNow) const {
    // Whole periods, counted towards zero: a claim a few hours "ahead" (the clock was set back) is 0.
    const auto elapsed = inNow.utc - inClaim.at.utc;
    const auto days = elapsed / kPeriod;
    return static_cast<int32_t>(std::clamp<decltype(days)>(days, -1, 1000000));
}

DailyRewardCalendar::State DailyRewardCalendar::Current() const {
    const WallTime now = Now();
    const std::optional<Claimed> claim = ReadClaim(now);
    State state;
    if (!claim) return state;
    state.lastClaimedDay = claim->day;
    const int32_t days = WholeDaysSince(*claim, now);
    if (days <= 0) {
        state.dueDay = 0;
        const auto left = claim->at.utc + kPeriod - now.utc;
        // Rounded up, as a countdown reads: the last second shows 00:00:01, never 00:00:00 while
        // nothing is due yet.
        state.untilNextClaim = std::max(1s, std::chrono::ceil<seconds>(left));
    } else if (days == 1) {
        state.dueDay = (claim->day < 1 || claim->day >= DayCount()) ? 1 : claim->day + 1;
    } else {
        state.dueDay = 1;
    }
    return state;
}

int32_t DailyRewardCalendar::DueDay() const { return Current().dueDay; }

int32_t DailyRewardCalendar::LastClaimedDay() const { return Current().lastClaimedDay; }

seconds DailyRewardCalendar::TimeUntilNextClaim() const { return Current().untilNextClaim; }

bool DailyRewardCalendar::Claim() {
    if (m_claiming) {
        Log::Warning("daily reward: a claim was asked for while one is being made; ignored");
        return false;
    }
    const WallTime now = Now();
    const int32_t day = DueDay();
    if (day == 0) {
        Log::Info("daily reward: nothing to claim yet");
        return false;
    }
    {
        // What the listeners pay and the booking of the claim reach the file together: a crash in
        // between must neither pay a day twice nor book a day that was not paid.
        StoreChange change(m_store);
        m_claiming = true;
        PrizeClaimed.Invoke(day);
        m_claiming = false;
        m_store.SetInt(kLastRewardKey, day);
        m_store.SetText(kLastRewardTimeKey, FormatIsoTimestamp(now));
    }
    Log::Info("daily reward: day {} claimed", day);
    return true;
}

void DailyRewardCalendar::WarnOnce(const std::string& inWhat) const {
    if (inWhat == m_lastWarning) return;
    m_lastWarning = inWhat;
    Log::Warning("{}", inWhat);
}

std::vector<DailyReward> DailyRewardCalendar::DefaultRewards() {
    return {
        {"COINS", 50, "CoinsSmall"},   {"COINS", 75, "CoinsSmall"},   {"COINS", 100, "CoinsMedium"},
        {"COINS", 150, "CoinsMedium"}, {"COINS", 200, "CoinsMedium"}, {"COINS", 300, "CoinsLarge"},
        {"COINS", 500, "CoinsChest"},
    };
}

} // namespace lj
