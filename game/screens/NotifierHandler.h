#pragma once

#include "core/Component.h"

#include <string_view>

namespace lj {
class Text;
}

// The pop-up that tells the player something in one line. Callers upper-case their message, hand
// it to SetMyDetails and show the Notifier screen through UIManager::ActivateScreen. It has no
// timer: the player closes it.
class NotifierHandler : public lj::ComponentOf<NotifierHandler> {
public:
    lj::Text* Details = nullptr;

    // Shows message exactly as given; a message sent while the pop-up is up replaces the text at
    // once, without replaying the entrance animation.
    void SetMyDetails(std::string_view message);
    // The close button: hides the pop-up at once, with no exit animation.
    void DeactivateME();

    void RemapReferences(const lj::CloneMap& inMap) override { inMap.Remap(Details); }
};
