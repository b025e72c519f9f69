#include "BestRunsList.h"

#include "Phrase.h"

#include "core/CloneMap.h"
#include "core/Scene.h"
#include "game/flow/ReferenceManager.h"
#include "localization/Localization.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const lj::Vec4 kActionColor{1.0f, 0.86f, 0.30f, 1.0f};
const lj::Vec4 kProblemColor{1.0f, 0.55f, 0.45f, 1.0f};

int32_t Figure(const lj::ReplayHeader& inHeader, const char* inName) {
    for (const auto& [name, value] : inHeader.figures)
        if (name == inName) return value;
    return -1;
}

// "12.4 s" under a minute, "1:05.3" above.
std::string RunTime(double inSeconds) {
    // Rounded to tenths first, so that 59.96 s reads "1:00.0", not "0:60.0".
    const long long tenths = std::llround(std::max(0.0, inSeconds) * 10.0);
    char text[32];
    if (tenths < 600)
        std::snprintf(text, sizeof text, "%lld.%lld s", tenths / 10, tenths % 10);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld.%lld", tenths / 600, tenths / 10 % 60, tenths % 10);
    return text;
}

// "12.4 s  ·  3 COINS  ·  1 FALL"; a run kept before the files carried figures shows its time alone.
std::string RunDetail(const lj::ReplayHeader& inHeader) {
    std::string detail = RunTime(inHeader.seconds);
    const int32_t coins = Figure(inHeader, "coins");
    if (coins >= 0)
        detail += "  ·  " + std::to_string(coins) + " " +
                  (coins == 1 ? Phrase("coin_one", "COIN") : Phrase("hud_coins", "COINS"));
    const int32_t falls = Figure(inHeader, "falls");
    if (falls >= 0)
        detail += "  ·  " + std::to_string(falls) + " " +
                  (falls == 1 ? Phrase("fall_one", "FALL") : Phrase("stats_falls", "FALLS"));
    return detail;
}

const std::string& CurrentLanguage() {
    static const std::string none;
    const ReferenceManager* references = ReferenceManager::Instance();
    return references == nullptr || references->localization == nullptr ? none
                                                                        : references->localization->CurrentLanguage();
}

} // namespace

void BestRunsList::OnShow() {
    const lj::ReplayService* replays = GetScene().Service<lj::ReplayService>();
    m_entries = replays != nullptr ? replays->BestRuns() : std::vector<lj::ReplayEntry>{};
    m_page = 0;
    ShowPage();
}

void BestRunsList::OnFrame() {
    if (CurrentLanguage() != m_language) ShowPage();
}

int BestRunsList::PageCount() const {
    return std::max(1, (static_cast<int>(m_entries.size()) + kRowsPerPage - 1) / kRowsPerPage);
}

void BestRunsList::ShowPage() {
    m_language = CurrentLanguage();
    m_page = std::clamp(m_page, 0, PageCount() - 1);
    const lj::ReplayService* replays = GetScene().Service<lj::ReplayService>();
    // Watching a replay from inside a replay would never come back to the game.
    const bool canWatch = replays != nullptr && replays->GetMode() == lj::ReplayService::Mode::Recording;
    const float width = PageCount() > 1 ? PagedRowWidth : RowWidth;
    for (int i = 0; i < kRowsPerPage; ++i) {
        const Row& row = Rows[static_cast<size_t>(i)];
        if (row.button == nullptr) continue;
        const size_t at = static_cast<size_t>(m_page * kRowsPerPage + i);
        row.button->Owner().SetActive(at < m_entries.size());
        if (at >= m_entries.size()) continue;
        const lj::ReplayEntry& entry = m_entries[at];
        if (auto* rect = row.button->GetComponent<lj::RectTransform>())
            rect->SetSizeDelta({width, rect->SizeDelta().y});
        if (auto* rect = row.detail->GetComponent<lj::RectTransform>())
            rect->SetSizeDelta({width - DetailMargin, rect->SizeDelta().y});
        const bool playable = entry.status == lj::ReplayEntry::Status::Playable;
        row.button->SetInteractable(playable && canWatch);
        if (auto* face = row.button->GetComponent<lj::Image>())
            face->SetColor(playable ? PlayableColor : UnplayableColor);
        row.level->SetText(Phrase("hud_level", "LEVEL") + " " + std::to_string(entry.header.displayLevel));
        switch (entry.status) {
        case lj::ReplayEntry::Status::Playable:
            row.detail->SetText(RunDetail(entry.header));
            row.action->SetText(Phrase("replay", "REPLAY"));
            break;
        case lj::ReplayEntry::Status::Damaged:
            row.detail->SetText(Phrase("run_damaged_detail", "The file is damaged and cannot be played"));
            row.action->SetText(Phrase("run_damaged", "DAMAGED"));
            break;
        case lj::ReplayEntry::Status::OtherVersion:
            row.detail->SetText(entry.header.gameVersion.empty()
                                    ? Phrase("run_other_version_detail", "Recorded with another version of the game")
                                    : Phrase("run_recorded_with", "Recorded with version") + " " +
                                          entry.header.gameVersion);
            row.action->SetText(Phrase("run_other_version", "OTHER VERSION"));
            break;
        }
        row.action->SetColor(playable ? kActionColor : kProblemColor);
    }
    if (Empty != nullptr) Empty->SetActive(m_entries.empty());
    if (Pager != nullptr) Pager->SetActive(PageCount() > 1);
    if (PageText != nullptr) PageText->SetText(std::to_string(m_page + 1) + " / " + std::to_string(PageCount()));
    if (PreviousButton != nullptr) PreviousButton->SetInteractable(m_page > 0);
    if (NextButton != nullptr) NextButton->SetInteractable(m_page + 1 < PageCount());
}

void BestRunsList::OnRow(int inRow) {
    const size_t at = static_cast<size_t>(m_page * kRowsPerPage + inRow);
    lj::ReplayService* replays = GetScene().Service<lj::ReplayService>();
    if (replays == nullptr || at >= m_entries.size() || m_entries[at].status != lj::ReplayEntry::Status::Playable)
        return;
    replays->Watch(m_entries[at].path);
}

void BestRunsList::OnPrevious() {
    --m_page;
    ShowPage();
}

void BestRunsList::OnNext() {
    ++m_page;
    ShowPage();
}

void BestRunsList::RemapReferences(const lj::CloneMap& inMap) {
    for (Row& row : Rows) {
        inMap.Remap(row.button);
        inMap.Remap(row.level);
        inMap.Remap(row.detail);
        inMap.Remap(row.action);
    }
    inMap.Remap(Empty);
    inMap.Remap(Pager);
    inMap.Remap(PageText);
    inMap.Remap(PreviousButton);
    inMap.Remap(NextButton);
}
