// Music and effects through the AudioHandler on the real scene, heard by the silent backend.
#include "../player/PlayerSteps.h"

namespace {

// Dereferenced unchecked: the harness must run on the silent backend, as it does here with its
// default options.
lj::SilentAudioBackend& Heard(PlayHarness& ioGame) { return *ioGame.App().Services().SilentSound(); }

// Index 0 is the menu music and 1 the run music. An index out of range throws instead of reading
// past the sources.
const std::string& Track(int inIndex) {
    return AudioHandler::Instance()->MusicSources.at(static_cast<size_t>(inIndex))->Clip()->Name();
}

// The clips live as long as the process: an earlier run in it may have made the run music.
bool RunMusicMadeBefore() { return AudioHandler::Instance()->MusicSources[1]->Clip()->IsMade(); }

} // namespace

TEST(Audio, APlayStartsTheRunMusicAndFadesTheMenuMusicOutAndHomeBringsItBack) {
    PlayHarness game;
    game.RunToMainMenu();
    game.RunSeconds(0.5);
    EXPECT_EQ(Heard(game).PlayingCount(Track(0)), 1);

    ASSERT_TRUE(game.Tap("PlayButton"));
    game.WaitForMusic(1);
    game.RunSeconds(0.5);
    EXPECT_EQ(Heard(game).PlayingCount(Track(1)), 1);
    EXPECT_GT(Heard(game).CurrentVolume(Track(0)), 0.0f) << "the menu music fades out over a second";
    game.RunSeconds(0.7);
    EXPECT_EQ(Heard(game).PlayingCount(Track(0)), 0);
    EXPECT_EQ(Heard(game).PlayingCount(Track(1)), 1);
    EXPECT_FALSE(AudioHandler::Instance()->MusicSources[0]->IsPlaying());
}

TEST(Audio, TheRunMusicIsMadeForTheFirstRunAndStartsOnceMadeWithoutHoldingUpTheGame) {
    PlayHarness game;
    game.RunToMainMenu();
    if (RunMusicMadeBefore()) GTEST_SKIP() << "an earlier test in this process made the run music";
    game.RunSeconds(2.0);
    EXPECT_FALSE(RunMusicMadeBefore()) << "the menu does not hold the run's music";

    ASSERT_TRUE(game.Tap("PlayButton"));
    // Its synthesis takes a good part of a second on the sound thread: the tap did not wait for it.
    EXPECT_EQ(AudioHandler::Instance()->WaitingTrack(), 1);
    game.WaitForMusic(1);
    game.RunFrames(1);
    EXPECT_EQ(Heard(game).PlayingCount(Track(1)), 1);
    EXPECT_EQ(AudioHandler::Instance()->WaitingTrack(), -1);
}

TEST(Audio, ATrackAskedForWhileAnotherIsBeingMadeTakesItsPlace) {
    PlayHarness game;
    game.RunToMainMenu();
    if (RunMusicMadeBefore()) GTEST_SKIP() << "an earlier test in this process made the run music";
    ASSERT_TRUE(game.Tap("PlayButton"));
    ASSERT_EQ(AudioHandler::Instance()->WaitingTrack(), 1);
    AudioHandler::Instance()->PlayMusic(0);
    game.WaitForMusic(1);
    game.RunSeconds(1.5);
    EXPECT_EQ(Heard(game).PlayingCount(Track(1)), 0) << "the run music, no longer wanted, never starts";
    EXPECT_EQ(Heard(game).PlayingCount(Track(0)), 1);
}

TEST(Audio, AButtonClicksAudiblyAndASecondHandlerRemovesItself) {
    PlayHarness game;
    game.RunToMainMenu();
    game.RunFrames(1); // the menu's buttons first run in the frame after it appears
    ASSERT_TRUE(game.Tap("StatsButton"));
    EXPECT_EQ(player::EffectPlays(game, 0), 1);

    AudioHandler* first = AudioHandler::Instance();
    lj::SceneObject& duplicate = game.Scene().CreateObject("AudioHandler");
    duplicate.AddComponent<AudioHandler>();
    // The duplicate is marked as removed as soon as its component is added, before another frame
    // runs. The frame after it shows that its going does not clear the registered instance.
    EXPECT_TRUE(duplicate.IsRemoved());
    game.RunFrames(1);
    EXPECT_EQ(AudioHandler::Instance(), first);
}

TEST(Audio, EffectsRequestedTogetherOverlap) {
    PlayHarness game;
    game.RunToMainMenu();
    AudioHandler::Instance()->PlaySfx(7);
    // Requested again before a frame has passed; a count of 2 below means the second play did not
    // cut off the first.
    AudioHandler::Instance()->PlaySfx(7);
    game.RunFrames(1);
    EXPECT_EQ(Heard(game).PlayingCount(AudioHandler::Instance()->SoundSources[7]->Clip()->Name()), 2);
}

TEST(Audio, TheJetpackHissLoopsWhileThrustIsHeldAndDiesAwaySoonAfterItIsLetGo) {
    PlayHarness game;
    // A fatal failure inside a helper only returns from that helper, so this wrapper is what stops
    // the test when the run cannot start.
    ASSERT_NO_FATAL_FAILURE(player::StartRun(game));
    game.RunSeconds(1.0);
    // The jump comes first because the thrust button is only there in the air.
    game.Fingers().Tap("Jump");
    game.RunFrames(3);
    const std::string& hiss = player::Handler().GetComponent<lj::AudioSource>()->Clip()->Name();
    ASSERT_FALSE(player::Motor().m_IsGrounded);
    game.Fingers().Press("Fire1");
    game.RunSeconds(0.4);
    ASSERT_FALSE(player::Motor().m_IsGrounded) << "still in the air, where the thrust button is";
    EXPECT_EQ(Heard(game).PlayingCount(hiss), 1);
    // A playing count of 1 looks the same for one loop and for a clip restarted again and again,
    // so the recorded starts are counted too.
    int starts = 0;
    for (const auto& record : Heard(game).Records())
        if (record.action == lj::SilentAudioBackend::Record::Action::Play && record.clip == hiss) {
            ++starts;
            EXPECT_TRUE(record.loop);
        }
    EXPECT_EQ(starts, 1) << "started once, as a loop: it never runs out under a held thrust";

    game.Fingers().Release("Fire1");
    game.RunSeconds(0.05);
    EXPECT_GT(Heard(game).CurrentVolume(hiss), 0.0f) << "a short release, not a cut";
    // Together with the 0.05 s above, the hiss has 0.2 s from the release to fall silent.
    game.RunSeconds(0.15);
    EXPECT_EQ(Heard(game).PlayingCount(hiss), 0) << "gone soon after the finger lifts";
}
