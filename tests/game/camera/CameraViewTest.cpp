// What the chase camera shows a player: the way to the box, never the inside of a rock, and the
// look area turning it under a thumb.
#include "../player/PlayerSteps.h"
#include "../player/Steering.h"

#include "game/camera/CameraFollow.h"
#include "game/feedback/BoxPointer.h"
#include "game/feedback/WayGuide.h"
#include "game/level/BoxLedge.h"
#include "game/level/Ledge.h"
#include "game/screens/UIManager.h"
#include "game/tutorial/TutorialHints.h"
#include "input/TouchControls.h"
#include "physics/Collider.h"
#include "physics/PhysicsWorld.h"
#include "render/Camera.h"
#include "render/MeshRenderer.h"
#include "ui/Text.h"
#include "ui/UiPlacement.h"
#include "ui/UiSystem.h"

#include <cmath>
#include <string>

namespace {

// The one shown object of that name, wherever it hangs in the scene.
lj::SceneObject& Named(PlayHarness& ioGame, std::string_view inName) {
    // Hidden objects can carry the same name, so the first one active in the scene is taken.
    std::vector<lj::SceneObject*> found;
    ioGame.Scene().FindAll(inName, found);
    for (lj::SceneObject* object : found)
        if (object->IsActiveInScene()) return *object;
    // Marks the test as failed but lets it go on with a hidden object of that name. When there is
    // none at all, at(0) throws.
    ADD_FAILURE() << "no shown " << inName;
    return *found.at(0);
}

lj::Transform& View() { return ReferenceManager::Instance()->MainCamera->GetTransform(); }

// Level, from the character's head toward the point the camera follows him from.
lj::Vec3 TowardTheCamera(const CameraFollow& inFollow) {
    const lj::Vec3 head = player::Feet() + lj::Vec3(0.0f, inFollow.headHeight, 0.0f);
    lj::Vec3 back = inFollow.wantedPosition - head;
    back.y = 0.0f;
    return glm::normalize(back);
}

// Neither the object nor its component is checked for null, so call this once a run has started.
BoxPointer& Pointer(PlayHarness& ioGame) { return *ioGame.Scene().Find("RunCues")->GetComponent<BoxPointer>(); }

// A ledge's rock around inPoint (the slabs, not the triggers of boxes and coins).
bool InsideRock(PlayHarness& ioGame, const lj::Vec3& inPoint, float inRadius) {
    // Triggers and the player's own body are filtered out, so any hit is some other solid
    // collider. The radius adds clearance: with 0.25, a point just outside a slab but closer than
    // that still counts as inside.
    std::vector<lj::Collider*> found;
    lj::QueryFilter filter;
    filter.hitTriggers = false;
    filter.ignoreBody = &player::Body();
    return ioGame.App().Services().Physics().OverlapSphere(inPoint, inRadius, found, filter) > 0;
}

} // namespace

TEST(CameraView, OnTheFirstFrameOfALevelTheMarkedBoxIsInViewOrMarkedAtTheEdge) {
    struct Case {
        uint32_t seed;
        int32_t level;
    };
    for (const Case c : {Case{1, 1}, Case{7, 1}, Case{10, 1}, Case{3, 2}, Case{5, 5}, Case{9, 10}, Case{4, 30},
                         Case{12, 60}, Case{2, 100}}) {
        SCOPED_TRACE("seed " + std::to_string(c.seed) + ", level " + std::to_string(c.level));
        PlayHarness game({.seed = c.seed, .prepareStore = {}});
        game.Store("LEVEL", c.level);
        player::StartRun(game);
        const BoxPointer& pointer = Pointer(game);
        ASSERT_TRUE(pointer.Shown());
        // The box it marks: the nearest, or on the first missions the one the way marked leads to.
        const lj::SceneObject* box = pointer.Target(player::Feet());
        ASSERT_NE(box, nullptr);
        const lj::Vec2 screen = game.App().Services().Ui().ScreenSize();
        const lj::Vec3 seen =
            lj::Camera::Main(game.Scene())->WorldToViewportPoint(box->GetTransform().Position(), screen.x / screen.y);
        const bool inView = seen.z > 0.0f && seen.x > 0.0f && seen.x < 1.0f && seen.y > 0.0f && seen.y < 1.0f;
        const lj::Vec2 at = pointer.ScreenPoint();
        if (pointer.OverTarget()) {
            EXPECT_TRUE(inView);
            EXPECT_NEAR(at.x, seen.x, 0.06f) << "the marker stands over the box";
            EXPECT_LT(at.y, seen.y) << "above it, not on it";
        } else {
            const lj::Vec2 margin = pointer.EdgeMargins();
            const bool onEdge = std::abs(at.x - margin.x) < 1e-3f || std::abs(at.x - (1.0f - margin.x)) < 1e-3f ||
                                std::abs(at.y - margin.y) < 1e-3f || std::abs(at.y - (1.0f - margin.y)) < 1e-3f;
            EXPECT_TRUE(onEdge) << at.x << ", " << at.y;
            // The arrow is on the side the box lies on.
            if (seen.z > 0.0f && std::abs(seen.x - 0.5f) > std::abs(seen.y - 0.5f)) {
                EXPECT_EQ(at.x > 0.5f, seen.x > 0.5f);
            }
        }
        // Whatever panel lies under the marker, over the box or at the edge, is faded for it.
        const lj::Rect own = lj::UiPlacement::Of(Named(game, "BoxPointer"), screen).ScreenRect();
        const UIManager* interface = UIManager::Instance();
        std::vector<const lj::SceneObject*> covers{interface->Minimap,
                                                   game.Scene().Find("RunCues")->GetComponent<TutorialHints>()->Panel};
        for (const lj::Transform* chip : interface->HUD->GetTransform().Children()) covers.push_back(&chip->Object());
        // (On the first missions a panel over a mark of the way fades as well.)
        const WayGuide& way = *player::Handler().GetComponent<WayGuide>();
        for (const lj::SceneObject* cover : covers) {
            const lj::Rect rect = lj::UiPlacement::Of(*cover, screen).ScreenRect();
            const bool under = own.x < rect.x + rect.width && rect.x < own.x + own.width &&
                               own.y < rect.y + rect.height && rect.y < own.y + own.height;
            if (way.MarkWithin(*lj::Camera::Main(game.Scene()), screen, rect)) continue;
            EXPECT_EQ(pointer.Faded(*cover), under) << cover->Name();
        }
    }
}

TEST(CameraView, ABoxBehindIsMarkedAtTheSideToTurnTo) {
    for (const float turn : {150.0f, 180.0f, 210.0f}) {
        SCOPED_TRACE("turned " + std::to_string(turn));
        PlayHarness game({.seed = 1, .prepareStore = {}});
        player::StartRun(game);
        game.RunSeconds(1.0);
        const lj::SceneObject* box = BoxPointer::NearestBox(player::Feet());
        ASSERT_NE(box, nullptr);
        // The character faces away from the box, and the camera settles behind him.
        lj::Vec3 toBox = box->GetTransform().Position() - player::Feet();
        toBox.y = 0.0f;
        const float facing = glm::degrees(std::atan2(toBox.x, toBox.z)) + turn;
        player::Handler().GetTransform().SetRotation(lj::Euler(0.0f, facing, 0.0f));
        game.RunSeconds(2.0);
        const lj::Vec2 screen = game.App().Services().Ui().ScreenSize();
        const lj::Vec3 seen =
            lj::Camera::Main(game.Scene())->WorldToViewportPoint(box->GetTransform().Position(), screen.x / screen.y);
        ASSERT_LT(seen.z, 0.0f) << "the box is behind the camera";
        const BoxPointer& pointer = Pointer(game);
        ASSERT_TRUE(pointer.Shown());
        EXPECT_FALSE(pointer.OverTarget());
        const lj::Vec2 at = pointer.ScreenPoint();
        const lj::Vec2 margin = pointer.EdgeMargins();
        const bool onSide = std::abs(at.x - margin.x) < 1e-3f || std::abs(at.x - (1.0f - margin.x)) < 1e-3f;
        EXPECT_TRUE(onSide) << at.x << ", " << at.y;
        const std::string& arrow = pointer.Arrow->GetText();
        EXPECT_TRUE(arrow == "\u2190" || arrow == "\u2192") << arrow;
        // Turned less than half round to the right, the box is back on the left; more, on the right.
        if (turn < 179.0f) {
            EXPECT_EQ(arrow, "\u2190");
        } else if (turn > 181.0f) {
            EXPECT_EQ(arrow, "\u2192");
        }
    }
}

TEST(CameraView, AtTheStartOfLevelOneTheBoxAndTheLedgesAheadAreInTheFrameAboveTheCharacter) {
    for (const uint32_t seed : {1u, 7u, 10u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        PlayHarness game({.seed = seed, .prepareStore = {}});
        player::StartRun(game);
        game.RunSeconds(2.0); // settled behind the character
        const lj::Camera& camera = *lj::Camera::Main(game.Scene());
        const lj::Vec2 screen = game.App().Services().Ui().ScreenSize();
        const lj::Vec3 head =
            camera.WorldToViewportPoint(player::Feet() + lj::Vec3(0.0f, 1.5f, 0.0f), screen.x / screen.y);
        EXPECT_GT(head.y, 0.5f) << "the character stands in the lower half, clear of the way ahead";
        // Ahead of the character (its facing), the nearest ledge is in the frame.
        const lj::Vec3 forward = player::Handler().GetTransform().Forward();
        // Larger than any real distance here, so finding it unchanged after the loop means that no
        // ledge lay ahead.
        float nearest = 1e9f;
        lj::Vec3 seenAhead(0.0f);
        for (const lj::SceneObject* ledge : player::Level().ledges) {
            const lj::Vec3 offset = ledge->GetTransform().Position() - player::Feet();
            // The dot product is the distance along the facing. Below 2 it drops the ledge
            // underfoot and those behind. A ledge 3 ahead and 4 to the side passes with 3 and is
            // ranked by its full length, 5.
            if (glm::dot(offset, forward) < 2.0f || glm::length(offset) > nearest) continue;
            nearest = glm::length(offset);
            seenAhead = camera.WorldToViewportPoint(ledge->GetTransform().Position(), screen.x / screen.y);
        }
        ASSERT_LT(nearest, 1e9f);
        EXPECT_GT(seenAhead.z, 0.0f);
        EXPECT_GT(seenAhead.y, 0.0f);
        EXPECT_LT(seenAhead.y, head.y) << "the way ahead shows above the character";
    }
}

TEST(CameraView, TheCameraIsNeverInsideALedgeOverAFlownRoute) {
    PlayHarness game({.seed = 10, .prepareStore = {}});
    player::StartRun(game);
    game.RunSeconds(1.0);
    Steering hand(game);
    ASSERT_TRUE(hand.PlanTo(player::Level().BoxLedges[0]->Owner()));
    int frames = 0;
    // At most 3600 frames; the loop ends sooner if the run does.
    for (; frames < 60 * 60 && GameManager::Instance()->IsGameRunning; ++frames) {
        // The controls are set before the frame that acts on them, and the camera is checked after
        // each frame, so that a single frame inside the rock is caught.
        hand.Steer();
        game.RunFrames(1);
        ASSERT_FALSE(InsideRock(game, View().Position(), 0.25f)) << "at frame " << frames;
    }
    // A run that ended at once would pass the loop with hardly a check, so a minimum length is
    // required.
    EXPECT_GT(frames, 120) << "the route was flown";
}

TEST(CameraView, RockBetweenTheCharacterAndTheCameraPullsTheCameraInFrontOfIt) {
    PlayHarness game;
    player::StartRun(game);
    game.RunSeconds(2.0);
    CameraFollow& follow = *ReferenceManager::Instance()->MainCamera;
    // A ledge put right where the camera wants to stand, behind and above the character.
    lj::SceneObject& rock =
        game.Scene().Instantiate(*player::Level().LedgeTemplate, follow.wantedPosition, lj::IdentityRotation());
    game.RunSeconds(1.0);
    EXPECT_FALSE(InsideRock(game, View().Position(), 0.25f));
    const lj::Vec3 head = player::Feet() + lj::Vec3(0.0f, follow.headHeight, 0.0f);
    const lj::Vec3 line = View().Position() - head;
    lj::RaycastHit hit;
    lj::QueryFilter filter;
    filter.hitTriggers = false;
    filter.ignoreBody = &player::Body();
    EXPECT_FALSE(game.App().Services().Physics().Raycast(head, line, glm::length(line), hit, filter))
        << "the character stays in sight";
    EXPECT_LT(glm::length(line), glm::length(follow.wantedPosition - head));

    game.Scene().Remove(rock);
    game.RunSeconds(2.0);
    EXPECT_LT(glm::length(View().Position() - follow.wantedPosition), 0.05f) << "back to the follow's own pose";
    EXPECT_TRUE(follow.ShowsPilot());

    // Rock just behind the head, from above it to below it, pulls the lens in so close that the
    // body would fill the picture: the body is not drawn then, and is drawn again once the lens is
    // back.
    const lj::MeshRenderer& body = *Named(game, "PlayerBody").GetComponent<lj::MeshRenderer>();
    const lj::Vec3 back = glm::normalize(follow.wantedPosition - head);
    lj::SceneObject& near =
        game.Scene().Instantiate(*player::Level().LedgeTemplate, head + back * 2.0f, lj::IdentityRotation());
    lj::SceneObject& below = game.Scene().Instantiate(
        *player::Level().LedgeTemplate, head + back * 2.0f - lj::Vec3(0.0f, near.GetTransform().LossyScale().y, 0.0f),
        lj::IdentityRotation());
    game.RunSeconds(1.0);
    EXPECT_LT(glm::length(View().Position() - head), follow.pilotHideRange);
    EXPECT_FALSE(follow.ShowsPilot());
    EXPECT_FALSE(body.IsDrawn());
    EXPECT_TRUE(Named(game, "MinimapHeading").GetComponent<lj::MeshRenderer>()->IsDrawn()) << "the minimap keeps it";
    game.Scene().Remove(near);
    game.Scene().Remove(below);
    game.RunSeconds(2.0);
    EXPECT_TRUE(follow.ShowsPilot());
    EXPECT_TRUE(body.IsDrawn());
}

TEST(CameraView, UnderALedgeOneLayerUpTheCameraGoesLowerBehindTheCharacterNotIntoTheRock) {
    PlayHarness game;
    player::StartRun(game);
    game.RunSeconds(2.0);
    CameraFollow& follow = *ReferenceManager::Instance()->MainCamera;
    const lj::Vec3 head = player::Feet() + lj::Vec3(0.0f, follow.headHeight, 0.0f);
    const lj::Vec3 back = TowardTheCamera(follow);
    // Behind the character and a layer up: its slab crosses the line to the follow's point, and
    // its rock hangs where that line would be cut short.
    lj::SceneObject& over =
        game.Scene().Instantiate(*player::Level().LedgeTemplate,
                                 player::Feet() + back * 3.0f + lj::Vec3(0.0f, 3.4f, 0.0f), lj::IdentityRotation());
    game.RunSeconds(1.5);
    const lj::Vec3 lens = View().Position();
    EXPECT_FALSE(InsideRock(game, lens, 0.25f));
    EXPECT_GT(glm::length(lens - head), follow.pilotHideRange + 1.0f) << "still behind the character";
    EXPECT_LT(lens.y, follow.wantedPosition.y - 0.5f) << "lower than the follow's point";
    EXPECT_TRUE(follow.ShowsPilot());
    // The rock hanging under that ledge stands around the lens and before the head: not drawn,
    // where the rock of the level's own ledges still is.
    const lj::MeshRenderer* underside = nullptr;
    for (const lj::Transform* child : over.GetTransform().Children())
        if (child->Object().Name() == "Underside") underside = child->Object().GetComponent<lj::MeshRenderer>();
    ASSERT_NE(underside, nullptr);
    EXPECT_FALSE(underside->IsDrawn()) << "the picture would be all underside";
    std::vector<lj::SceneObject*> rocks;
    game.Scene().FindAll("Underside", rocks);
    int drawnRock = 0;
    for (const lj::SceneObject* other : rocks)
        drawnRock += other->IsActiveInScene() && other->GetComponent<lj::MeshRenderer>()->IsDrawn() ? 1 : 0;
    EXPECT_GT(drawnRock, 3);
    lj::RaycastHit hit;
    lj::QueryFilter filter;
    filter.hitTriggers = false;
    filter.ignoreBody = &player::Body();
    EXPECT_FALSE(game.App().Services().Physics().Raycast(head, lens - head, glm::length(lens - head), hit, filter));
    // Walked out from under it, the camera is back at the follow's own point and the rock is drawn.
    over.GetTransform().SetPosition(over.GetTransform().Position() + lj::Vec3(0.0f, 40.0f, 0.0f));
    game.RunSeconds(2.0);
    EXPECT_LT(glm::length(View().Position() - follow.wantedPosition), 0.05f) << "back to the follow's own pose";
    EXPECT_TRUE(underside->IsDrawn());
}

TEST(CameraView, AThumbDragAcrossTheLookAreaTurnsTheViewAndLettingGoSnapsItBack) {
    PlayHarness game;
    player::StartRun(game);
    game.RunSeconds(1.0);
    lj::UiSystem& ui = game.App().Services().Ui();
    lj::SceneObject& area = Named(game, "LookArea");
    // Starts 200 pixels left of the area's centre, so the drag of 200 to the right ends on the
    // centre and stays within the area.
    const lj::Vec2 start = lj::UiPlacement::Of(area, ui.ScreenSize()).ScreenRect().Center() + lj::Vec2(-200.0f, 0.0f);
    const lj::Transform& pivot = Named(game, "CameraPivot").GetTransform();
    const lj::Vec3 facing = pivot.Forward();
    // Down, Move and Up carry the same finger number, which makes them one drag. Each waits in the
    // queue until a frame runs.
    constexpr int kFinger = 7;
    ui.QueuePointer({lj::PointerPhase::Down, kFinger, start});
    game.RunFrames(1);
    EXPECT_EQ(game.App().Services().Input().GetAxis("Horizontal2"), 0.0f) << "a thumb landing does not turn the view";
    // 200 pixels of a 1280 x 720 screen, about a thumb's sideways drag.
    ui.QueuePointer({lj::PointerPhase::Move, kFinger, start + lj::Vec2(200.0f, 0.0f)});
    game.RunFrames(20);
    EXPECT_GT(game.App().Services().Input().GetAxis("Horizontal2"), 0.9f);
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives no
    // number; the clamp prevents that. A full push would give 20 * 2.5 = 50 degrees, so the limit
    // of 30 leaves room for a weaker axis.
    const float turned = glm::degrees(std::acos(std::clamp(glm::dot(pivot.Forward(), facing), -1.0f, 1.0f)));
    EXPECT_GT(turned, 30.0f) << "20 frames of a full drag turn the view by 2.5 degrees a frame";
    ui.QueuePointer({lj::PointerPhase::Up, kFinger, start + lj::Vec2(200.0f, 0.0f)});
    game.RunFrames(1);
    EXPECT_GT(glm::dot(pivot.Forward(), player::Handler().GetTransform().Forward()), 0.9999f) << "snapped back";
}

TEST(CameraView, RunningInUnderALedgeTheCameraStaysBackInsteadOfSnappingToTheHead) {
    // Level one's start: straight ahead the run passes in under the first ledge one layer up,
    // whose slab then lies across the line from the head back to the lens.
    PlayHarness game;
    player::StartRun(game);
    game.RunSeconds(2.0);
    CameraFollow& follow = *ReferenceManager::Instance()->MainCamera;
    const lj::Vec3 start = player::Feet();
    game.Fingers().SetAxis("Vertical", 1.0f);
    float nearest = 1e9f;
    int frames = 0;
    for (; frames < 120 && player::Motor().m_IsGrounded; ++frames) {
        game.RunFrames(1);
        const lj::Vec3 head = player::Feet() + lj::Vec3(0.0f, follow.headHeight, 0.0f);
        nearest = std::min(nearest, glm::length(View().Position() - head));
        EXPECT_TRUE(follow.ShowsPilot()) << "at frame " << frames;
    }
    EXPECT_GT(player::Flat(player::Feet(), start), 4.0f) << "the run went in under the ledge";
    EXPECT_GT(nearest, follow.pilotHideRange + 1.0f);
}

TEST(CameraView, JumpingFromUnderALedgeTheCameraStaysBackInsteadOfSnappingToTheHead) {
    // A ledge a layer up reaching over the character from behind: the jump brings his head up to
    // its slab, which then lies across every line from the head back and up to the lens.
    struct Case {
        float back; // from the character to the ledge's middle, toward the camera
        float up;   // from his feet to the ledge's middle
    };
    for (const Case c : {Case{1.5f, 3.0f}, Case{2.0f, 3.4f}, Case{1.0f, 3.8f}}) {
        SCOPED_TRACE(testing::Message() << "back " << c.back << ", up " << c.up);
        PlayHarness game;
        game.Store("TUTORIAL", 1); // the jump as the motor makes it
        player::StartRun(game);
        game.RunSeconds(2.0);
        CameraFollow& follow = *ReferenceManager::Instance()->MainCamera;
        const lj::Vec3 back = TowardTheCamera(follow);
        game.Scene().Instantiate(*player::Level().LedgeTemplate,
                                 player::Feet() + back * c.back + lj::Vec3(0.0f, c.up, 0.0f), lj::IdentityRotation());
        game.RunSeconds(1.5);
        game.Fingers().Tap("Jump");
        int hidden = 0;
        for (int frame = 0; frame < 60; ++frame) {
            game.RunFrames(1);
            hidden += follow.ShowsPilot() ? 0 : 1;
            EXPECT_FALSE(InsideRock(game, View().Position(), 0.25f)) << "at frame " << frame;
        }
        EXPECT_EQ(hidden, 0) << "frames the lens was at his head";
    }
}

TEST(CameraView, TheBoxMarkerGoesSeeThroughWhileItLiesOverTheCharacter) {
    PlayHarness game({.seed = 1, .prepareStore = {}});
    player::StartRun(game);
    game.RunSeconds(1.0);
    const BoxPointer& pointer = Pointer(game);
    const lj::Text& caption = *Named(game, "BoxPointer").FindChild("Caption")->GetComponent<lj::Text>();
    const float opaque = caption.Color().a;
    const lj::Vec3 start = player::Feet();
    const lj::Vec3 box = BoxPointer::NearestBox(start)->GetTransform().Position();
    // In the air just short of the box, on the line from where the camera still is: the box and
    // its marker are right behind him on the screen.
    lj::Vec3 back = start - box;
    back.y = 0.0f;
    player::Body().Teleport(box + glm::normalize(back) * 2.5f + lj::Vec3(0.0f, 0.6f, 0.0f),
                            player::Handler().GetTransform().Rotation(), lj::RigidBody::TeleportVelocity::Clear);
    game.RunFrames(1);
    ASSERT_TRUE(pointer.Shown());
    EXPECT_TRUE(pointer.OverCharacter());
    EXPECT_LT(caption.Color().a, opaque * 0.5f) << "he shows through it";

    player::Body().Teleport(start, player::Handler().GetTransform().Rotation(), lj::RigidBody::TeleportVelocity::Clear);
    game.RunSeconds(1.0);
    EXPECT_FALSE(pointer.OverCharacter());
    EXPECT_EQ(caption.Color().a, opaque);
}

TEST(CameraView, OnTheFirstMissionsTheMarkerPointsToTheBoxTheWayLeadsToNotAnotherOneNearerAcross) {
    // A mission of three boxes where the one nearest across is not the one nearest by hops, and
    // lies another way on the screen.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        PlayHarness game({.seed = seed, .prepareStore = {}});
        game.Store("LEVEL", 3);
        player::StartRun(game);
        game.RunFrames(3);
        const WayGuide& way = *player::Handler().GetComponent<WayGuide>();
        const lj::SceneObject* goal = way.GoalBox();
        const lj::SceneObject* nearest = BoxPointer::NearestBox(player::Feet());
        if (goal == nullptr || goal == nearest) continue;
        const BoxPointer& pointer = Pointer(game);
        ASSERT_TRUE(pointer.Shown());
        const lj::Vec2 screen = game.App().Services().Ui().ScreenSize();
        const lj::Camera& camera = *lj::Camera::Main(game.Scene());
        const auto seen = [&](const lj::SceneObject* inBox) {
            const lj::Vec3 at = camera.WorldToViewportPoint(inBox->GetTransform().Position(), screen.x / screen.y);
            // Behind the camera the picture is mirrored.
            return at.z > 0.0f ? lj::Vec2(at.x, at.y) - lj::Vec2(0.5f) : lj::Vec2(0.5f) - lj::Vec2(at.x, at.y);
        };
        // The marker stands over the way's box or at the edge toward it, not toward the other.
        const lj::Vec2 toGoal = seen(goal);
        const lj::Vec2 toNearest = seen(nearest);
        if (glm::dot(glm::normalize(toGoal), glm::normalize(toNearest)) > 0.3f) continue; // the same way
        const lj::Vec2 toMarker = pointer.ScreenPoint() - lj::Vec2(0.5f);
        EXPECT_GT(glm::dot(glm::normalize(toGoal), glm::normalize(toMarker)),
                  glm::dot(glm::normalize(toNearest), glm::normalize(toMarker)) + 0.1f)
            << "seed " << seed;
        return;
    }
    FAIL() << "no layout found where the two boxes differ";
}
