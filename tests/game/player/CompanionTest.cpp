// The companions: which one is shown, and how one follows its target.
#include "PlayerSteps.h"

#include "game/results/CompanionFollow.h"
#include "game/results/PlayerCompanionHandler.h"
#include "storage/SqliteStore.h"

namespace {

// Walks the handler's list in its authored order and keeps the IndexNo of each entry whose object
// is itself active. Comparing the whole list catches a previous companion left on: it would show
// up as an extra element.
std::vector<int32_t> ShownCompanions() {
    std::vector<int32_t> shown;
    for (const Companion& entry : player::Handler().companionHandler->Companions)
        if (entry.companion->IsActiveSelf()) shown.push_back(entry.IndexNo);
    return shown;
}

// A target and a companion following it, in a scene of their own (no game around them).
struct FollowFixture {
    // The references below are built from the scene in declaration order, so it has to stay the
    // first member.
    lj::Scene scene;
    lj::SceneObject& target = scene.CreateObject("Target");
    lj::SceneObject& drone = scene.CreateObject("Drone");
    CompanionFollow& follow = drone.AddComponent<CompanionFollow>();

    // The target stands off the origin and is turned by a quarter, so a follower that ignored its
    // position or its rotation would head for a wrong point.
    FollowFixture() {
        target.GetTransform().SetLocalPosition({10.0f, 0.0f, 5.0f});
        target.GetTransform().SetLocalRotation(lj::Euler(0.0f, 90.0f, 0.0f));
        follow.target = &target.GetTransform();
    }
    void Step() { scene.AdvanceFrame(lj::FrameTime::kFixedStep); }
};

} // namespace

TEST(Companions, NoneIsShownAtLaunchAndASelectionShowsOnlyThatOne) {
    PlayHarness game;
    game.RunToMainMenu();
    EXPECT_TRUE(ShownCompanions().empty()) << "COMPANION defaults to -1";
    GameManager& manager = *GameManager::Instance();
    manager.OnCompanionSelection.Invoke(2);
    EXPECT_EQ(ShownCompanions(), std::vector<int32_t>{2});
    manager.OnCompanionSelection.Invoke(1);
    EXPECT_EQ(ShownCompanions(), std::vector<int32_t>{1});
    // No companion is expected under index 40, so the one shown before must be hidden and nothing
    // takes its place.
    manager.OnCompanionSelection.Invoke(40);
    EXPECT_TRUE(ShownCompanions().empty());
}

TEST(Companions, AStoredCompanionIsShownWhenTheMenuFirstComesUp) {
    PlayHarness game(
        {.prepareStore = [](const std::string& inPath) { lj::SqliteStore::Open(inPath)->SetInt("COMPANION", 3); }});
    game.RunToMainMenu();
    game.RunFrames(1); // the menu announces the stored companion when it first runs
    EXPECT_EQ(ShownCompanions(), std::vector<int32_t>{3});
}

TEST(Companions, TheFirstOfTwoEntriesWithOneIndexIsTheOneRegisteredAndShown) {
    lj::Scene scene;
    PlayerCompanionHandler* authored = nullptr;
    lj::SceneObject* first = nullptr;
    lj::SceneObject* second = nullptr;
    {
        lj::Scene::AuthoringScope authoring(scene);
        scene.CreateObject("GameManager").AddComponent<GameManager>();
        first = &scene.CreateObject("First");
        second = &scene.CreateObject("Second");
        authored = &scene.CreateObject("Player").AddComponent<PlayerCompanionHandler>();
        // The entries share index 5 but differ in price and object, so 100 with the first object
        // active proves which one won. The list is filled before the scope closes and the first
        // frame runs, because the dictionary is checked right after that frame.
        authored->Companions = {{5, 100, first}, {5, 900, second}};
    }
    scene.AdvanceFrame(0.02f);
    PlayerCompanionHandler& handler = *authored;

    EXPECT_EQ(handler.Dict_Comapnions.size(), 1u);
    EXPECT_EQ(handler.Dict_Comapnions.at(5).CoinsRequired, 100);
    GameManager::Instance()->OnCompanionSelection.Invoke(5);
    EXPECT_TRUE(first->IsActiveSelf());
    EXPECT_FALSE(second->IsActiveSelf());
}

TEST(Companions, AFollowerClosesTheSameShareOfTheGapEveryStepWithoutOvershooting) {
    FollowFixture f;
    f.drone.GetTransform().SetLocalPosition({-20.0f, 8.0f, 30.0f});
    // Target faces +x: behind it is -x, its right is -z.
    const lj::Vec3 wanted = f.target.GetTransform().TransformPoint({0.75f, 3.0f, -3.0f});
    // With the target at (10, 0, 5) facing +x, the wanted point is (10 - 3, 3, 5 - 0.75) = (7, 3,
    // 4.25), which makes the first gap about 37.6.
    float gap = glm::length(wanted - f.drone.GetTransform().Position());
    for (int step = 0; step < 40; ++step) {
        f.Step();
        const float now = glm::length(wanted - f.drone.GetTransform().Position());
        // The default damping of 5 over a step of 0.02 s closes a tenth of the gap, so 37.6
        // becomes about 33.9. Measuring against the previous gap keeps rounding errors from adding
        // up over the 40 steps.
        EXPECT_NEAR(now, gap * (1.0f - 5.0f * 0.02f), 1e-3f) << "step " << step;
        gap = now;
    }
    EXPECT_EQ(f.follow.wantedPosition, wanted);

    // A damping so high the share is capped at all of it: it lands on the point, never past it.
    f.follow.damping = 500.0f;
    // 500 * 0.02 is 10; uncapped, the drone would move ten times the gap and end nine gaps beyond
    // the point.
    f.Step();
    EXPECT_LT(glm::length(wanted - f.drone.GetTransform().Position()), 1e-4f);
}

TEST(Companions, AheadOfTheTargetAndSnappingItFacesTheTargetExactlyAfterEveryStep) {
    FollowFixture f;
    f.follow.followBehind = false;
    f.follow.smoothRotation = false;
    // A share of only 2% per step keeps the drone on the move, so its direction to the target
    // changes each time and the facing must match the position after the move.
    f.follow.damping = 1.0f;
    for (int step = 0; step < 5; ++step) {
        f.Step();
        const lj::Vec3 toTarget =
            glm::normalize(f.target.GetTransform().Position() - f.drone.GetTransform().Position());
        EXPECT_NEAR(glm::dot(f.drone.GetTransform().Forward(), toTarget), 1.0f, 1e-5f);
    }
    // In front, the side offset is 2 instead of 0.75 and the depth is positive, which gives (13,
    // 3, 3) in the world.
    EXPECT_EQ(f.follow.wantedPosition, f.target.GetTransform().TransformPoint({2.0f, 3.0f, 3.0f}));
}
