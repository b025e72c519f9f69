/*
 * Turns the calendar's state into the texts and cell states the panel shows. The constructor
 * builds the labels and reward texts once; Refresh recomputes the cell states and the status line,
 * and only when the due day, the last claimed day or the seconds left differ from the remembered
 * ones. Claim goes through the calendar and refreshes at once, so its caller can read the new
 * state without waiting for a frame.
 */
#include "DailyRewardPanelModel.h"

#include "DailyRewardCalendar.h"

#include <fmt/format.h>

#include <iterator>

namespace lj {

namespace {

void AppendCountdown(std::string& ioOut, int64_t inSeconds) {
    const int64_t s = inSeconds < 0 ? 0 : inSeconds;
    // Hours are not wrapped at a day: 3725 gives 01:02:05 and 90000 gives 25:00:00.
    fmt::format_to(std::back_inserter(ioOut), "{:02}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
}

} // namespace

DailyRewardPanelModel::DailyRewardPanelModel(DailyRewardCalendar& ioCalendar, bool inShowUnitNames)
    : m_calendar(ioCalendar) {
    m_cells.reserve(static_cast<size_t>(m_calendar.DayCount()));
    for (int32_t day = 1; day <= m_calendar.DayCount(); ++day) {
        const DailyReward& reward = m_calendar.RewardOfDay(day);
        std::string text;
        if (reward.amount < 1)
            text = reward.unit;
        else if (inShowUnitNames)
            text = fmt::format("{} {}", reward.amount, reward.unit);
        else
            text = fmt::format("{}", reward.amount);
        m_cells.push_back({day, fmt::format("Day {}", day), std::move(text), DayCellState::NotYetDue});
    }
    m_status.reserve(64);
    // The remembered values start at -1, so this first pass differs from them and fills the status
    // line.
    Refresh();
}

bool DailyRewardPanelModel::Refresh() {
    const DailyRewardCalendar::State state = m_calendar.Current();
    // Held at 0 while a day is due, so a changing remainder cannot count as a change then.
    const int64_t secondsLeft = state.dueDay != 0 ? 0 : state.untilNextClaim.count();
    if (state.dueDay == m_dueDay && state.lastClaimedDay == m_lastClaimed && secondsLeft == m_secondsLeft) return false;
    m_dueDay = state.dueDay;
    m_lastClaimed = state.lastClaimedDay;
    m_secondsLeft = secondsLeft;
    for (Cell& cell : m_cells) {
        // Due is tested first, so it wins for a day that also passes the Claimed test.
        if (cell.day == m_dueDay)
            cell.state = DayCellState::Due;
        else if (cell.day <= m_lastClaimed)
            cell.state = DayCellState::Claimed;
        else
            cell.state = DayCellState::NotYetDue;
    }
    m_status.clear();
    if (m_dueDay != 0) {
        m_status.append(kClaimableText);
    } else {
        m_status.append("COME BACK IN ");
        AppendCountdown(m_status, m_secondsLeft);
        m_status.append(" FOR YOUR NEXT REWARD");
    }
    return true;
}

bool DailyRewardPanelModel::Claim() {
    const bool claimed = m_calendar.Claim();
    Refresh();
    return claimed;
}

std::string DailyRewardPanelModel::FormatCountdown(int64_t inSeconds) {
    std::string out;
    AppendCountdown(out, inSeconds);
    return out;
}

} // namespace lj
