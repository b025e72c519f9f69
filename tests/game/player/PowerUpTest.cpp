// The two power-ups of the touch controls: auto-jump to a box ledge, teleport to a coin ledge.
#include "PlayerSteps.h"

#include "game/level/Ledge.h"
#include "game/screens/UIManager.h"
#include "ui/Button.h"

namespace {

// The nearest horizontal distance from the character's feet to one of the ledges' anchors.
float FromNearestAnchor(const std::vector<Ledge*>& inLedges, float& outHeightOff) {
    float best = 1e9f;
    for (const Ledge* ledge : inLedges) {
        const lj::Vec3 anchor = ledge->PlayerPosition->Position();
        const float d = player::Flat(player::Feet(), anchor);
        if (d < best) {
            best = d;
            outHeightOff = player::Feet().y - anchor.y;
        }
    }
    return best;
}

} // namespace

TEST(PowerUps, AutoJumpAndTeleportSpendOneEachAndSetTheCharacterDownOnABoxOrCoinLedge) {
    PlayHarness game;
    game.RunToMainMenu();
    game.Store("LEVEL", 3); // three boxes: flying to one does not end the level
    game.Store("AUTO_JUMP", 1);
    game.Store("TELEPORT", 2);
    player::StartRun(game);
    game.RunSeconds(0.5);
    UIManager& ui = *UIManager::Instance();
    const auto gained = player::Count(GameManager::Instance()->OnPowerUpGained);
    float heightOff = 0.0f;

    ASSERT_TRUE(game.Tap("TeleportButton"));
    EXPECT_EQ(game.Stored("TELEPORT", -1), 1);
    EXPECT_EQ(*gained, 1);
    EXPECT_TRUE(ui.TeleportButton->IsInteractable()) << "one teleport is left";
    EXPECT_FALSE(player::Handler().PlayerModel->IsActiveSelf()) << "the character vanishes for half a second";
    game.RunSeconds(0.55);
    EXPECT_TRUE(player::Handler().PlayerModel->IsActiveSelf());
    EXPECT_LT(FromNearestAnchor(player::Level().CoinsLedges, heightOff), 0.01f);
    game.RunSeconds(1.0);
    EXPECT_LT(FromNearestAnchor(player::Level().CoinsLedges, heightOff), 0.3f) << "it stays on the coin ledge";
    EXPECT_NEAR(heightOff, 0.0f, 0.1f);
    EXPECT_TRUE(player::Motor().m_IsGrounded);

    ASSERT_TRUE(game.Tap("AutoJumpButton"));
    EXPECT_EQ(game.Stored("AUTO_JUMP", -1), 0);
    EXPECT_EQ(*gained, 2);
    EXPECT_FALSE(ui.AutoJumpButton->IsInteractable()) << "the last auto-jump is spent";
    EXPECT_FALSE(ui.JumpButton->IsActiveSelf());
    game.RunSeconds(1.05);
    EXPECT_LT(FromNearestAnchor(player::Level().BoxLedges, heightOff), 0.05f);
    game.RunSeconds(1.0);
    EXPECT_LT(FromNearestAnchor(player::Level().BoxLedges, heightOff), 0.3f) << "it lands on the box ledge";
    EXPECT_NEAR(heightOff, 0.0f, 0.1f);
    EXPECT_TRUE(player::Motor().m_IsGrounded);
    EXPECT_TRUE(ui.JumpButton->IsActiveSelf());
    EXPECT_FALSE(game.Tap("AutoJumpButton")) << "not pressable with none left";
    EXPECT_EQ(game.Stored("AUTO_JUMP", -1), 0);
}

TEST(PowerUps, WithNoLedgeToAimAtTheUseIsRefusedAndNothingIsSpent) {
    struct Case {
        const char* button;
        const char* key;
        const char* logged;
    };
    const Case cases[] = {{"TeleportButton", "TELEPORT", "teleport refused"},
                          {"AutoJumpButton", "AUTO_JUMP", "auto-jump refused"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        PlayHarness game;
        game.RunToMainMenu();
        // A coin consumed in a run that never ended: the next level has no coin ledge.
        game.Store("COIN_CONSUMED", 1);
        game.Store(c.key, 2);
        player::StartRun(game);
        game.RunSeconds(0.5);
        ASSERT_TRUE(player::Level().CoinsLedges.empty());
        // A level whose every box attempt was lost has no box ledge either.
        player::Level().BoxLedges.clear();
        const lj::Vec3 before = player::Feet();
        const auto gained = player::Count(GameManager::Instance()->OnPowerUpGained);

        game.Tap(c.button);
        game.RunSeconds(1.2);
        EXPECT_EQ(game.Stored(c.key, -1), 2);
        EXPECT_EQ(*gained, 0);
        EXPECT_TRUE(game.Log().Contains(c.logged));
        EXPECT_LT(player::Flat(player::Feet(), before), 0.05f);
        EXPECT_TRUE(player::Handler().PlayerModel->IsActiveSelf());
    }
}
