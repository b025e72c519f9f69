#include "../../play/PlayHarness.h"
#include "ScreenProbe.h"

#include "audio/AudioClip.h"
#include "audio/AudioSource.h"
#include "audio/SilentAudioBackend.h"
#include "core/Scene.h"
#include "game/audio/AudioHandler.h"
#include "game/flow/GameManager.h"
#include "game/flow/ReferenceManager.h"
#include "game/results/CharacterCustomizationHandler.h"
#include "game/screens/MainMenuHandler.h"
#include "game/screens/SpalshScreen.h"
#include "render/MeshRenderer.h"
#include "ui/Slider.h"
#include "ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Shown = std::vector<GameScreens>;
// The tests poll once per frame, so a change can be noticed up to one frame late; the timing
// checks allow this much plus a little for rounding.
constexpr double kFrame = lj::Application::kHeadlessFrame;

// One text the percentage label took on, with the game time at which the polling loop first saw
// it.
struct TextChange {
    double time;
    std::string text;
};

// Gives a borrowed pointer for comparing identity: two textures match only if they are the same
// object, not if they merely look alike. The part must carry a MeshRenderer.
const lj::Texture* TextureOf(const lj::SceneObject* inPart) {
    return inPart->GetComponent<lj::MeshRenderer>()->GetMaterial().MainTexture().get();
}

// How often the menu track was started.
int MenuMusicStarts(PlayHarness& ioGame) {
    // The menu track is recognised by the name of the clip the first music source holds at the
    // time of the call.
    const std::string& menuTrack = AudioHandler::Instance()->MusicSources[0]->Clip()->Name();
    int starts = 0;
    // The list covers the starts so far, so the count is cumulative: callers compare it with the
    // running total, not with the starts since their last call.
    for (const std::string& clip : ioGame.App().Services().SilentSound()->Played(lj::AudioGroup::Music))
        starts += clip == menuTrack ? 1 : 0;
    return starts;
}

} // namespace

TEST(Splash, CountsElevenSeventeenThirtyThreeAHundredASecondApartThenShowsTheMenuAtFourSeconds) {
    PlayHarness game;
    game.RunFrames(1);
    ASSERT_EQ(game.ShownScreens(), Shown{GameScreens::SplashScreen}) << "the splash alone, right after start";
    const SpalshScreen& splash = HandlerOf<SpalshScreen>(GameScreens::SplashScreen);

    std::vector<TextChange> changes;
    double menuAt = -1.0;
    // Differs from the percentages expected below, so the first pass of the loop records the text
    // already on the label as change 0.
    std::string last = "(none)";
    const double start = game.Time();
    // Stops at the menu, or after 360 frames if it never comes; menuAt is then still -1 and the
    // check below fails instead of the test hanging.
    for (int frame = 0; frame < 60 * 6 && menuAt < 0.0; ++frame) {
        // The label is read before the frame is run, so the text present at the start is not
        // missed.
        if (splash.t_Percnetage->GetText() != last) {
            last = splash.t_Percnetage->GetText();
            changes.push_back({game.Time(), last});
        }
        game.RunFrames(1);
        if (game.IsShown(GameScreens::MainScreen)) menuAt = game.Time();
    }

    // Has to stop the test on failure, because the checks below index four entries.
    ASSERT_EQ(changes.size(), 4u);
    const char* expected[] = {"11%", "17%", "33%", "100%"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(changes[i].text, expected[i]);
        if (i > 0) {
            // Measures the gap to the previous step, so a step that is late shows up under its own
            // number.
            EXPECT_NEAR(changes[i].time - changes[i - 1].time, 1.0, kFrame + 1e-6) << "step " << i;
        }
    }
    EXPECT_NEAR(changes[0].time, start, kFrame + 1e-6) << "the first step runs as soon as the splash runs";
    EXPECT_FLOAT_EQ(splash.MySlider->Value(), splash.MySlider->MaxValue()) << "1/0 clamps to the top";
    ASSERT_GT(menuAt, 0.0);
    // The steps fall at about 0, 1, 2 and 3 seconds, and 100% stays up for one more second, which
    // makes four.
    EXPECT_NEAR(menuAt - changes[0].time, 4.0, kFrame + 1e-6);
    EXPECT_EQ(game.ShownScreens(), Shown{GameScreens::MainScreen}) << "the splash hands over to the menu alone";
    EXPECT_TRUE(UIManager::Instance()->DailyRewardParent->IsActiveSelf()) << "the calendar is switched on";

    game.RunSeconds(5.0);
    EXPECT_FALSE(game.IsShown(GameScreens::SplashScreen)) << "the splash runs once per launch";
}

TEST(MainMenu, AFreshInstallShowsLevelOneNothingOwnedAndAnnouncesNoCompanion) {
    PlayHarness game;
    game.RunFrames(1);
    std::vector<int32_t> companions;
    // Added before the menu is first shown, since the announcement comes with that showing and a
    // later listener would miss it. The indices are collected, not just counted, so both number
    // and value can be checked.
    GameManager::Instance()->OnCompanionSelection.AddListener([&](int32_t inIndex) { companions.push_back(inIndex); });

    game.RunToMainMenu();
    game.RunFrames(2);
    const MainMenuHandler& menu = HandlerOf<MainMenuHandler>(GameScreens::MainScreen);
    EXPECT_EQ(menu.T_Disp_Rank->GetText(), "1");
    EXPECT_EQ(menu.T_Total_Coins->GetText(), "0");
    EXPECT_EQ(menu.T_Total_Hearts->GetText(), "0");
    EXPECT_EQ(menu.T_Total_AutoJump->GetText(), "0");
    EXPECT_EQ(menu.T_Total_Teleport->GetText(), "0");
    EXPECT_EQ(companions, std::vector<int32_t>{-1}) << "announced once, with no companion";
}

TEST(MainMenu, RedrawsEveryCountEachTimeItIsShownButAnnouncesTheCompanionOnlyOnce) {
    PlayHarness game;
    game.RunFrames(1);
    int announcements = 0;
    GameManager::Instance()->OnCompanionSelection.AddListener([&](int32_t) { ++announcements; });
    game.RunToMainMenu();
    game.RunFrames(2);

    // The five values all differ, so a label that reads the wrong key cannot pass by chance.
    game.Store("DISPLAY_LEVEL", 42);
    game.Store("TOTAL_COIN", 1234);
    game.Store("HEART", 3);
    game.Store("AUTO_JUMP", 12);
    game.Store("TELEPORT", 7);
    // Leaving for another screen and coming back gives the menu a second showing, which is when it
    // has to pick up the values just stored.
    UIManager::Instance()->ActivateSpecificScreen(GameScreens::Customization);
    game.RunFrames(2);
    UIManager::Instance()->ActivateSpecificScreen(GameScreens::MainScreen);
    game.RunFrames(2);

    const MainMenuHandler& menu = HandlerOf<MainMenuHandler>(GameScreens::MainScreen);
    EXPECT_EQ(menu.T_Disp_Rank->GetText(), "42");
    EXPECT_EQ(menu.T_Total_Coins->GetText(), "1234") << "plain decimal, no separators";
    EXPECT_EQ(menu.T_Total_Hearts->GetText(), "3");
    EXPECT_EQ(menu.T_Total_AutoJump->GetText(), "12");
    EXPECT_EQ(menu.T_Total_Teleport->GetText(), "7");
    // The one announcement belongs to the first showing; the second showing must add none.
    EXPECT_EQ(announcements, 1);
}

TEST(MainMenu, PlayHidesTheMenuAtOnceWithTheRunAlreadyGoingWhenTheGameStarts) {
    PlayHarness game;
    game.RunToMainMenu();
    game.RunFrames(1);
    bool runningWhenStarted = false;
    // Samples the flag inside the event itself. Reading it after the tap would not tell whether it
    // was set before or after the listeners were called.
    GameManager::Instance()->OnGameStarted.AddListener(
        [&] { runningWhenStarted = GameManager::Instance()->IsGameRunning; });

    ASSERT_TRUE(game.Tap("PlayButton"));
    // No frame is run between the tap and this check, so the menu must be hidden by the tap
    // itself.
    EXPECT_FALSE(game.IsShown(GameScreens::MainScreen)) << "hidden in the same frame, no exit animation seen";
    EXPECT_TRUE(runningWhenStarted);
    EXPECT_TRUE(game.IsShown(GameScreens::ObjectiveScreen));
}

TEST(MainMenu, StatsAndSettingsOpenAboveTheMenuAndCustomizationReplacesIt) {
    PlayHarness game;
    game.RunToMainMenu();
    game.RunFrames(1);

    ASSERT_TRUE(game.Tap("SettingsButton"));
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(game.ShownScreens(), (Shown{GameScreens::MainScreen, GameScreens::SettingScreen}));
    // Settings is closed first, so that the next list can hold just the menu and the stats.
    ASSERT_TRUE(game.Tap("SettingsCloseButton"));
    ASSERT_TRUE(game.Tap("StatsButton"));
    EXPECT_EQ(game.ShownScreens(), (Shown{GameScreens::MainScreen, GameScreens::StatsScreen}));
    ASSERT_TRUE(game.Tap("StatsCloseButton"));
    ASSERT_TRUE(game.Tap("CustomizeButton"));
    EXPECT_EQ(game.ShownScreens(), Shown{GameScreens::Customization});
}

TEST(MainMenu, TheDailyRewardButtonOpensTheCalendar) {
    PlayHarness game;
    game.RunToMainMenu();
    game.RunFrames(1);
    // Makes sure the calendar starts closed, so that finding it open below is the tap's doing.
    ASSERT_FALSE(UIManager::Instance()->DailyRewardCanvas->IsActiveInScene());
    ASSERT_TRUE(game.Tap("DailyRewardButton"));
    EXPECT_TRUE(UIManager::Instance()->DailyRewardCanvas->IsActiveInScene());
}

TEST(MainMenu, TheFirstShowingDressesTheCharacterInTheStoredColours) {
    // The first two fields are what the store holds, the last two the list positions expected on
    // the character. In the last case 99 lies past the end and -3 below the start, and both lead
    // to position 0.
    struct Case {
        int32_t skin;
        int32_t jetPack;
        size_t skinShown;
        size_t jetPackShown;
    };
    // A stored colour the lists do not have (a damaged store) falls back to the first one.
    for (const Case c : {Case{2, 1, 2, 1}, Case{0, 0, 0, 0}, Case{99, -3, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "skin " << c.skin << ", jetpack " << c.jetPack);
        // A new game for each case, because the colours under test are those put on at the first
        // showing.
        PlayHarness game;
        game.Store("SKIN_COLOR", c.skin);
        game.Store("JETPACK_COLOR", c.jetPack);
        game.RunToMainMenu();
        game.RunFrames(2);

        const auto& lists = HandlerOf<CharacterCustomizationHandler>(GameScreens::Customization);
        // The cases index up to 2 in the character list and up to 1 in the jetpack lists, so
        // shorter lists must end the test here.
        ASSERT_GT(lists.CharacterTextures.size(), 2u);
        ASSERT_GT(lists.JetPackBodyTextures.size(), 1u);
        ASSERT_GT(lists.JetPackHeadTextures.size(), 1u);
        const ReferenceManager& parts = *ReferenceManager::Instance();
        EXPECT_EQ(TextureOf(parts.PlayerBody), lists.CharacterTextures[c.skinShown].get());
        // One stored jetpack colour picks from two lists: the same position gives both cylinders
        // their body texture and both heads their head texture.
        EXPECT_EQ(TextureOf(parts.JetPackBodyCylinder1), lists.JetPackBodyTextures[c.jetPackShown].get());
        EXPECT_EQ(TextureOf(parts.JetPackBodyCylinder2), lists.JetPackBodyTextures[c.jetPackShown].get());
        EXPECT_EQ(TextureOf(parts.JetPackHead1), lists.JetPackHeadTextures[c.jetPackShown].get());
        EXPECT_EQ(TextureOf(parts.JetPackHead2), lists.JetPackHeadTextures[c.jetPackShown].get());
    }
}

TEST(MainMenu, StartsTheMenuMusicOnlyWhenItIsNotAlreadyPlaying) {
    PlayHarness game;
    game.RunToMainMenu();
    game.RunFrames(1);
    EXPECT_TRUE(AudioHandler::Instance()->MusicSources[0]->IsPlaying());
    EXPECT_EQ(MenuMusicStarts(game), 1);

    UIManager::Instance()->ActivateSpecificScreen(GameScreens::MainScreen);
    game.RunFrames(1);
    EXPECT_EQ(MenuMusicStarts(game), 1) << "showing the menu again does not restart its music";

    ASSERT_TRUE(game.Tap("PlayButton"));
    game.WaitForMusic(1);
    game.RunSeconds(2.0);
    EXPECT_FALSE(AudioHandler::Instance()->MusicSources[0]->IsPlaying()) << "the run music took over";
    UIManager::Instance()->ActivateSpecificScreen(GameScreens::MainScreen);
    game.RunFrames(1);
    EXPECT_EQ(MenuMusicStarts(game), 2) << "back at the menu, its music starts again";
    EXPECT_TRUE(AudioHandler::Instance()->MusicSources[0]->IsPlaying());
}
