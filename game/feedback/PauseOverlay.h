#pragma once

#include "core/Component.h"

namespace lj {
class Text;
}

// The sign over a run while the player is away (focus lost, the app in the background), and the
// short count back in once they return, during which the game stands still. Outside a run the
// game goes on at once when the player is back.
class PauseOverlay : public lj::ComponentOf<PauseOverlay> {
public:
    lj::SceneObject* Overlay = nullptr; // covers the screen; takes the fingers while shown
    lj::Text* Title = nullptr;          // "PAUSED", then "GET READY"
    float graceSeconds = 1.5f;

    bool Shown() const;

    // After the frame's updates, so a change of focus during the frame shows in its picture.
    void OnAfterFrame() override;
    void RemapReferences(const lj::CloneMap& inMap) override {
        inMap.Remap(Overlay);
        inMap.Remap(Title);
    }

private:
    enum class Sign { None, Paused, Ready };
    Sign m_sign = Sign::None;
};
