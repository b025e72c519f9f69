/*
 * Opens the settings screen from the main menu as a player would and checks what its controls
 * show, store and change elsewhere: sound volumes, language, rank, the privacy page and the
 * instructions panel. The tests compare up to three places that must agree, namely the picture or
 * label on screen, the stored value, and the live state in the sound service, localization or
 * level generator. Values that the opening should pick up are stored before OpenSettings; those a
 * button should act on are set after it. Reads of the store pass a fallback that no correct result
 * would equal, so a missing key can be told from a written one.
 */
#include "../../play/PlayHarness.h"
#include "../screens/ScreenProbe.h"

#include "app/WebPage.h"
#include "audio/SoundService.h"
#include "core/Scene.h"
#include "game/flow/GameManager.h"
#include "game/flow/ReferenceManager.h"
#include "game/level/LevelGenerator.h"
#include "game/screens/HUDHandler.h"
#include "game/screens/MainMenuHandler.h"
#include "game/screens/NotifierHandler.h"
#include "game/settings/SettingsHandler.h"
#include "localization/Localization.h"
#include "storage/ProgressStore.h"
#include "ui/Dropdown.h"
#include "ui/Image.h"
#include "ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Shown = std::vector<GameScreens>;

// The settings screen open above the main menu, as the player opens it.
SettingsHandler& OpenSettings(PlayHarness& ioGame) {
    ioGame.RunToMainMenu();
    ioGame.RunFrames(1);
    // An EXPECT, since gtest's ASSERT macros return without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(ioGame.Tap("SettingsButton"));
    ioGame.RunFrames(1);
    return HandlerOf<SettingsHandler>(GameScreens::SettingScreen);
}

lj::SoundService& Sound(PlayHarness& ioGame) {
    // Taken from the running scene, so volumes set here are the ones the settings then overwrite,
    // and volumes read here are the ones they applied.
    lj::SoundService* sound = ioGame.Scene().Service<lj::SoundService>();
    EXPECT_NE(sound, nullptr) << "the engine registers a sound service";
    return *sound;
}

std::string Label(const char* inPath) {
    // The path starts below the canvas, so labels of a screen beneath the open one can be read as
    // well.
    const lj::SceneObject* object = UIManager::Instance()->_canvas->FindChild(inPath);
    EXPECT_NE(object, nullptr) << inPath;
    // A path that finds nothing has already failed the test above; the empty text just lets the
    // caller carry on. An object that is found must carry a Text.
    return object != nullptr ? object->GetComponent<lj::Text>()->GetText() : "";
}

} // namespace

TEST(Settings, AFreshStoreShowsBothSwitchesOnAndFullVolumesAndWritesNothing) {
    PlayHarness game;
    lj::SoundService& sound = Sound(game);
    // Moves both volumes away from 1 first, so that reading 1 after the opening shows that the
    // screen applied them.
    sound.SetMusicVolume(0.3f);
    sound.SetEffectsVolume(0.4f);
    SettingsHandler& settings = OpenSettings(game);

    EXPECT_EQ(settings.MusicImage->Sprite(), settings.On);
    EXPECT_EQ(settings.TutorialImage->Sprite(), settings.On);
    EXPECT_FLOAT_EQ(sound.MusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(sound.EffectsVolume(), 1.0f);
    EXPECT_EQ(settings.FlagImage->Sprite(), settings.English);
    EXPECT_EQ(settings.LanguageDropDown->Value(), 0);

    // Repeats the showing, so that a write made only on a later opening would be caught too.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(game.Tap("SettingsCloseButton"));
        ASSERT_TRUE(game.Tap("SettingsButton"));
        game.RunFrames(1);
    }
    // -7 is the fallback for a missing key, so getting it back means nothing was stored.
    EXPECT_EQ(game.Stored("MUSIC", -7), -7) << "showing the screen stores nothing";
    EXPECT_EQ(game.Stored("TUTORIAL", -7), -7);
    EXPECT_EQ(lj::ProgressStore::Current().GetText("Language", "(none)"), "(none)");
}

TEST(Settings, TheMusicSwitchSilencesAndRestoresMusicAndEffectsTogether) {
    PlayHarness game;
    SettingsHandler& settings = OpenSettings(game);
    lj::SoundService& sound = Sound(game);

    // A fresh store counts as on, so the first tap switches off and writes 0, and the second
    // writes 1. Picture, store and both volumes are checked after each.
    ASSERT_TRUE(game.Tap("MusicToggle"));
    EXPECT_EQ(game.Stored("MUSIC", -1), 0);
    EXPECT_EQ(settings.MusicImage->Sprite(), settings.Off);
    EXPECT_FLOAT_EQ(sound.MusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(sound.EffectsVolume(), 0.0f);

    ASSERT_TRUE(game.Tap("MusicToggle"));
    EXPECT_EQ(game.Stored("MUSIC", -1), 1);
    EXPECT_EQ(settings.MusicImage->Sprite(), settings.On);
    EXPECT_FLOAT_EQ(sound.MusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(sound.EffectsVolume(), 1.0f);
}

TEST(Settings, ShowingTheScreenAppliesTheStoredSwitches) {
    // The two switches read their numbers in opposite ways: music is off at 0, while the tutorial
    // is on at 0 and off at 1. So {0, 1} shows both off and {1, 0} shows both on.
    struct Case {
        int32_t music;
        int32_t tutorial;
        bool musicOn;
        float volume;
        bool tutorialOn;
    };
    // Any stored music value but 0 is on, and heard at full volume like the picture says.
    for (const Case c : {Case{0, 1, false, 0.0f, false}, Case{1, 0, true, 1.0f, true}, Case{-4, 0, true, 1.0f, true}}) {
        SCOPED_TRACE(testing::Message() << "MUSIC " << c.music << ", TUTORIAL " << c.tutorial);
        PlayHarness game;
        // Stored before the screen opens, because it is the opening that has to apply them.
        game.Store("MUSIC", c.music);
        game.Store("TUTORIAL", c.tutorial);
        SettingsHandler& settings = OpenSettings(game);
        EXPECT_EQ(settings.MusicImage->Sprite(), c.musicOn ? settings.On : settings.Off);
        EXPECT_EQ(settings.TutorialImage->Sprite(), c.tutorialOn ? settings.On : settings.Off);
        // For a stored -4 the volume must be 1, so the number serves as a yes or no and is not
        // passed on as a volume.
        EXPECT_FLOAT_EQ(Sound(game).MusicVolume(), c.volume);
        EXPECT_FLOAT_EQ(Sound(game).EffectsVolume(), c.volume);
        EXPECT_EQ(game.Stored("MUSIC", -7), c.music) << "nothing is written back";
    }
}

TEST(Settings, TheStoredMusicSwitchIsHeardFromLaunchWithoutOpeningTheScreen) {
    // The stored 0 and 1 are also the volumes expected, which is why the loop value is cast and
    // compared directly below.
    for (const int32_t music : {0, 1}) {
        SCOPED_TRACE(music);
        PlayHarness game;
        game.Store("MUSIC", music);
        // After a single frame the splash is still up alone, so the volumes cannot come from the
        // settings screen having been shown.
        game.RunFrames(1);
        EXPECT_EQ(game.ShownScreens(), Shown{GameScreens::SplashScreen});
        EXPECT_FLOAT_EQ(Sound(game).MusicVolume(), static_cast<float>(music));
        EXPECT_FLOAT_EQ(Sound(game).EffectsVolume(), static_cast<float>(music));
        EXPECT_EQ(game.Stored("TUTORIAL", -7), -7) << "nothing is written";
    }
}

TEST(Settings, TheTutorialSwitchPressedTwiceIsBackWhereItWas) {
    PlayHarness game;
    SettingsHandler& settings = OpenSettings(game);
    ASSERT_TRUE(game.Tap("TutorialToggle"));
    // The stored sense is inverted: a fresh store shows the switch on, and the first tap writes 1
    // together with the Off picture.
    EXPECT_EQ(game.Stored("TUTORIAL", -1), 1);
    EXPECT_EQ(settings.TutorialImage->Sprite(), settings.Off);
    ASSERT_TRUE(game.Tap("TutorialToggle"));
    EXPECT_EQ(game.Stored("TUTORIAL", -1), 0);
    EXPECT_EQ(settings.TutorialImage->Sprite(), settings.On);
}

TEST(Settings, EachLanguageChosenInTheListTranslatesEveryLabelAndIsShownOnTheNextOpening) {
    // item is the position in the dropdown; play and title are the texts expected on a menu label
    // and on the settings title.
    struct Case {
        int item;
        const char* language;
        const char* play;
        const char* title;
    };
    // English comes last because the game starts in it: chosen first it would change nothing,
    // chosen after German it has to translate everything back.
    const Case cases[] = {
        {1, "Spanish", "JUGAR", "AJUSTES"},
        {2, "German", "SPIELEN", "EINSTELLUNGEN"},
        {0, "English", "PLAY", "SETTINGS"},
    };
    PlayHarness game;
    SettingsHandler& settings = OpenSettings(game);
    const lj::Localization& localization = *ReferenceManager::Instance()->localization;
    // Indexed by the dropdown position, so the order must stay English, Spanish, German, as in the
    // list itself.
    const std::string flags[] = {settings.English, settings.Spanish, settings.Germany};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The first tap unfolds the list and the second picks an entry, whose element is named
        // after its position, such as "Item 2" for German.
        ASSERT_TRUE(game.TapElement("LanguageDropDown"));
        ASSERT_TRUE(game.Tap("Item " + std::to_string(c.item)));
        EXPECT_EQ(localization.CurrentLanguage(), c.language);
        EXPECT_EQ(settings.languge, c.language);
        EXPECT_EQ(settings.FlagImage->Sprite(), flags[c.item]);
        EXPECT_EQ(Label("MainScreen/Content/PlayButton/Label"), c.play) << "the screen beneath too";
        EXPECT_EQ(Label("SettingScreen/Content/Title"), c.title);
        EXPECT_EQ(lj::ProgressStore::Current().GetText("Language", ""), c.language);

        // Closing and reopening makes the screen set its dropdown and flag again, this time from
        // the current language and not from the tap.
        ASSERT_TRUE(game.Tap("SettingsCloseButton"));
        ASSERT_TRUE(game.Tap("SettingsButton"));
        EXPECT_EQ(settings.LanguageDropDown->Value(), c.item) << "the opening reads the language back";
        EXPECT_EQ(settings.FlagImage->Sprite(), flags[c.item]);
    }
}

TEST(Settings, ALanguageSetElsewhereIsReflectedWhenTheScreenOpens) {
    PlayHarness game;
    game.RunToMainMenu();
    // Changes the language behind the screen's back, before its first opening in this game.
    ReferenceManager::Instance()->localization->SetCurrentLanguage("German");
    ASSERT_TRUE(game.Tap("SettingsButton"));
    const SettingsHandler& settings = HandlerOf<SettingsHandler>(GameScreens::SettingScreen);
    EXPECT_EQ(settings.languge, "German");
    EXPECT_EQ(settings.LanguageDropDown->Value(), 2);
    EXPECT_EQ(settings.FlagImage->Sprite(), settings.Germany);
    // Moving the dropdown to match must not count as a choice that sets another language.
    EXPECT_EQ(ReferenceManager::Instance()->localization->CurrentLanguage(), "German");
}

TEST(Settings, RankResetStartsOverAtRankOneAndKeepsWhatWasBought) {
    PlayHarness game;
    SettingsHandler& settings = OpenSettings(game);
    // Written after the opening, with values that differ from what the reset leaves behind, so
    // each later check can tell a reset key from a kept one.
    game.Store("LEVEL", 7);
    game.Store("DISPLAY_LEVEL", 23);
    game.Store("TOTAL_COIN", 480);
    game.Store("COIN_CONSUMED", 1);
    game.Store("HEART", 3);
    game.Store("AUTO_JUMP", 2);
    game.Store("TELEPORT", 4);
    game.Store("SKIN_COLOR", 2);
    game.Store("MUSIC", 1);
    LevelGenerator& generator = *ReferenceManager::Instance()->levelGenerator;
    // Rank and coins also live in memory beside the store. They are set here as well, because a
    // reset that cleared only the store would leave the old figures in the running game.
    generator.Rank = 7;
    generator.DispRank = 23;
    GameManager::Instance()->CurrentCoins = 9;

    ASSERT_TRUE(game.Tap("ResetRankButton"));
    // The fallbacks differ from the expected values: 0 where 1 is expected, -1 where 0 is, so a
    // deleted key would fail.
    EXPECT_EQ(game.Stored("LEVEL", 0), 1);
    EXPECT_EQ(game.Stored("DISPLAY_LEVEL", 0), 1);
    EXPECT_EQ(game.Stored("TOTAL_COIN", -1), 0);
    EXPECT_EQ(game.Stored("COIN_CONSUMED", -1), 0);
    // From here to MUSIC the keys must come through the reset unchanged.
    EXPECT_EQ(game.Stored("HEART", 0), 3);
    EXPECT_EQ(game.Stored("AUTO_JUMP", 0), 2);
    EXPECT_EQ(game.Stored("TELEPORT", 0), 4);
    EXPECT_EQ(game.Stored("SKIN_COLOR", 0), 2);
    EXPECT_EQ(game.Stored("MUSIC", 0), 1);
    EXPECT_EQ(generator.Rank, 1);
    EXPECT_EQ(generator.DispRank, 1);
    EXPECT_EQ(GameManager::Instance()->CurrentCoins, 0);

    const UIManager& ui = *UIManager::Instance();
    // No frame is run after the tap, so the reset itself has to redraw the HUD and the menu
    // beneath.
    EXPECT_EQ(ui.HUD->GetComponent<HUDHandler>()->T_Disp_Rank->GetText(), "1");
    const MainMenuHandler& menu = HandlerOf<MainMenuHandler>(GameScreens::MainScreen);
    EXPECT_EQ(menu.T_Disp_Rank->GetText(), "1");
    EXPECT_EQ(menu.T_Total_Coins->GetText(), "0");
    // The handler keeps the message in normal case, while the notifier shows the same words in
    // capitals.
    EXPECT_EQ(settings.message, "Your stats are reset, now you are at rank 1");
    EXPECT_EQ(HandlerOf<NotifierHandler>(GameScreens::Notifier).Details->GetText(),
              "YOUR STATS ARE RESET, NOW YOU ARE AT RANK 1");
    EXPECT_EQ(game.ShownScreens(), (Shown{GameScreens::MainScreen, GameScreens::SettingScreen, GameScreens::Notifier}));
}

TEST(Settings, ThePrivacyButtonOpensTheBuildsAddressAndNothingButWebAddresses) {
    PlayHarness game;
    SettingsHandler& settings = OpenSettings(game);
    // The headless game must have the recording browser, which notes addresses for the test to
    // read; with another kind the cast to a reference throws and the test fails.
    const auto& browser = dynamic_cast<const lj::RecordingWebBrowser&>(game.App().Services().Browser());
    // A copy, because the field is overwritten in the loop below.
    const std::string address = settings.PrivacyPolicyAddress;
    ASSERT_TRUE(lj::IsOpenableWebAddress(address)) << "the build's address: " << address;

    ASSERT_TRUE(game.Tap("PrivacyPolicyButton"));
    EXPECT_EQ(browser.Opened(), std::vector<std::string>{address});

    // Among these are two schemes other than http and https, and an https address that is refused
    // for the space in it.
    for (const char* unsafe : {"file:///etc/passwd", "javascript:alert(1)", "https://example.com/a b", ""}) {
        SCOPED_TRACE(unsafe);
        settings.PrivacyPolicyAddress = unsafe;
        ASSERT_TRUE(game.Tap("PrivacyPolicyButton"));
        // The one entry is the build's own address from the first tap, so the list must not grow.
        EXPECT_EQ(browser.Opened().size(), 1u) << "refused";
    }
    // One log line for each of the four refusals, and none for the address that was opened.
    EXPECT_EQ(game.Log().Count("only http and https addresses are opened"), 4);
}

TEST(Settings, InstructionsOpenAboveTheSettingsAndCloseWithTheirOwnButton) {
    PlayHarness game;
    SettingsHandler& settings = OpenSettings(game);
    ASSERT_FALSE(settings.HowToPlay->IsActiveInScene());
    ASSERT_TRUE(game.Tap("InstructionsButton"));
    EXPECT_TRUE(settings.HowToPlay->IsActiveInScene());
    // Tap reports false when the element cannot be reached, so this shows that the open panel
    // blocks the button under it.
    EXPECT_FALSE(game.Tap("ResetRankButton")) << "the panel covers the settings beneath";
    ASSERT_TRUE(game.Tap("HowToPlayCloseButton"));
    EXPECT_FALSE(settings.HowToPlay->IsActiveInScene());
}

TEST(Settings, CloseHidesOnlyTheSettings) {
    PlayHarness game;
    OpenSettings(game);
    ASSERT_TRUE(game.Tap("SettingsCloseButton"));
    // The menu was never hidden while the settings lay above it, so closing them leaves it alone
    // on screen.
    EXPECT_EQ(game.ShownScreens(), Shown{GameScreens::MainScreen});
}
