/*
 * Plays sources through a SoundService on a SilentAudioBackend and reads playing counts, volumes
 * and log lines where a listener would use their ears. Each test attaches the service to its scene
 * before playing, apart from the part about a missing service, and RunSeconds moves the scene on
 * so that sounds can end or fade.
 */
#include "audio/AudioSource.h"
#include "audio/AudioClip.h"
#include "audio/SilentAudioBackend.h"
#include "audio/SoundService.h"

#include "core/Log.h"
#include "core/Scene.h"

#include <gtest/gtest.h>

using namespace lj;

namespace {

// Half a second of a constant level. The name is what the tests use to ask the backend about it.
std::shared_ptr<const AudioClip> Hiss() {
    return std::make_shared<const AudioClip>("hiss", std::vector<float>(AudioClip::kDefaultSampleRate / 2, 0.1f));
}

// Adding 0.5 before the cast rounds to the nearest frame, so a product a hair under a whole number
// does not lose one: 0.3 s is 18 frames.
void RunSeconds(Scene& ioScene, double inSeconds) {
    const int frames = static_cast<int>(inSeconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) ioScene.AdvanceFrame(1.0f / 60.0f);
}

} // namespace

TEST(AudioSource, ALoopingSourcePlaysUntilStoppedAndEndsWithoutAClick) {
    SilentAudioBackend backend;
    Scene scene;
    SoundService service(backend);
    service.AttachTo(scene);
    auto& jetpack = scene.CreateObject("Jetpack").AddComponent<AudioSource>();
    jetpack.SetClip(Hiss());
    jetpack.SetLoop(true);
    jetpack.SetVolume(0.6f);

    jetpack.Play();
    RunSeconds(scene, 2.0); // four times the clip's length
    EXPECT_TRUE(jetpack.IsPlaying());
    EXPECT_FLOAT_EQ(backend.CurrentVolume("hiss"), 0.6f);

    jetpack.Stop();
    EXPECT_FALSE(jetpack.IsPlaying());
    // The source and the backend differ here: the source reports stopped at once, while its sound
    // is still counted until the fade is over.
    EXPECT_EQ(backend.PlayingCount("hiss"), 1) << "fades out over a few milliseconds";
    RunSeconds(scene, 0.1);
    EXPECT_EQ(backend.PlayingCount("hiss"), 0);
}

TEST(AudioSource, APlainSourcePlaysOnceAndPlayAgainRestartsIt) {
    SilentAudioBackend backend;
    Scene scene;
    SoundService service(backend);
    service.AttachTo(scene);
    auto& source = scene.CreateObject("Speaker").AddComponent<AudioSource>();
    source.SetClip(Hiss());

    source.Play();
    RunSeconds(scene, 0.3);
    // Comes 0.3 s into a 0.5 s clip, so the first sound has not ended by itself. The count of one
    // shows that the two do not overlap.
    source.Play();
    EXPECT_EQ(backend.PlayingCount("hiss"), 1);
    // Longer than the whole clip, counted from the restart.
    RunSeconds(scene, 0.6);
    EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioSource, HidingTheObjectStopsItsSoundAndACopyStartsSilent) {
    SilentAudioBackend backend;
    Scene scene;
    SoundService service(backend);
    service.AttachTo(scene);
    auto& object = scene.CreateObject("Player");
    auto& source = object.AddComponent<AudioSource>();
    source.SetClip(Hiss());
    source.SetLoop(true);
    source.Play();

    // Copied while the original is playing: the loop flag and the clip carry over, the playing
    // state does not.
    SceneObject& copy = scene.Instantiate(object);
    auto* copied = copy.GetComponent<AudioSource>();
    ASSERT_NE(copied, nullptr);
    EXPECT_FALSE(copied->IsPlaying());
    EXPECT_TRUE(copied->Loop());
    EXPECT_EQ(copied->Clip(), source.Clip());

    object.SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    // Leaves time for the fade. The copy uses the same clip name, so a count of zero covers both.
    RunSeconds(scene, 0.1);
    EXPECT_EQ(backend.PlayingCount("hiss"), 0);
}

TEST(AudioSource, WithoutAServiceOrAClipItStaysSilentAndSaysWhy) {
    LogCapture log;
    {
        Scene scene;
        auto& source = scene.CreateObject("Lonely").AddComponent<AudioSource>();
        source.SetClip(Hiss());
        source.Play();
        source.Play();
        EXPECT_FALSE(source.IsPlaying());
        EXPECT_EQ(log.Count("no sound service"), 1) << "said once, not on every request";
    }
    SilentAudioBackend backend;
    Scene scene;
    SoundService service(backend);
    service.AttachTo(scene);
    auto& empty = scene.CreateObject("Empty").AddComponent<AudioSource>();
    empty.Play();
    service.PlayMusic(empty);
    EXPECT_FALSE(empty.IsPlaying());
    // One line from Play and one from PlayMusic: a missing clip is reported on each request,
    // unlike the missing service above.
    EXPECT_EQ(log.Count("has no clip"), 2);
    EXPECT_TRUE(backend.Records().empty());
}
