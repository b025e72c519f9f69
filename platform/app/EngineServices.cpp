#include "EngineServices.h"

#include "ScreenControlSink.h"

#include "ads/LocalAdNetwork.h"
#include "ads/LocalSecondaryAdNetwork.h"
#include "animation/AnimationSystem.h"
#include "audio/MixerAudioBackend.h"
#include "audio/SilentAudioBackend.h"
#include "audio/SoundService.h"
#include "core/Scene.h"
#include "input/TouchControls.h"
#include "physics/PhysicsWorld.h"
#include "render/SpriteLibrary.h"
#include "rewards/RealWallClock.h"
#include "tween/TweenService.h"
#include "ui/UiSystem.h"

namespace lj {

EngineServices::EngineServices(Scene& ioScene, bool inHeadless, bool inSoundDevice)
    : m_headless(inHeadless), m_soundDevice(inSoundDevice) {
    if (inHeadless)
        m_browser = std::make_unique<RecordingWebBrowser>();
    else
        m_browser = std::make_unique<SystemWebBrowser>();
    ioScene.SetService<WebBrowser>(m_browser.get());

    m_ui = std::make_unique<UiSystem>(ioScene);
    ioScene.SetService<UiSystem>(m_ui.get());

    m_input = std::make_unique<TouchControls>();
    ioScene.SetService<TouchControls>(m_input.get());
    m_screenControls = std::make_unique<ScreenControlSink>(*m_input);
    ioScene.SetService<ControlSink>(m_screenControls.get());

    // Before the scene is authored: screens add the pictures their images name.
    m_sprites = std::make_unique<SpriteLibrary>();
    ioScene.SetService<SpriteLibrary>(m_sprites.get());

    m_tweens = std::make_unique<TweenService>(ioScene);
    ioScene.SetService<TweenService>(m_tweens.get());

    m_animation = std::make_unique<AnimationSystem>();
    ioScene.SetService<AnimationSystem>(m_animation.get());

    m_physics = std::make_unique<PhysicsWorld>();
    ioScene.SetService<PhysicsWorld>(m_physics.get());

    // The scene calls its systems in the order added, in every phase of the frame. One rule rests
    // on it: the interface reads input before the touch controls, because a finger on an on-screen
    // control is routed by the interface to that control, which writes into the touch controls,
    // and they latch what was written in the same frame's input phase (swapped, a press counts a
    // frame late: the touch-layout tests catch it). The sound service and the advert networks
    // join after these.
    const std::array<SceneSystem*, 5> frameOrder{m_ui.get(), m_input.get(), m_tweens.get(), m_animation.get(),
                                                 m_physics.get()};
    for (SceneSystem* system : frameOrder) ioScene.AddSystem(*system);

    // Headless runs hear nothing but remember what was played; a window plays on the device.
    if (!inSoundDevice) {
        auto silent = std::make_unique<SilentAudioBackend>();
        m_silentSound = silent.get();
        m_audioBackend = std::move(silent);
    } else {
        m_audioBackend = std::make_unique<MixerAudioBackend>();
    }
    m_sound = std::make_unique<SoundService>(*m_audioBackend, inHeadless || !inSoundDevice);
    m_sound->AttachTo(ioScene);

    m_ads = std::make_unique<LocalAdNetwork>();
    m_ads->AttachTo(ioScene);
    m_secondAds = std::make_unique<LocalSecondaryAdNetwork>();
    m_secondAds->AttachTo(ioScene);

    m_clock = std::make_unique<RealWallClock>();
    ioScene.SetService<WallClock>(m_clock.get());
}

// Defaulted here because unique_ptr needs the complete types to delete them, and the header only
// declares most of them.
EngineServices::~EngineServices() = default;

void EngineServices::OpenSound() { m_sound->OpenBackend(); }

void EngineServices::SetPaused(bool inPaused) {
    if (!m_soundDevice || !m_audioBackend->IsOpen()) return;
    // Every sound holds its place, so the music goes on where it stopped.
    m_audioBackend->SetPaused(inPaused);
}

} // namespace lj
