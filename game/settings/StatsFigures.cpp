/*
 * Fills both panels of the stats screen from PlayStats on each showing. Nothing is cached, so
 * figures changed while the screen is open appear at the next showing. Objects that are not wired
 * are skipped, and the words around the numbers come from the localization, with English to fall
 * back on.
 */
#include "StatsFigures.h"

#include "core/SceneObject.h"
#include "game/flow/ReferenceManager.h"
#include "localization/Localization.h"
#include "ui/Text.h"

#include <string>

namespace {
// Returns the English word when the localization cannot be reached or its translation is empty, so
// a label is not left without its word.
std::string Phrase(const char* inKey, const char* inEnglish) {
    const ReferenceManager* references = ReferenceManager::Instance();
    if (references == nullptr || references->localization == nullptr) return inEnglish;
    std::string phrase = references->localization->Translate(inKey);
    return phrase.empty() ? std::string(inEnglish) : phrase;
}
} // namespace

void StatsFigures::OnShow() {
    // The order must match that of Figures, and the time played must stay last, since the loop
    // below formats the last entry as a duration.
    const std::array<int32_t, kFigureCount> values{
        PlayStats::Read(PlayStats::kMissionsPlayed), PlayStats::Read(PlayStats::kMissionsPassed),
        PlayStats::Read(PlayStats::kBestLevel),      PlayStats::Read(PlayStats::kBoxes),
        PlayStats::Read(PlayStats::kCoins),          PlayStats::Read(PlayStats::kFalls),
        PlayStats::Read(PlayStats::kContinues),      PlayStats::Read(PlayStats::kSecondsPlayed),
    };
    for (size_t i = 0; i < values.size(); ++i) {
        if (Figures[i] == nullptr) continue;
        const bool isTime = i + 1 == values.size();
        Figures[i]->SetText(isTime ? PlayStats::FormatDuration(values[i]) : std::to_string(values[i]));
    }

    const std::array<PlayStats::Run, PlayStats::kBestRuns> best = PlayStats::BestRuns();
    const std::string level = Phrase("hud_level", "LEVEL");
    bool any = false;
    for (size_t i = 0; i < best.size(); ++i) {
        const RunRow& row = Runs[i];
        // An unwired row is passed over whole. Where the row is set, its three labels must be set
        // too, as they are used unchecked.
        if (row.row == nullptr) continue;
        const PlayStats::Run& run = best[i];
        row.row->SetActive(run.level > 0);
        if (run.level <= 0) continue;
        any = true;
        // The first place with level 12 reads "1.  LEVEL 12" in English.
        row.level->SetText(std::to_string(i + 1) + ".  " + level + " " + std::to_string(run.level));
        row.time->SetText(PlayStats::FormatDuration(run.seconds));
        // Only exactly 1 takes the singular; 0 coins uses the plural.
        row.coins->SetText(std::to_string(run.coins) + " " +
                           (run.coins == 1 ? Phrase("coin_one", "COIN") : Phrase("hud_coins", "COINS")));
    }
    if (NoRuns != nullptr) NoRuns->SetActive(!any);
}

void StatsFigures::RemapReferences(const lj::CloneMap& inMap) {
    for (lj::Text*& figure : Figures) inMap.Remap(figure);
    for (RunRow& row : Runs) {
        inMap.Remap(row.row);
        inMap.Remap(row.level);
        inMap.Remap(row.time);
        inMap.Remap(row.coins);
    }
    inMap.Remap(NoRuns);
}
