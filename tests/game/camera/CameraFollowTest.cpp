// The follow camera on the real scene: near and far poses, standing still after a run, home.
#include "../player/PlayerSteps.h"

#include "game/camera/CameraFollow.h"

namespace {

// Looked up on each call and not checked for null, so the scene must have run a frame before this
// is used.
CameraFollow& Follow() { return *ReferenceManager::Instance()->MainCamera; }
lj::Transform& View() { return Follow().GetTransform(); }

// Tests the condition before each frame, so it runs none when it already holds. Running out of
// frames is not reported; the caller's own expectations have to catch that.
void RunUntil(PlayHarness& ioGame, int inMaxFrames, const std::function<bool()>& inDone) {
    for (int frame = 0; frame < inMaxFrames && !inDone(); ++frame) ioGame.RunFrames(1);
}

} // namespace

TEST(CameraFollow, TheNearAndFarPosesFollowTheGroundedFlagAndTheCameraGlidesBetweenThem) {
    PlayHarness game;
    player::StartRun(game);
    RunUntil(game, 120, [] { return player::Motor().m_IsGrounded; });
    game.RunSeconds(2.0);
    CameraFollow& follow = Follow();
    EXPECT_EQ(follow.distance, 4.0f);
    EXPECT_EQ(follow.height, 3.0f);
    EXPECT_EQ(follow.rotationDamping, 25.0f);
    // The wanted pose is a point in the target's own space: height 3 up and distance 4 behind.
    EXPECT_EQ(follow.wantedPosition, follow.target->TransformPoint({0.0f, 3.0f, -4.0f}));
    EXPECT_LT(glm::length(View().Position() - follow.wantedPosition), 0.05f) << "settled behind the character";
    const lj::Vec3 toCharacter = glm::normalize(follow.target->Position() - View().Position());
    // A dot product of 0.999 allows the view to be about 2.6 degrees off the character.
    EXPECT_GT(glm::dot(View().Forward(), toCharacter), 0.999f);

    game.Fingers().Tap("Jump");
    RunUntil(game, 10, [] { return !player::Motor().m_IsGrounded; });
    // The distance to the far pose, written out as 5 up and 10 behind. One frame later more than
    // 60 percent of it must remain: from 7 units away, the camera must end between 4.2 and 7.
    const float before = glm::length(View().Position() - follow.target->TransformPoint({0.0f, 5.0f, -10.0f}));
    game.RunFrames(1);
    EXPECT_EQ(follow.distance, 10.0f);
    EXPECT_EQ(follow.height, 5.0f);
    const float after = glm::length(View().Position() - follow.wantedPosition);
    EXPECT_GT(after, before * 0.6f) << "it glides there over several steps, no jump";
    EXPECT_LT(after, before);

    RunUntil(game, 180, [] { return player::Motor().m_IsGrounded; });
    // Only the chosen distance and height are checked after landing; the camera itself may still
    // be gliding in.
    game.RunFrames(2);
    EXPECT_EQ(follow.distance, 4.0f);
    EXPECT_EQ(follow.height, 3.0f);
}

TEST(CameraFollow, AfterTheRunStopsTheCameraHoldsStillAndHomeRestoresTheMenuView) {
    PlayHarness game;
    game.RunFrames(2);
    const lj::Vec3 menuPosition = View().Position();
    const lj::Quat menuRotation = View().Rotation();
    game.RunToMainMenu();
    EXPECT_EQ(View().Position(), menuPosition) << "no following in the menus";
    player::StartRun(game);
    game.RunSeconds(2.0);
    // The camera must have left the menu pose, or the restore at the end would prove nothing.
    ASSERT_NE(View().Position(), menuPosition);

    // The run ends (a fall): the camera freezes where it is while the character moves on.
    GameManager::Instance()->IsGameRunning = false;
    const lj::Vec3 held = View().Position();
    const lj::Quat heldRotation = View().Rotation();
    // The stick is pushed for a second so that a camera still following would be seen to move.
    game.Fingers().SetAxis("Vertical", 1.0f);
    game.RunSeconds(1.0);
    game.Fingers().SetAxis("Vertical", 0.0f);
    EXPECT_EQ(View().Position(), held);
    EXPECT_EQ(View().Rotation(), heldRotation);

    // Puts the camera back at once, with no frame in between, and exactly, so the poses are
    // compared without a tolerance.
    Follow().SetMyDefaultPosition();
    EXPECT_EQ(View().Position(), menuPosition);
    EXPECT_EQ(View().Rotation(), menuRotation);
}
