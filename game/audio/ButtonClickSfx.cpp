/*
 * Adds one shared click listener to the button beside this component at first run. The audio
 * handler is looked up at each click, so none is kept.
 */
#include "ButtonClickSfx.h"

#include "AudioHandler.h"

#include "core/Log.h"
#include "ui/Button.h"

namespace {

// One listener for every button.
void PlayClick() {
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlaySfx(0);
}

} // namespace

void ButtonClickSfx::OnFirstRun() {
    lj::Button* button = GetComponent<lj::Button>();
    if (button == nullptr) {
        lj::Log::Warning("\"{}\" has a click sound but no button", Owner().Name());
        return;
    }
    button->onClick.AddListener(&PlayClick);
}
