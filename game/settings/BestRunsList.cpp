#include "BestRunsList.h"

#include "core/CloneMap.h"
#include "core/Scene.h"
#include "replay/ReplayService.h"
#include "ui/Button.h"
#include "ui/Text.h"

#include <algorithm>
#include <cstdio>

void BestRunsList::OnShow() {
    m_paths.clear();
    const lj::ReplayService* replays = GetScene().Service<lj::ReplayService>();
    std::vector<lj::ReplayEntry> best;
    if (replays != nullptr && replays->GetMode() == lj::ReplayService::Mode::Recording) best = replays->BestRuns();
    // The highest levels are the ones a player is proudest of.
    std::reverse(best.begin(), best.end());
    for (size_t i = 0; i < Rows.size(); ++i) {
        const bool used = i < best.size();
        Rows[i].root->SetActive(used);
        if (!used) continue;
        char line[96];
        std::snprintf(line, sizeof line, "MISSION %d   %.2f S", best[i].header.displayLevel, best[i].header.seconds);
        Rows[i].label->SetText(line);
        m_paths.push_back(best[i].path);
    }
    if (Empty != nullptr) Empty->SetActive(best.empty());
    if (Heading != nullptr) Heading->SetActive(!best.empty());
}

void BestRunsList::OnWatchRow(int inRow) {
    lj::ReplayService* replays = GetScene().Service<lj::ReplayService>();
    if (replays == nullptr || inRow < 0 || static_cast<size_t>(inRow) >= m_paths.size()) return;
    replays->Watch(m_paths[static_cast<size_t>(inRow)]);
}

void BestRunsList::RemapReferences(const lj::CloneMap& inMap) {
    for (Row& row : Rows) {
        inMap.Remap(row.root);
        inMap.Remap(row.label);
        inMap.Remap(row.watch);
    }
    inMap.Remap(Empty);
    inMap.Remap(Heading);
}
