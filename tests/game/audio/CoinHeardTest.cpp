// The coin's sound reaches the speaker: SDL's disk driver writes the real mix to a file.
#include "../player/PlayerSteps.h"

#include "audio/SoundService.h"
#include "game/level/CoinLedge.h"
#include "game/level/Ledge.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Plays the game in real time for inMilliseconds, so the disk driver keeps writing.
void RunRealTime(PlayHarness& ioGame, int inMilliseconds) {
    for (int elapsed = 0; elapsed < inMilliseconds; elapsed += 16) {
        ioGame.RunFrames(1);
        SDL_Delay(16);
    }
}

uintmax_t FileSize(const std::string& inPath) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(inPath, ec);
    return ec ? 0 : size;
}

// Whether any sample (the device's mix: mono floats) between byte inFrom and inTo of the raw file
// is not zero.
bool HasSound(const std::string& inPath, uintmax_t inFrom, uintmax_t inTo) {
    std::ifstream file(inPath, std::ios::binary);
    file.seekg(static_cast<std::streamoff>(inFrom & ~uintmax_t{3}));
    std::vector<float> samples(static_cast<size_t>((inTo - inFrom) / sizeof(float)));
    file.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
    samples.resize(static_cast<size_t>(file.gcount()) / sizeof(float));
    for (float sample : samples)
        if (sample != 0.0f) return true;
    return false;
}

} // namespace

TEST(CoinHeard, CollectingACoinLeavesSoundInTheDiskDriversOutput) {
    const std::string output =
        (std::filesystem::temp_directory_path() / ("ledgejet-mix-" + std::to_string(::getpid()) + ".raw")).string();
    std::filesystem::remove(output);
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    {
        PlayHarness::Options options;
        options.soundDevice = true;
        PlayHarness game(options);
        player::StartRun(game);
        // Only effects: the music would fill the file whatever happens.
        game.App().Services().Sound().SetMusicVolume(0.0f);
        ASSERT_FALSE(player::Level().CoinsLedges.empty());
        RunRealTime(game, 600);
        const uintmax_t quietFrom = FileSize(output);
        RunRealTime(game, 300);
        const uintmax_t coinAt = FileSize(output);
        ASSERT_GT(coinAt, quietFrom) << "the disk driver writes the mix as it plays";

        const CoinLedge& coins = *player::Level().CoinsLedges[0]->GetComponent<CoinLedge>();
        player::Body().Teleport(coins.MyCoins[1]->GetTransform().Position(),
                                player::Handler().GetTransform().Rotation(), lj::RigidBody::TeleportVelocity::Clear);
        for (int frame = 0; frame < 30 && GameManager::Instance()->CurrentCoins == 0; ++frame) game.RunFrames(1);
        ASSERT_GE(GameManager::Instance()->CurrentCoins, 1);
        RunRealTime(game, 600);
        const uintmax_t after = FileSize(output);

        EXPECT_FALSE(HasSound(output, quietFrom, coinAt)) << "standing still with the music off is silent";
        EXPECT_TRUE(HasSound(output, coinAt, after)) << "the coin was heard";
    }
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
    std::filesystem::remove(output);
}
