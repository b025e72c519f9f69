#include "EngineServices.h"

#include "animation/AnimationSystem.h"
#include "core/Scene.h"
#include "input/TouchControls.h"
#include "tween/TweenService.h"
#include "ui/UiSystem.h"

namespace lj {

EngineServices::EngineServices(Scene& ioScene, bool inHeadless) {
    if (inHeadless)
        m_browser = std::make_unique<RecordingWebBrowser>();
    else
        m_browser = std::make_unique<SystemWebBrowser>();
    ioScene.SetService<WebBrowser>(m_browser.get());

    m_ui = std::make_unique<UiSystem>(ioScene);
    ioScene.SetService<UiSystem>(m_ui.get());
    ioScene.AddSystem(*m_ui);

    m_input = std::make_unique<TouchControls>();
    ioScene.SetService<TouchControls>(m_input.get());
    ioScene.AddSystem(*m_input);

    m_tweens = std::make_unique<TweenService>(ioScene);
    ioScene.SetService<TweenService>(m_tweens.get());
    ioScene.AddSystem(*m_tweens);

    m_animation = std::make_unique<AnimationSystem>();
    ioScene.SetService<AnimationSystem>(m_animation.get());
    ioScene.AddSystem(*m_animation);
}

EngineServices::~EngineServices() = default;

} // namespace lj
