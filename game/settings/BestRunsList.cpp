/*
 * Pairs the best-run rows with kept replays on each showing and starts the paired replay when a
 * row is pressed. OnShow rebuilds m_paths with one entry per row, and OnWatchRow looks the pressed
 * row up there, so a press before the first showing finds no entry and does nothing.
 */
#include "BestRunsList.h"

#include "PlayStats.h"

#include "core/CloneMap.h"
#include "core/Scene.h"
#include "replay/ReplayService.h"
#include "ui/Button.h"

#include <filesystem>

void BestRunsList::OnShow() {
    m_paths.assign(Rows.size(), std::string());
    const lj::ReplayService* replays = GetScene().Service<lj::ReplayService>();
    // Outside Recording mode no replay is fetched, so the paths stay empty and the buttons go
    // dead.
    const bool recording = replays != nullptr && replays->GetMode() == lj::ReplayService::Mode::Recording;
    std::vector<lj::ReplayEntry> kept;
    if (recording) kept = replays->BestRuns();
    const auto best = PlayStats::BestRuns();
    for (size_t i = 0; i < Rows.size() && i < best.size(); ++i) {
        for (const lj::ReplayEntry& entry : kept)
            if (best[i].level > 0 && entry.header.level == best[i].level) m_paths[i] = entry.path;
        if (lj::Button* button = Rows[i]->GetComponent<lj::Button>()) button->SetInteractable(!m_paths[i].empty());
    }
}

void BestRunsList::OnWatchRow(int inRow) {
    lj::ReplayService* replays = GetScene().Service<lj::ReplayService>();
    if (replays == nullptr || inRow < 0 || static_cast<size_t>(inRow) >= m_paths.size()) return;
    const std::string& path = m_paths[static_cast<size_t>(inRow)];
    if (!path.empty()) replays->Watch(path);
}

void BestRunsList::RemapReferences(const lj::CloneMap& inMap) { inMap.Remap(Rows); }
