// Coins collected by touch, and the box-pickup explosion by displayed level.
#include "PlayerSteps.h"
#include "Steering.h"

#include "animation/ParticleScaler.h"
#include "game/level/BoxLedge.h"
#include "game/level/CoinLedge.h"
#include "game/level/Ledge.h"
#include "game/player/CollisionCheck.h"
#include "game/screens/HUDHandler.h"
#include "game/screens/UIManager.h"
#include "physics/PhysicsWorld.h"
#include "physics/SphereCollider.h"
#include "ui/Text.h"

// Drives the real character through one coin and then follows that single touch into the run's
// count, the store, the sound and the HUD text.
TEST(Pickups, ACoinTouchedCountsForTheRunAndMarksTheCoinConsumed) {
    PlayHarness game;
    player::StartRun(game);
    ASSERT_EQ(player::Level().CoinsLedges.size(), 1u);
    const Ledge& ledge = *player::Level().CoinsLedges[0];
    const CoinLedge& coins = *ledge.GetComponent<CoinLedge>();
    GameManager& manager = *GameManager::Instance();
    ASSERT_EQ(manager.CurrentCoins, 0);

    // Set down on the coin ledge a step in front of its first coin, out of its reach, then run
    // through it.
    const lj::Vec3 first = coins.MyCoins[0]->GetTransform().Position();
    // The height comes from the ledge's anchor for the player, while x and z come from the coin,
    // one unit short of it along z.
    const lj::Vec3 start(first.x, ledge.PlayerPosition->Position().y, first.z - 1.0f);
    // Clearing the velocity keeps any earlier motion from carrying the character into the coin
    // during the 0.3 s wait.
    player::Body().Teleport(start, player::Handler().GetTransform().Rotation(), lj::RigidBody::TeleportVelocity::Clear);
    game.RunSeconds(0.3);
    ASSERT_EQ(manager.CurrentCoins, 0) << "a step away touches nothing";
    ASSERT_TRUE(player::Motor().m_IsGrounded);

    Steering hand(game);
    // Stops as soon as the coin is switched off, so the character does not run on and collect
    // more; 120 frames are the limit if it never gets there.
    for (int frame = 0; frame < 120 && coins.MyCoins[0]->IsActiveSelf(); ++frame) {
        hand.Walk({0.0f, 1.0f});
        game.RunFrames(1);
    }
    hand.Release();
    EXPECT_FALSE(coins.MyCoins[0]->IsActiveSelf());
    // A coin further on is still there, so the touch removed a single coin and not the whole row.
    EXPECT_TRUE(coins.MyCoins[2]->IsActiveSelf());
    EXPECT_EQ(manager.CurrentCoins, 1);
    EXPECT_EQ(game.Stored("COIN_CONSUMED", 0), 1);
    EXPECT_EQ(player::EffectPlays(game, 7), 1);
    EXPECT_EQ(UIManager::Instance()->HUD->GetComponent<HUDHandler>()->T_Coin->GetText(), "1");
    EXPECT_EQ(game.Stored("TOTAL_COIN", 0), 0) << "run coins reach the total only through the offers";
}

TEST(Pickups, TheBoxExplosionSoundsByDisplayedLevelAndPushesEachBodyOnceFromLevelTen) {
    struct Case {
        int32_t displayedLevel; // 0: never stored
        int slot;
        bool pushes;
    };
    // 9 and 10 lie on either side of the threshold, and 0 leaves the key unwritten to cover a
    // store that has never held a level.
    const Case cases[] = {{0, 1, false}, {9, 1, false}, {10, 2, true}, {37, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("displayed level " + std::to_string(c.displayedLevel));
        // Each case gets a game of its own, since the sound records count from the start and a
        // stored level would otherwise carry over.
        PlayHarness game;
        game.RunToMainMenu();
        if (c.displayedLevel > 0) game.Store("DISPLAY_LEVEL", c.displayedLevel);
        lj::Scene& scene = game.Scene();

        // Far from the level: a body with one collider and a body with two, the same distance
        // from the blast on either side, both weightless so only the push moves them.
        const lj::Vec3 blast(300.0f, 40.0f, 300.0f);
        auto makeBody = [&](const char* inName, const lj::Vec3& inAt, bool inTwoColliders) -> lj::RigidBody& {
            lj::SceneObject& object = scene.CreateObject(inName);
            object.GetTransform().SetLocalPosition(inAt);
            auto& body = object.AddComponent<lj::RigidBody>();
            body.SetUseGravity(false);
            object.AddComponent<lj::SphereCollider>().SetRadius(0.5f);
            if (inTwoColliders) {
                lj::SceneObject& child = scene.CreateObject("Second", &object);
                // The second collider sits one unit further out from the blast, at x 305 for the
                // body at 304, so the first stays the nearer one, at the same distance as the
                // single body's.
                child.GetTransform().SetLocalPosition({inAt.x > blast.x ? 1.0f : -1.0f, 0.0f, 0.0f});
                child.AddComponent<lj::SphereCollider>().SetRadius(0.5f);
            }
            return body;
        };
        lj::RigidBody& single = makeBody("Single", blast + lj::Vec3(-4.0f, 0.0f, 0.0f), false);
        lj::RigidBody& paired = makeBody("Paired", blast + lj::Vec3(4.0f, 0.0f, 0.0f), true);
        game.RunFrames(2);

        const lj::SceneObject& effect = *player::Handler().GetComponent<CollisionCheck>()->effect;
        // The tests below rely on an unscaled effect, so its multiplier is pinned before the copy
        // is made.
        ASSERT_EQ(effect.GetComponent<lj::ParticleScaler>()->multiplier, 1.0f);
        scene.Instantiate(effect, blast, lj::IdentityRotation());
        game.RunFrames(1);
        EXPECT_EQ(player::EffectPlays(game, c.slot), 1);
        // The two sounds are in slots 1 and 2, so 3 minus the expected slot names the other one,
        // which must stay silent.
        EXPECT_EQ(player::EffectPlays(game, 3 - c.slot), 0);
        EXPECT_EQ(glm::length(single.Velocity()), 0.0f) << "the push waits for the next frame";
        game.RunFrames(3);

        if (!c.pushes) {
            EXPECT_EQ(glm::length(single.Velocity()), 0.0f);
            EXPECT_EQ(glm::length(paired.Velocity()), 0.0f);
            continue;
        }
        const float pushed = glm::length(single.Velocity());
        EXPECT_GT(pushed, 0.1f);
        // A push given once per collider would leave this body at about twice the single one's
        // speed. The 15% leaves room for the different shape.
        EXPECT_NEAR(glm::length(paired.Velocity()), pushed, pushed * 0.15f) << "two colliders, one push";
        EXPECT_GT(single.Velocity().y, 0.0f) << "the upward modifier lifts";
        game.RunFrames(30);
        // Without gravity nothing else changes the speed, so a push repeated during these 30
        // frames would show as a gain.
        EXPECT_NEAR(glm::length(single.Velocity()), pushed, 1e-3f) << "pushed once, not every frame";
    }
}

TEST(Pickups, ABoxIsWithinReachBesideItAndOverItAtAHopsHeightButNotFarther) {
    PlayHarness game;
    player::StartRun(game);
    game.RunFrames(1);
    lj::SceneObject& box = *player::Level().BoxLedges[0]->GetComponent<BoxLedge>()->MyBox;
    const lj::Transform& ledge = player::Level().BoxLedges[0]->GetTransform();
    const float top = ledge.Position().y + 0.5f * ledge.LossyScale().y;
    const lj::Vec3 centre = box.GetTransform().Position();
    struct Case {
        float aside; // from the crate's centre across, units
        float up;    // the feet above the ledge's top
        bool reached;
    };
    for (const Case c : {Case{1.1f, 0.0f, true}, Case{0.0f, 2.1f, true}, Case{0.8f, 1.5f, true},
                         Case{1.6f, 0.0f, false}, Case{0.0f, 3.0f, false}}) {
        SCOPED_TRACE(testing::Message() << c.aside << " aside, " << c.up << " up");
        // The character's capsule, radius 0.3 and 1.5 tall, sampled at its two ends.
        const lj::Vec3 feet(centre.x + c.aside, top + c.up, centre.z);
        bool touches = false;
        for (const float along : {0.3f, 1.2f}) {
            std::vector<lj::Collider*> found;
            game.App().Services().Physics().OverlapSphere(feet + lj::Vec3(0.0f, along, 0.0f), 0.3f, found);
            for (const lj::Collider* collider : found) touches = touches || &collider->Owner() == &box;
        }
        EXPECT_EQ(touches, c.reached);
    }
}
