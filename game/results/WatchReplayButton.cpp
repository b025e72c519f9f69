/*
 * Enables a button while the service is recording and has a saved replay, and hands that replay's
 * path to the service on a press. The service is looked up afresh on each call, so no state is
 * kept between frames.
 */
#include "WatchReplayButton.h"

#include "core/Scene.h"
#include "replay/ReplayService.h"
#include "ui/Button.h"

namespace {

lj::ReplayService* Replays(const lj::Component& inComponent) {
    return inComponent.GetScene().Service<lj::ReplayService>();
}

} // namespace

void WatchReplayButton::OnFirstRun() { OnShow(); }

void WatchReplayButton::OnShow() {
    const lj::ReplayService* replays = Replays(*this);
    // Watching a replay from inside a replay would never come back to the game.
    const bool available = replays != nullptr && replays->GetMode() == lj::ReplayService::Mode::Recording &&
                           !replays->LastSavedPath().empty();
    if (lj::Button* button = GetComponent<lj::Button>()) button->SetInteractable(available);
}

void WatchReplayButton::OnWatchReplay() {
    lj::ReplayService* replays = Replays(*this);
    // Checked again here because the press does not rely on the button's last refresh.
    if (replays == nullptr || replays->LastSavedPath().empty()) return;
    replays->Watch(replays->LastSavedPath());
}
