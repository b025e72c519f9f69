// On the first missions with the tutorial on, a beacon stands on the next ledge of the way to the
// nearest box and a mark shows where on the ledge underfoot that hop leaves.
#include "PlayerSteps.h"

#include "game/feedback/BoxPointer.h"
#include "game/feedback/WayGuide.h"
#include "game/level/BoxLedge.h"
#include "game/level/Ledge.h"
#include "game/player/JumpAim.h"
#include "game/player/ThrustAim.h"
#include "game/screens/UIManager.h"
#include "game/settings/TouchLayout.h"
#include "game/tutorial/TutorialHints.h"
#include "render/Camera.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/UiPlacement.h"
#include "ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

WayGuide& Guide() { return *player::Handler().GetComponent<WayGuide>(); }

void Settle(PlayHarness& ioGame) {
    for (int frame = 0; frame < 180 && !player::Motor().m_IsGrounded; ++frame) ioGame.RunFrames(1);
    ioGame.RunFrames(20);
}

// Puts the character down at inAt as a hop made just right would, and waits for the landing.
void LandAt(PlayHarness& ioGame, const lj::Vec3& inAt) {
    player::Body().Teleport(inAt + lj::Vec3(0.0f, 0.2f, 0.0f), player::Handler().GetTransform().Rotation(),
                            lj::RigidBody::TeleportVelocity::Clear);
    ioGame.RunFrames(2);
    Settle(ioGame);
}

// Whether inPoint lies on the top of the ledge inLedge.
bool OnTop(const lj::SceneObject& inLedge, const lj::Vec3& inPoint) {
    const lj::Vec3 centre = inLedge.GetTransform().Position();
    const lj::Vec3 half = inLedge.GetTransform().LossyScale() * 0.5f;
    return std::abs(inPoint.x - centre.x) <= half.x && std::abs(inPoint.z - centre.z) <= half.z &&
           std::abs(inPoint.y - (centre.y + half.y)) < 0.1f;
}

// The box ledge whose box is still there and whose top the feet stand on, or nullptr.
const BoxLedge* BoxLedgeUnder(const lj::Vec3& inFeet) {
    for (const Ledge* ledge : player::Level().BoxLedges) {
        const BoxLedge* box = ledge->GetComponent<BoxLedge>();
        if (box->MyBox->IsActiveInScene() && OnTop(ledge->Owner(), inFeet)) return box;
    }
    return nullptr;
}

// A first mission whose first hop is more than a step across, begun; nullptr when none is found.
std::unique_ptr<PlayHarness> FirstMissionWithALongFirstHop() {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        auto run = std::make_unique<PlayHarness>(PlayHarness::Options{.seed = seed, .prepareStore = {}});
        player::StartRun(*run);
        Settle(*run);
        if (Guide().Shown() && player::Flat(Guide().BeaconPoint(), Guide().TakeOffPoint()) >= 1.8f) return run;
    }
    return nullptr;
}

// Whether inWorld shows inside inElement's rectangle on the screen.
bool ShowsUnder(PlayHarness& ioGame, const lj::SceneObject& inElement, const lj::Vec3& inWorld) {
    const lj::Camera& camera = *lj::Camera::Main(ioGame.Scene());
    const lj::Vec2 screen = ioGame.Scene().Service<lj::UiSystem>()->ScreenSize();
    const lj::Vec3 seen = camera.WorldToViewportPoint(inWorld, screen.x / screen.y);
    const lj::Rect rect = lj::UiPlacement::Of(inElement, screen).ScreenRect();
    return seen.z > 0.0f && rect.Contains(lj::Vec2(seen.x * screen.x, seen.y * screen.y));
}

// Whether a mark of the way shown now lies under inElement on the screen.
bool MarksUnder(PlayHarness& ioGame, const lj::SceneObject& inElement) {
    bool any =
        ShowsUnder(ioGame, inElement, Guide().TakeOffPoint()) || ShowsUnder(ioGame, inElement, Guide().BeaconPoint());
    for (size_t i = 0; i < Guide().ArcDots.size(); ++i) any = any || ShowsUnder(ioGame, inElement, Guide().ArcPoint(i));
    return any;
}

} // namespace

TEST(WayGuide, FollowingTheBeaconsHopByHopCollectsEveryBoxOfTheFirstMissions) {
    struct Case {
        uint32_t seed;
        int32_t level;
    };
    for (const Case c : {Case{1, 1}, Case{2, 1}, Case{3, 1}, Case{4, 1}, Case{5, 2}, Case{6, 2}, Case{7, 3}}) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed << ", level " << c.level);
        PlayHarness game({.seed = c.seed, .prepareStore = {}});
        game.Store("LEVEL", c.level);
        player::StartRun(game);
        Settle(game);
        GameManager& manager = *GameManager::Instance();
        const int32_t boxes = manager.TotalBoxesCount;
        const auto passed = player::Count(manager.OnLevelCompletion);
        ASSERT_EQ(boxes, c.level);
        int hops = 0;
        while (manager.IsGameRunning && hops < 4 * boxes + 8) {
            if (const BoxLedge* box = BoxLedgeUnder(player::Feet())) {
                // On the box's ledge the beacon gives way to the box's own marker; walk to it.
                EXPECT_FALSE(Guide().Shown());
                LandAt(game, box->MyBox->GetTransform().Position());
                continue;
            }
            ASSERT_TRUE(Guide().Shown()) << "after " << hops << " hops";
            ASSERT_TRUE(Guide().ShowsTakeOff());
            const lj::SceneObject* next = Guide().NextLedge();
            ASSERT_NE(next, nullptr);
            EXPECT_TRUE(OnTop(*next, Guide().BeaconPoint())) << "the beacon stands on the ledge it names";
            EXPECT_LT(std::abs(Guide().TakeOffPoint().y - player::Feet().y), 0.15f)
                << "the take-off mark lies on the ledge underfoot";
            const std::vector<lj::SceneObject*>& arc = Guide().ArcDots;
            ASSERT_FALSE(arc.empty());
            EXPECT_TRUE(std::all_of(arc.begin(), arc.end(),
                                    [](const lj::SceneObject* inDot) { return inDot->IsActiveSelf(); }));
            EXPECT_GT(arc.back()->GetTransform().Position().y, Guide().BeaconPoint().y)
                << "the arc comes down onto the beacon's ledge from above its lip";
            const BoxLedge* aimed = next->GetComponent<BoxLedge>();
            const bool boxThere = aimed != nullptr && aimed->MyBox->IsActiveInScene();
            LandAt(game, Guide().BeaconPoint());
            if (boxThere) {
                EXPECT_FALSE(aimed->MyBox->IsActiveInScene()) << "the beacon beside a crate is within its reach";
            }
            // A box taken on the way in ends the run mid-landing.
            if (!manager.IsGameRunning) break;
            ASSERT_TRUE(OnTop(*next, player::Feet())) << "landed on the beacon's ledge";
            ++hops;
        }
        EXPECT_FALSE(manager.IsGameRunning) << "every box collected";
        EXPECT_EQ(*passed, 1);
        EXPECT_FALSE(Guide().Shown()) << "nothing shows once the run is over";
    }
}

TEST(WayGuide, InTheAirTheBeaconHoldsItsPlaceAndTheMarkAndTheArcGo) {
    PlayHarness game({.seed = 2, .prepareStore = {}});
    player::StartRun(game);
    Settle(game);
    ASSERT_TRUE(Guide().Shown());
    const lj::Vec3 beacon = Guide().BeaconPoint();
    game.Fingers().Tap("Jump");
    game.RunFrames(10);
    ASSERT_FALSE(player::Motor().m_IsGrounded);
    EXPECT_TRUE(Guide().Shown());
    EXPECT_EQ(Guide().BeaconPoint(), beacon);
    EXPECT_FALSE(Guide().ShowsTakeOff());
    EXPECT_FALSE(Guide().ArcDots.front()->IsActiveSelf()) << "the arc was the jump's; the landing ring takes over";
}

TEST(WayGuide, StandingOnAnyLedgeOfTheFirstMissionTheWayShows) {
    // Not every ledge leads on by a hop (a corner of the start block under an overhang, a dead
    // end): there the way last shown stays, its mark the place to get back to.
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        PlayHarness game({.seed = seed, .prepareStore = {}});
        player::StartRun(game);
        Settle(game);
        const std::vector<lj::SceneObject*> ledges = player::Level().ledges;
        for (const lj::SceneObject* ledge : ledges) {
            if (ledge->GetComponent<BoxLedge>() != nullptr) continue;
            const lj::Transform& place = ledge->GetTransform();
            LandAt(game, place.Position() + lj::Vec3(0.0f, place.LossyScale().y * 0.5f, 0.0f));
            ASSERT_TRUE(GameManager::Instance()->IsGameRunning);
            EXPECT_TRUE(Guide().Shown()) << "on the ledge at " << place.Position().x << ", " << place.Position().y
                                         << ", " << place.Position().z;
        }
    }
}

TEST(WayGuide, ThrustHeldInTheAirWithTheStickAtRestOrAheadTurnsTowardTheBeaconOnTheFirstMissionsOnly) {
    struct Case {
        int32_t tutorial; // stored: 0 on
        float stick;      // the stick's sideways push during the flight
        float ahead;      // and its push ahead
        bool turns;
    };
    for (const Case c :
         {Case{0, 0.0f, 0.0f, true}, Case{1, 0.0f, 0.0f, false}, Case{0, 0.6f, 0.0f, false}, Case{0, 0.0f, 1.0f, true},
          Case{0, 0.3f, 0.9f, true}, Case{0, 0.7f, 0.7f, false}, Case{0, 0.0f, -1.0f, false}}) {
        SCOPED_TRACE(testing::Message() << "tutorial " << c.tutorial << ", stick " << c.stick << ", " << c.ahead);
        std::unique_ptr<PlayHarness> run = FirstMissionWithALongFirstHop();
        ASSERT_NE(run, nullptr);
        PlayHarness& game = *run;
        const lj::Vec3 beacon = Guide().BeaconPoint();
        LandAt(game, Guide().TakeOffPoint());
        game.Store("TUTORIAL", c.tutorial);
        player::Handler().GetComponent<JumpAim>()->reach = 0.0f; // a jump on the spot
        game.Fingers().Tap("Jump");
        game.RunFrames(2);
        // In the air, turned 40 degrees away from the beacon (as a tap on the stick leaves him).
        const float toBeacon = glm::degrees(std::atan2(beacon.x - player::Feet().x, beacon.z - player::Feet().z));
        player::Handler().GetTransform().SetRotation(lj::Euler(0.0f, toBeacon + 40.0f, 0.0f));
        game.Fingers().Press("Fire1");
        game.Fingers().SetAxis("Horizontal", c.stick);
        game.Fingers().SetAxis("Vertical", c.ahead);
        bool aimed = false;
        for (int frame = 0; frame < 16; ++frame) {
            game.RunFrames(1);
            aimed = aimed || player::Handler().GetComponent<ThrustAim>()->Aiming();
        }
        game.Fingers().Release("Fire1");
        game.Fingers().SetAxis("Horizontal", 0.0f);
        game.Fingers().SetAxis("Vertical", 0.0f);
        EXPECT_EQ(aimed, c.turns);
        if (c.stick != 0.0f || c.ahead < 0.0f) continue;
        const lj::Vec3 forward = player::Handler().GetTransform().Forward();
        const float facing = glm::degrees(std::atan2(forward.x, forward.z));
        if (c.turns) {
            const float bearing = glm::degrees(std::atan2(beacon.x - player::Feet().x, beacon.z - player::Feet().z));
            EXPECT_LT(std::abs(std::remainder(facing - bearing, 360.0f)), 8.0f) << "turned toward the beacon";
            const lj::Vec3 flight = player::Body().Velocity();
            const float heading = glm::degrees(std::atan2(flight.x, flight.z));
            EXPECT_LT(std::abs(std::remainder(heading - bearing, 360.0f)), 8.0f) << "and flies that way";
        } else {
            EXPECT_NEAR(std::remainder(facing - toBeacon, 360.0f), 40.0f, 1.0f) << "the facing is the player's";
        }
    }
}

TEST(WayGuide, LettingGoOfTheThrustWhenTheBeaconSaysTheRingIsOnItsLedgeLandsThere) {
    std::unique_ptr<PlayHarness> run = FirstMissionWithALongFirstHop();
    ASSERT_NE(run, nullptr);
    PlayHarness& game = *run;
    const lj::SceneObject* next = Guide().NextLedge();
    const lj::Vec3 beacon = Guide().BeaconPoint();
    LandAt(game, Guide().TakeOffPoint());
    player::Handler().GetTransform().SetRotation(
        lj::Euler(0.0f, glm::degrees(std::atan2(beacon.x - player::Feet().x, beacon.z - player::Feet().z)), 0.0f));
    // The thrust alone, without the jump at the mark carrying him.
    player::Handler().GetComponent<JumpAim>()->reach = 0.0f;
    game.Fingers().Tap("Jump");
    game.RunFrames(2);
    EXPECT_FALSE(Guide().OnTarget()) << "a jump on the spot comes down where it left";
    game.Fingers().Press("Fire1");
    bool onTarget = false;
    for (int frame = 0; frame < 90 && !onTarget; ++frame) {
        game.RunFrames(1);
        onTarget = Guide().OnTarget();
    }
    game.Fingers().Release("Fire1");
    ASSERT_TRUE(onTarget) << "thrust toward the beacon brings the ring onto its ledge";
    for (int frame = 0; frame < 180 && !player::Motor().m_IsGrounded; ++frame) game.RunFrames(1);
    game.RunFrames(20);
    EXPECT_TRUE(OnTop(*next, player::Feet())) << "let go then, he lands on the beacon's ledge";
}

TEST(WayGuide, AButtonOverTheWaysMarksGoesSeeThroughAndStillTakesItsFinger) {
    // The camera puts the near ground under AUTO-JUMP and TELEPORT; standing on each ledge of a few
    // first missions in turn finds a mark under one of them.
    bool found = false;
    bool clearSeen = false;
    for (uint32_t seed = 1; seed <= 8 && !found; ++seed) {
        PlayHarness game({.seed = seed, .prepareStore = {}});
        game.Store("TELEPORT", 1);
        player::StartRun(game);
        Settle(game);
        const TouchLayout& layout = *UIManager::Instance()->ControlCanvas->GetComponent<TouchLayout>();
        const lj::SceneObject& teleport = UIManager::Instance()->TeleportButton->Owner();
        const lj::SceneObject& autoJump = UIManager::Instance()->AutoJumpButton->Owner();
        const std::vector<lj::SceneObject*> ledges = player::Level().ledges;
        for (const lj::SceneObject* ledge : ledges) {
            if (ledge->GetComponent<BoxLedge>() != nullptr) continue;
            const lj::Transform& place = ledge->GetTransform();
            LandAt(game, place.Position() + lj::Vec3(0.0f, place.LossyScale().y * 0.5f, 0.0f));
            if (!Guide().Shown() || !Guide().ShowsTakeOff()) continue;
            for (const lj::SceneObject* control : {&teleport, &autoJump}) {
                EXPECT_EQ(layout.SeeThrough(*control), MarksUnder(game, *control)) << control->Name();
                clearSeen = clearSeen || !layout.SeeThrough(*control);
            }
            if (!layout.SeeThrough(teleport)) continue;
            found = true;
            const lj::Graphic* face = teleport.GetComponent<lj::Image>();
            const float seeThrough = face->Color().a;
            ASSERT_TRUE(game.Tap("TeleportButton")) << "a see-through button is still pressed";
            EXPECT_EQ(game.Stored("TELEPORT", -1), 0);
            game.Store("TUTORIAL", 1);
            game.RunFrames(2);
            EXPECT_FALSE(layout.SeeThrough(teleport)) << "no way shown, nothing to see through to";
            EXPECT_LT(seeThrough, face->Color().a * 0.5f) << "it was see-through";
            break;
        }
    }
    EXPECT_TRUE(found) << "no layout put a mark under TELEPORT";
    EXPECT_TRUE(clearSeen);
}

TEST(WayGuide, TheMinimapAndTheHintFadeOverTheWaysMarks) {
    int faded = 0;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        PlayHarness game({.seed = seed, .prepareStore = {}});
        game.Store("LEVEL", 3);
        player::StartRun(game);
        Settle(game);
        const lj::SceneObject& cues = *game.Scene().Find("RunCues");
        const BoxPointer& pointer = *cues.GetComponent<BoxPointer>();
        const lj::SceneObject* covers[] = {UIManager::Instance()->Minimap, cues.GetComponent<TutorialHints>()->Panel};
        const std::vector<lj::SceneObject*> ledges = player::Level().ledges;
        for (const lj::SceneObject* ledge : ledges) {
            if (ledge->GetComponent<BoxLedge>() != nullptr) continue;
            const lj::Transform& place = ledge->GetTransform();
            LandAt(game, place.Position() + lj::Vec3(0.0f, place.LossyScale().y * 0.5f, 0.0f));
            if (!GameManager::Instance()->IsGameRunning) break;
            if (!Guide().Shown() || !Guide().ShowsTakeOff()) continue;
            for (const lj::SceneObject* cover : covers) {
                if (!MarksUnder(game, *cover)) continue;
                EXPECT_TRUE(pointer.Faded(*cover)) << cover->Name() << ", seed " << seed;
                ++faded;
            }
        }
    }
    EXPECT_GT(faded, 0) << "no layout put a mark under the minimap or the hint";
}

TEST(WayGuide, AJumpAtTheMarkLeavesTowardTheBeaconOnTheFirstMissionsOnly) {
    struct Case {
        int32_t tutorial; // stored: 0 on
        float fromMark;   // how far from the mark, across, the jump leaves
        float offLine;    // degrees the facing is turned from the beacon
        bool aimed;
    };
    // Facing away too: a hop down to a ledge behind, hidden under the lip, is taken as well.
    for (const Case c : {Case{0, 0.0f, 35.0f, true}, Case{0, 1.0f, -50.0f, true}, Case{0, 0.0f, 160.0f, true},
                         Case{1, 0.0f, 35.0f, false}, Case{0, 4.5f, 35.0f, false}}) {
        SCOPED_TRACE(testing::Message() << "tutorial " << c.tutorial << ", " << c.fromMark << " from the mark, "
                                        << c.offLine << " degrees off");
        std::unique_ptr<PlayHarness> run = FirstMissionWithALongFirstHop();
        ASSERT_NE(run, nullptr);
        PlayHarness& game = *run;
        const lj::SceneObject* next = Guide().NextLedge();
        const lj::Vec3 beacon = Guide().BeaconPoint();
        const lj::Vec3 mark = Guide().TakeOffPoint();
        // Aside from the mark, square to the line to the beacon.
        lj::Vec3 side = glm::normalize(lj::Vec3(beacon.z - mark.z, 0.0f, mark.x - beacon.x));
        LandAt(game, mark + side * c.fromMark);
        const float bearing = glm::degrees(std::atan2(beacon.x - player::Feet().x, beacon.z - player::Feet().z));
        player::Handler().GetTransform().SetRotation(lj::Euler(0.0f, bearing + c.offLine, 0.0f));
        game.Store("TUTORIAL", c.tutorial);
        game.RunFrames(1);
        game.Fingers().Tap("Jump");
        for (int frame = 0; frame < 30 && player::Motor().m_IsGrounded; ++frame) game.RunFrames(1);
        game.RunFrames(2);
        ASSERT_FALSE(player::Motor().m_IsGrounded);
        EXPECT_EQ(player::Handler().GetComponent<JumpAim>()->Aimed(), c.aimed);
        const lj::Vec3 forward = player::Handler().GetTransform().Forward();
        const float facing = glm::degrees(std::atan2(forward.x, forward.z));
        const float expected = c.aimed
                                   ? glm::degrees(std::atan2(beacon.x - player::Feet().x, beacon.z - player::Feet().z))
                                   : bearing + c.offLine;
        EXPECT_LT(std::abs(std::remainder(facing - expected, 360.0f)), 5.0f);
        if (!c.aimed || c.tutorial != 0) continue;
        // Thrust held until the beacon says the ring is on its ledge (at once, when the jump
        // alone carries him there): he comes down there, not past it.
        game.Fingers().Press("Fire1");
        for (int frame = 0; frame < 90 && !Guide().OnTarget(); ++frame) game.RunFrames(1);
        game.Fingers().Release("Fire1");
        for (int frame = 0; frame < 180 && !player::Motor().m_IsGrounded; ++frame) game.RunFrames(1);
        game.RunFrames(20);
        EXPECT_TRUE(OnTop(*next, player::Feet())) << "on the beacon's ledge";
    }
}

TEST(WayGuide, TheFirstJumpFromWhereTheRunStartsComesDownOnTheBeaconsLedge) {
    // A new player's first act: JUMP from the middle of the pad, facing as the run starts.
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        PlayHarness game({.seed = seed, .prepareStore = {}});
        game.Store("LEVEL", 3);
        player::StartRun(game);
        Settle(game);
        const lj::SceneObject* next = Guide().NextLedge();
        ASSERT_NE(next, nullptr);
        game.Fingers().Tap("Jump");
        for (int frame = 0; frame < 30 && player::Motor().m_IsGrounded; ++frame) game.RunFrames(1);
        Settle(game);
        EXPECT_TRUE(OnTop(*next, player::Feet())) << "on the beacon's ledge";
    }
}
