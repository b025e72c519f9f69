// A run as a player hears it, recorded from the device: SDL's disk driver writes the real mix
// (mono floats) while the game plays in real time. The figures are printed for the record.
#include "../player/PlayerSteps.h"

#include "audio/Loudness.h"
#include "audio/SoundService.h"
#include "game/level/BoxLedge.h"
#include "game/level/CoinLedge.h"
#include "game/level/Ledge.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>

namespace {

void RunRealTime(PlayHarness& ioGame, int inMilliseconds) {
    for (int elapsed = 0; elapsed < inMilliseconds; elapsed += 16) {
        ioGame.RunFrames(1);
        SDL_Delay(16);
    }
}

void StepOnto(const lj::SceneObject& inTarget) {
    player::Body().Teleport(inTarget.GetTransform().Position(), player::Handler().GetTransform().Rotation(),
                            lj::RigidBody::TeleportVelocity::Clear);
}

std::vector<float> ReadFloats(const std::string& inPath) {
    std::ifstream in(inPath, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

} // namespace

TEST(MixHeard, ARunWithCoinsThrustAnExplosionAndAFallIsLoudEnoughAndNeverClips) {
    const std::string output =
        (std::filesystem::temp_directory_path() / ("ledgejet-run-" + std::to_string(::getpid()) + ".raw")).string();
    std::filesystem::remove(output);
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    {
        PlayHarness::Options options;
        options.soundDevice = true;
        PlayHarness game(options);
        // A later level: several boxes, and the large explosion.
        game.Store("LEVEL", 15);
        game.Store("DISPLAY_LEVEL", 15);
        game.RunToMainMenu();
        RunRealTime(game, 1500); // the menu music
        ASSERT_TRUE(game.Tap("PlayButton"));
        RunRealTime(game, 300);
        ASSERT_TRUE(game.Tap("ObjectiveCloseButton"));
        RunRealTime(game, 1200); // the run music comes in

        // Two coins in quick succession, then a box: its explosion.
        ASSERT_FALSE(player::Level().CoinsLedges.empty());
        const CoinLedge& coins = *player::Level().CoinsLedges[0]->GetComponent<CoinLedge>();
        StepOnto(*coins.MyCoins[0]);
        RunRealTime(game, 100);
        StepOnto(*coins.MyCoins[1]);
        RunRealTime(game, 1200);
        EXPECT_GE(GameManager::Instance()->CurrentCoins, 2);
        ASSERT_GE(player::Level().BoxLedges.size(), 2u) << "one box to collect, one left so the run goes on";
        StepOnto(*player::Level().BoxLedges[0]->GetComponent<BoxLedge>()->MyBox);
        RunRealTime(game, 1800);

        // A jump with thrust, then off the edge into the dead zone: the fall.
        game.Fingers().Tap("Jump");
        RunRealTime(game, 100);
        game.Fingers().Press("Fire1");
        RunRealTime(game, 500);
        game.Fingers().Release("Fire1");
        player::Body().Teleport({0.0f, -8.0f, 0.0f}, player::Handler().GetTransform().Rotation(),
                                lj::RigidBody::TeleportVelocity::Clear);
        RunRealTime(game, 2500);
        EXPECT_FALSE(GameManager::Instance()->IsGameRunning) << "the fall ended the run";
    }
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");

    const std::vector<float> mix = ReadFloats(output);
    std::filesystem::remove(output);
    const int rate = lj::AudioClip::kDefaultSampleRate;
    ASSERT_GT(mix.size(), static_cast<size_t>(8 * rate)) << "the device wrote the whole run";
    const double integrated = lj::IntegratedLoudness(mix, rate);
    const double truePeak = lj::TruePeakDb(mix);
    std::printf("recorded run: %.1f s, integrated %.1f LUFS, max momentary %.1f LUFS, true peak %.2f dBTP, "
                "sample peak %.2f dBFS\n",
                mix.size() / double(rate), integrated, lj::MaxMomentaryLoudness(mix, rate), truePeak,
                lj::SamplePeakDb(mix));
    EXPECT_LE(truePeak, -1.0);
    EXPECT_NEAR(integrated, -16.0, 2.5) << "near the usual loudness for phones";
}
