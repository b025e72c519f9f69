#pragma once

#include "LocalAd.h"

#include <memory>

namespace lj {

class LocalAdNetwork;
class Scene;
class SceneObject;
class Text;

// The look of the local network's full-screen advert: a canvas above every other one with a dark
// background that takes every finger, a title, the countdown, a "Learn more" button (the advert
// itself) and a close button. Built from plain ui widgets the first time an advert is shown and
// kept (hidden) across scene loads. The buttons act on the network through its lifeline, so a
// button tapped after the network is gone does nothing.
class LocalAdOverlay {
public:
    LocalAdOverlay(Scene& ioScene, std::shared_ptr<LocalAdNetwork*> inNetwork);
    ~LocalAdOverlay();
    LocalAdOverlay(const LocalAdOverlay&) = delete;
    LocalAdOverlay& operator=(const LocalAdOverlay&) = delete;

    void Show(LocalAdFormat inFormat, int inSecondsLeft);
    // Whole seconds left on the countdown, as it changes.
    void SetSecondsLeft(int inSecondsLeft);
    // The countdown ran out.
    void SetFinished();
    void Hide();

    // The overlay's root object ("LocalAdvert"), or null before the first show.
    SceneObject* Root() const { return m_root; }

    // Names of the objects, for the play harness (UiSystem::TapButton).
    static constexpr const char* kRootName = "LocalAdvert";
    static constexpr const char* kCloseButtonName = "CloseButton";
    static constexpr const char* kLearnMoreButtonName = "LearnMoreButton";
    static constexpr const char* kCountdownName = "Countdown";
    // Above every canvas of the game.
    static constexpr int kSortOrder = 32000;

private:
    void Build();
    void WriteCountdown(int inSecondsLeft);

    Scene& m_scene;
    std::shared_ptr<LocalAdNetwork*> m_network;
    std::shared_ptr<LocalAdOverlay*> m_self;
    SceneObject* m_root = nullptr;
    Text* m_title = nullptr;
    Text* m_countdown = nullptr;
    LocalAdFormat m_format = LocalAdFormat::None;
};

} // namespace lj
