#pragma once

#include "WebPage.h"

#include <memory>

namespace lj {

class AnimationSystem;
class AudioBackend;
class LocalAdNetwork;
class LocalSecondaryAdNetwork;
class ScreenControlSink;
class PhysicsWorld;
class Scene;
class SilentAudioBackend;
class SoundService;
class SpriteLibrary;
class TouchControls;
class TweenService;
class UiSystem;
class WallClock;

// Every engine service the game reaches through Scene::Service<T>(), made and registered in one
// place, the frame's systems in the order their phases need (see the constructor: the interface
// reads input before the touch controls).
class EngineServices {
public:
    // inSoundDevice: play through SDL_mixer; otherwise a silent backend records what was played.
    // A window's sound device stays closed until OpenSound: the app opens it after the first frame.
    EngineServices(Scene& ioScene, bool inHeadless, bool inSoundDevice);
    ~EngineServices();
    EngineServices(const EngineServices&) = delete;
    EngineServices& operator=(const EngineServices&) = delete;

    WebBrowser& Browser() { return *m_browser; }
    // The app is away (focus lost, in the background): sound falls silent until it is back.
    void SetPaused(bool inPaused);
    // Opens the sound device if it is not open yet. Probing for a missing device can take a tenth of
    // a second, so a window calls this once its first frame is on screen; sounds asked for before
    // are not heard.
    void OpenSound();
    UiSystem& Ui() { return *m_ui; }
    TouchControls& Input() { return *m_input; }
    TweenService& Tweens() { return *m_tweens; }
    AnimationSystem& Animation() { return *m_animation; }
    LocalAdNetwork& Ads() { return *m_ads; }
    LocalSecondaryAdNetwork& SecondAds() { return *m_secondAds; }
    // The calendar clock (the system's) that once-a-day things go by; registered as the scene's
    // WallClock service, which a test may replace with its own before the scene is built.
    WallClock& Clock() { return *m_clock; }
    PhysicsWorld& Physics() { return *m_physics; }
    SoundService& Sound() { return *m_sound; }
    // What a headless run played (nullptr with a real sound device).
    SilentAudioBackend* SilentSound() { return m_silentSound; }

private:
    std::unique_ptr<WebBrowser> m_browser;
    std::unique_ptr<UiSystem> m_ui;
    std::unique_ptr<TouchControls> m_input;
    std::unique_ptr<ScreenControlSink> m_screenControls;
    std::unique_ptr<SpriteLibrary> m_sprites;
    std::unique_ptr<TweenService> m_tweens;
    std::unique_ptr<AnimationSystem> m_animation;
    std::unique_ptr<PhysicsWorld> m_physics;
    // The backend outlives the service that plays through it.
    std::unique_ptr<AudioBackend> m_audioBackend;
    SilentAudioBackend* m_silentSound = nullptr;
    std::unique_ptr<SoundService> m_sound;
    std::unique_ptr<LocalAdNetwork> m_ads;
    std::unique_ptr<LocalSecondaryAdNetwork> m_secondAds;
    std::unique_ptr<WallClock> m_clock;
    bool m_headless;
    bool m_soundDevice;
};

} // namespace lj
