#include "StatsFigures.h"

#include "core/SceneObject.h"
#include "ui/Text.h"

#include <string>

void StatsFigures::OnShow() {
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
}

void StatsFigures::RemapReferences(const lj::CloneMap& inMap) {
    for (lj::Text*& figure : Figures) inMap.Remap(figure);
}
