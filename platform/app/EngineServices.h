#pragma once

#include "WebPage.h"

#include <memory>

namespace lj {

class AnimationSystem;
class Scene;
class TouchControls;
class TweenService;
class UiSystem;

// Every engine service the game reaches through Scene::Service<T>(), made and registered in one
// place. Systems are added in the order their frame phases need: pointers are routed to the
// interface before the touch controls latch what the on-screen controls wrote.
class EngineServices {
public:
    EngineServices(Scene& ioScene, bool inHeadless);
    ~EngineServices();
    EngineServices(const EngineServices&) = delete;
    EngineServices& operator=(const EngineServices&) = delete;

    WebBrowser& Browser() { return *m_browser; }
    UiSystem& Ui() { return *m_ui; }
    TouchControls& Input() { return *m_input; }
    TweenService& Tweens() { return *m_tweens; }
    AnimationSystem& Animation() { return *m_animation; }

private:
    std::unique_ptr<WebBrowser> m_browser;
    std::unique_ptr<UiSystem> m_ui;
    std::unique_ptr<TouchControls> m_input;
    std::unique_ptr<TweenService> m_tweens;
    std::unique_ptr<AnimationSystem> m_animation;
};

} // namespace lj
