#pragma once

// Identifiers of the screens; used only in memory, as registry keys and operation arguments.
enum class GameScreens {
    MainScreen,
    SettingScreen,
    QuitGameScreen,
    LevelsScreen,
    GamePlayScreen,
    GamePausedScreen,
    MissionPassedScreen,
    MisionFailedScreen,
    HUD,
    Customization,
    StatsScreen,
    ContinueScreen,
    SplashScreen,
    Notifier,
    ObjectiveScreen,
    None,
};

// Entrance animations of a screen.
enum class ScreenAnimations { MoveScreen, ScaleScreen, None };
