#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lj {

class DailyRewardCalendar;

enum class DayCellState { Due, Claimed, NotYetDue };

// What the daily-reward panel shows, worked out from the calendar with no widgets involved: one
// cell per day, whether the claim button or the close button is offered, and the status line
// with its countdown. The look (DailyRewardPanel) copies this onto its widgets.
class DailyRewardPanelModel {
public:
    static constexpr const char* kClaimableText = "YOU CAN CLAIM YOUR REWARD!";

    struct Cell {
        int32_t day;
        std::string label;      // "Day 3"
        std::string rewardText; // "100 COINS", "100" without names, "MYSTERY BOX" below 1
        DayCellState state;
    };

    // inShowUnitNames: a cell's amount is followed by its unit. The calendar must outlive the model.
    explicit DailyRewardPanelModel(DailyRewardCalendar& ioCalendar, bool inShowUnitNames = true);

    // Reads the calendar and clock again. Returns whether anything shown changed. No allocation
    // once the status line has been at its longest (call every frame).
    bool Refresh();

    const std::vector<Cell>& Cells() const { return m_cells; }
    // A day is due: the claim button is shown and the close button hidden.
    bool IsClaimable() const { return m_dueDay != 0; }
    int32_t DueDay() const { return m_dueDay; }
    // "YOU CAN CLAIM YOUR REWARD!" or "COME BACK IN hh:mm:ss FOR YOUR NEXT REWARD".
    const std::string& StatusText() const { return m_status; }

    // The claim button: claims the due day through the calendar, then refreshes.
    bool Claim();

    // Hours, minutes and seconds, each at least two digits: 01:00:00.
    static std::string FormatCountdown(int64_t inSeconds);

private:
    DailyRewardCalendar& m_calendar;
    std::vector<Cell> m_cells;
    std::string m_status;
    int32_t m_dueDay = -1;
    int32_t m_lastClaimed = -1;
    int64_t m_secondsLeft = -1;
};

} // namespace lj
