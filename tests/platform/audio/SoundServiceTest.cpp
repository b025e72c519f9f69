/*
 * Tests SoundService on scene time that moves in fixed steps. Sounds are asked for through the
 * service or through an AudioSource, end up at a SilentAudioBackend, and are checked by reading
 * back its records and current volumes. The fixture builds a fresh scene, service and backend for
 * each test. Some checks follow a request directly, while those on fades, repeat gaps and clip
 * ends first advance the scene.
 */
#include "audio/SoundService.h"
#include "audio/AudioClip.h"
#include "audio/AudioSource.h"
#include "audio/SilentAudioBackend.h"

#include "core/Log.h"
#include "core/Random.h"
#include "core/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace lj;

namespace {

// Each sample has the same value because these tests look only at a clip's name and length; the
// name is how they find it again in the backend. Tone("menu", 8.0) holds 8 * 44100 = 352800
// samples.
std::shared_ptr<const AudioClip> Tone(const char* inName, double inSeconds) {
    return std::make_shared<const AudioClip>(
        inName, std::vector<float>(static_cast<size_t>(inSeconds * AudioClip::kDefaultSampleRate), 0.25f));
}

// A scene with the service attached over the silent backend, two music sources and a few effects.
class SoundFixture : public ::testing::Test {
protected:
    SoundFixture() : service(backend) {
        service.AttachTo(scene);
        auto& handler = scene.CreateObject("AudioHandler");
        menu = &handler.AddComponent<AudioSource>();
        menu->SetClip(Tone("menu", 8.0));
        run = &handler.AddComponent<AudioSource>();
        run->SetClip(Tone("run", 8.0));
        sfx = &handler.AddComponent<AudioSource>();
    }

    void RunSeconds(double inSeconds) {
        // Adding 0.5 rounds to the nearest frame, so a product a hair under a whole number does
        // not lose one: 0.25 s is 15 frames and 0.35 s is 21.
        const int frames = static_cast<int>(inSeconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) scene.AdvanceFrame(1.0f / 60.0f);
    }

    // Leaves out times and volumes, so a test can compare the bare order of plays and stops.
    std::vector<std::string> Actions() const {
        std::vector<std::string> out;
        for (const auto& r : backend.Records())
            out.push_back((r.action == SilentAudioBackend::Record::Action::Play ? "play " : "stop ") + r.clip);
        return out;
    }

    // The order of these three matters: the service is built on the backend and attached to the
    // scene, so it is made last of them and destroyed before them.
    SilentAudioBackend backend;
    Scene scene;
    SoundService service;
    // These point at components of an object in the scene, so they are good only while that object
    // lives.
    AudioSource* menu = nullptr;
    AudioSource* run = nullptr;
    AudioSource* sfx = nullptr;
    std::shared_ptr<const AudioClip> coin = Tone("coin", 0.3);
    std::shared_ptr<const AudioClip> jump = Tone("jump", 0.3);
};

} // namespace

TEST_F(SoundFixture, NewMusicFadesInAndFadesTheOtherTrackOutThenStopsIt) {
    service.PlayMusic(*menu);
    RunSeconds(2.0);
    EXPECT_TRUE(menu->IsPlaying());
    EXPECT_FLOAT_EQ(backend.CurrentVolume("menu"), 1.0f);

    const double switchedAt = scene.Time().time;
    service.PlayMusic(*run, 1.0f, 1.0f, true);
    EXPECT_FALSE(menu->IsPlaying()) << "a track fading out counts as stopped at once";
    EXPECT_TRUE(run->IsPlaying());
    // Equal power all the way through: the two tracks together are as loud as one, never a dip.
    for (int quarter = 1; quarter <= 3; ++quarter) {
        RunSeconds(0.25);
        const float menuLevel = backend.CurrentVolume("menu"), runLevel = backend.CurrentVolume("run");
        // Power goes with the square of the level. Half way, each track is near 0.707 and 0.707² +
        // 0.707² = 1, while a straight-line fade would have 0.5² + 0.5² = 0.5 and fail here.
        EXPECT_NEAR(menuLevel * menuLevel + runLevel * runLevel, 1.0f, 0.04f) << quarter << " quarter(s) in";
        if (quarter == 2) {
            EXPECT_NEAR(menuLevel, runLevel, 0.05f) << "half way, half the power each";
        }
    }
    // Brings the time since the switch to 0.75 + 0.35 = 1.1 s, past the 1 s fade and the two
    // frames of slack allowed for the stop.
    RunSeconds(0.35);
    EXPECT_EQ(backend.PlayingCount("menu"), 0);
    EXPECT_FLOAT_EQ(backend.CurrentVolume("run"), 1.0f);

    EXPECT_EQ(Actions(), (std::vector<std::string>{"play menu", "play run", "stop menu"}));
    const auto& stop = backend.Records().back();
    // The old track must get its whole fade and then stop within two frames; the 1e-9 takes up
    // rounding in the summed frame times.
    EXPECT_GE(stop.time, switchedAt + 1.0 - 1e-9);
    EXPECT_LT(stop.time, switchedAt + 1.0 + 2.0 / 60.0);
    EXPECT_TRUE(backend.Records()[0].loop) << "music loops";
}

TEST_F(SoundFixture, AskingForThePlayingTrackRestartsItAndLeavesOneCopy) {
    service.PlayMusic(*menu);
    RunSeconds(1.5);
    service.PlayMusic(*menu);
    EXPECT_TRUE(menu->IsPlaying());
    RunSeconds(1.5);
    EXPECT_EQ(backend.PlayingCount("menu"), 1);
    // The restart is a second voice of the same clip: the new copy starts first and the old one is
    // stopped afterwards, so the two overlap for a while.
    EXPECT_EQ(Actions(), (std::vector<std::string>{"play menu", "play menu", "stop menu"}));
}

TEST_F(SoundFixture, EffectsOverlapAndAreRecordedInOrderWithTheirTimes) {
    sfx->PlayOneShot(*coin);
    RunSeconds(0.1);
    sfx->PlayOneShot(*coin);
    sfx->PlayOneShot(*jump);
    EXPECT_EQ(backend.PlayingCount("coin"), 2) << "the second coin does not cut the first";
    EXPECT_EQ(backend.Played(AudioGroup::Effects), (std::vector<std::string>{"coin", "coin", "jump"}));
    // 0.1 s is 6 frames, and the start times may be off by one frame.
    EXPECT_NEAR(backend.Records()[1].time - backend.Records()[0].time, 0.1, 1.0 / 60.0 + 1e-9);
    EXPECT_FALSE(backend.Records()[0].loop);
    // The second coin started at 0.1 s and lasts 0.3 s, so it is over by 0.4 s; this runs on to
    // 0.6 s.
    RunSeconds(0.5);
    EXPECT_EQ(backend.PlayingCount("coin"), 0) << "one-shots end after their length";
    EXPECT_EQ(service.PlayingVoiceCount(), 0);
}

TEST_F(SoundFixture, VolumesScaleWhatPlaysAndZeroSilencesEverything) {
    // A fade length of 0 puts the track at full level at once, so the volume below is 1.0 * 0.5
    // with no frame run.
    service.PlayMusic(*menu, 1.0f, 0.0f);
    service.SetMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(backend.CurrentVolume("menu"), 0.5f);
    sfx->SetVolume(0.8f);
    service.SetEffectsVolume(0.5f);
    sfx->PlayOneShot(*coin);
    // The source's volume times the effects volume: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(backend.Records().back().volume, 0.4f);

    service.SetMusicVolume(0.0f);
    service.SetEffectsVolume(0.0f);
    EXPECT_FLOAT_EQ(backend.CurrentVolume("menu"), 0.0f);
    EXPECT_FLOAT_EQ(backend.CurrentVolume("coin"), 0.0f) << "a sound already playing is silenced too";
    service.PlayMusic(*run, 1.0f, 1.0f);
    sfx->PlayOneShot(*jump);
    RunSeconds(1.5);
    // Everything still plays (the game relies on that), just at volume 0.
    EXPECT_TRUE(run->IsPlaying());
    EXPECT_FLOAT_EQ(backend.CurrentVolume("run"), 0.0f);
    EXPECT_FLOAT_EQ(backend.Records().back().volume, 0.0f);

    service.SetMusicVolume(1.0f);
    // The fade kept running while the music volume was 0. The 1.5 s above outlast its 1 s, so the
    // track is at full level as soon as the volume comes back.
    EXPECT_FLOAT_EQ(backend.CurrentVolume("run"), 1.0f);
}

TEST_F(SoundFixture, OutOfRangeVolumesAreClampedWithALogLine) {
    LogCapture log;
    service.SetMusicVolume(3.0f);
    service.SetEffectsVolume(-1.0f);
    EXPECT_FLOAT_EQ(service.MusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(service.EffectsVolume(), 0.0f);
    service.SetEffectsVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(service.EffectsVolume(), 0.0f);
    // The 3 and the -1 each give one of these lines; the NaN is reported by a line of its own.
    EXPECT_EQ(log.Count("outside 0..1"), 2);
    EXPECT_EQ(log.Count("not a number"), 1);
}

TEST_F(SoundFixture, ABurstOfOneEffectKeepsAtMostFourCopies) {
    for (int i = 0; i < 10; ++i) sfx->PlayOneShot(*coin);
    EXPECT_EQ(backend.PlayingCount("coin"), SoundService::kMaxCopiesPerClip);
    // The limit counts copies of one clip, so a full set of coins does not keep a jump from
    // sounding.
    sfx->PlayOneShot(*jump);
    EXPECT_EQ(backend.PlayingCount("jump"), 1);
}

TEST_F(SoundFixture, AClipWithARepeatGapKeepsItsRhythmWhenAskedEveryStep) {
    // 4410 samples last 0.1 s, less than the 0.3 s gap, so it is the gap and not the clip's length
    // that sets the rhythm.
    auto step = std::make_shared<AudioClip>("footstep", std::vector<float>(4410, 0.2f));
    step->SetMinRepeatSeconds(0.3f);
    // Asked for every physics step for one second: 0.00, 0.30, 0.60, 0.90.
    for (int i = 0; i < 50; ++i) {
        sfx->PlayOneShot(*step);
        scene.AdvanceFrame(0.02f);
    }
    // 0.3 s is 15 steps of 0.02 s, so steps 0, 15, 30 and 45 get through, and the next would be
    // step 60 of only 50.
    EXPECT_EQ(backend.Played(AudioGroup::Effects).size(), 4u);
}

TEST_F(SoundFixture, WhenEveryVoiceIsBusyTheOldestEffectMakesRoom) {
    std::vector<std::shared_ptr<const AudioClip>> clips;
    // Each clip has its own name, so the limit on copies does not come into play, and 5 s is long
    // enough that none ends by itself.
    for (int i = 0; i < SoundService::kMaxVoices; ++i) clips.push_back(Tone(("fx" + std::to_string(i)).c_str(), 5.0));
    service.PlayMusic(*menu, 1.0f, 0.0f);
    for (auto& clip : clips) sfx->PlayOneShot(*clip);
    EXPECT_EQ(service.PlayingVoiceCount(), SoundService::kMaxVoices);
    EXPECT_TRUE(menu->IsPlaying()) << "music is never taken for an effect";
    // The music holds one voice, so this many effects are one too many: the last one takes the
    // voice of fx0, the oldest effect.
    EXPECT_EQ(backend.PlayingCount("fx0"), 0);
    EXPECT_EQ(backend.PlayingCount("fx1"), 1);
    EXPECT_EQ(backend.PlayingCount(clips.back()->Name()), 1);
}

TEST_F(SoundFixture, AStaleHandleNeverStopsALaterSound) {
    const SoundHandle first = service.PlayOneShot(*coin);
    // The 0.3 s coin is over by now, so its voice may be used again by the jump; the old handle
    // must not match the new sound.
    RunSeconds(0.5);
    EXPECT_FALSE(service.IsPlaying(first));
    const SoundHandle second = service.PlayOneShot(*jump);
    service.Stop(first);
    EXPECT_TRUE(service.IsPlaying(second));
}

TEST_F(SoundFixture, EachPlayVariesWithinTheClipsSpreadsAndLeavesTheGamesRandomAlone) {
    // 2205 samples last 0.05 s, so each step is over before the next one 0.1 s later and the limit
    // on copies is not reached.
    auto step = std::make_shared<AudioClip>("step", std::vector<float>(2205, 0.25f));
    step->SetVariation(0.08f, 2.0f);
    Random::Seed(1234);
    // The lows start above and the highs below any value the spreads allow, so the first record
    // sets all four.
    float lowPitch = 2.0f, highPitch = 0.0f, lowVolume = 2.0f, highVolume = 0.0f;
    for (int i = 0; i < 40; ++i) {
        service.PlayOneShot(*step, 0.5f);
        RunSeconds(0.1);
    }
    for (const auto& record : backend.Records()) {
        if (record.clip != "step") continue;
        lowPitch = std::min(lowPitch, record.pitch), highPitch = std::max(highPitch, record.pitch);
        lowVolume = std::min(lowVolume, record.volume), highVolume = std::max(highVolume, record.volume);
    }
    // A spread of 0.08 allows pitches from 0.92 to 1.08. The 2 dB spread around 0.5 allows volumes
    // from 0.5 * 0.794 = 0.397 to 0.5 * 1.259 = 0.629.
    EXPECT_GE(lowPitch, 0.92f - 1e-4f);
    EXPECT_LE(highPitch, 1.08f + 1e-4f);
    EXPECT_GT(highPitch - lowPitch, 0.08f) << "the pitch really moves";
    EXPECT_GE(lowVolume, 0.5f * std::pow(10.0f, -2.0f / 20.0f) - 1e-4f);
    EXPECT_LE(highVolume, 0.5f * std::pow(10.0f, 2.0f / 20.0f) + 1e-4f);
    EXPECT_GT(highVolume - lowVolume, 0.1f);
    const int drawAfterSteps = Random::Range(0, 1 << 30);
    Random::Seed(1234);
    // Seeding again gives the first draw of the stream. The two are equal only if the 40 plays
    // above took nothing from Random.
    EXPECT_EQ(drawAfterSteps, Random::Range(0, 1 << 30))
        << "the level's random draws do not depend on how many steps were heard";

    // Music and loops are played as made.
    service.PlayMusic(*menu);
    EXPECT_FLOAT_EQ(backend.Records().back().pitch, 1.0f);
}
