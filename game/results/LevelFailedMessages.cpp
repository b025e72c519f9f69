#include "LevelFailedMessages.h"

#include "UpperCase.h"

#include "core/Log.h"
#include "core/Random.h"
#include "ui/Text.h"

void LevelFailedMessages::OnShow() {
    if (Messages.empty()) {
        // An authoring slip: the screen keeps its title and shows no line rather than failing.
        lj::Log::Warning("the failed-mission screen has no messages to pick from");
        T_Message->SetText("");
        return;
    }
    const int index = lj::Random::Range(0, static_cast<int>(Messages.size()));
    T_Message->SetText(UpperCase(Messages[static_cast<size_t>(index)]) + "!!!");
}
