#include "render/FrameLook.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>

using lj::FrameLook;
using lj::Mat4;
using lj::Vec3;

namespace {

// A 200 x 100 pixel view in which one world unit is one pixel, straight on.
constexpr int kWidth = 200;
constexpr int kHeight = 100;
const Mat4 kPixelView = glm::scale(Mat4(1.0f), Vec3(2.0f / kWidth, 2.0f / kHeight, 0.01f));

// One frame: an interface of inInterface, two objects (the first at inFirst, turned inTurn degrees
// about its up axis), the background turned inSky degrees at one pixel a degree.
struct Frame {
    int interface = 7;
    Vec3 first{0.0f};
    float turn = 0.0f;
    float sky = 0.0f;
    uint64_t firstState = 1;
    int objects = 2;
};

void Tell(FrameLook& ioLook, const Frame& inFrame, double inTime = 0.0) {
    static const std::array<int, 2> keys{};
    ioLook.Begin(inTime);
    ioLook.ExactValue(inFrame.interface);
    ioLook.View(kPixelView, kWidth, kHeight);
    ioLook.Turn(inFrame.sky, 1.0f);
    const Mat4 first =
        glm::rotate(glm::translate(Mat4(1.0f), inFrame.first), glm::radians(inFrame.turn), Vec3(0.0f, 1.0f, 0.0f));
    ioLook.Item(&keys[0], inFrame.firstState, first, 2.0f);
    if (inFrame.objects > 1) ioLook.Item(&keys[1], 2, glm::translate(Mat4(1.0f), Vec3(30.0f, 0.0f, 0.0f)), 1.0f);
}

// Shows inShown, then tells inNext: whether it looks the same, and whether only moves tell them apart.
std::pair<bool, bool> LooksSameAfter(const Frame& inShown, const Frame& inNext) {
    FrameLook look;
    Tell(look, inShown);
    look.Shown();
    Tell(look, inNext);
    return {look.LooksSame(), look.OnlyMoved()};
}

} // namespace

TEST(FrameLook, AFrameLooksAsTheShownOneUntilSomethingChangesOrMovesHalfAPixel) {
    const Frame shown;
    struct Case {
        const char* what;
        Frame next;
        bool same;
        bool onlyMoved;
    };
    std::array<Case, 10> cases{{
        {"nothing changed", shown, true, true},
        {"the interface changed", {.interface = 8}, false, false},
        {"an object moved a third of a pixel", {.first = Vec3(0.33f, 0.0f, 0.0f)}, true, true},
        {"an object moved half a pixel", {.first = Vec3(0.0f, 0.5f, 0.0f)}, false, true},
        // Its corners, 2.8 units from its axis, move 0.25 and 1 pixel.
        {"an object turned five degrees", {.turn = 5.0f}, true, true},
        {"an object turned twenty degrees", {.turn = 20.0f}, false, true},
        {"an object looks different where it stands", {.firstState = 9}, false, false},
        {"an object went", {.objects = 1}, false, false},
        {"the sky turned a little", {.sky = 0.4f}, true, true},
        {"the sky turned its half pixel", {.sky = 0.5f}, false, true},
    }};
    for (const Case& c : cases) {
        const auto [same, onlyMoved] = LooksSameAfter(shown, c.next);
        EXPECT_EQ(same, c.same) << c.what;
        EXPECT_EQ(onlyMoved, c.onlyMoved) << c.what;
    }
}

// A tall thin pole, a tenth of a unit each way across and two up and down: a turn about its length
// moves its sides a little, a tip as far moves its ends.
TEST(FrameLook, AnObjectsMoveIsMeasuredOnItsOwnBoxNotOnACubeAroundIt) {
    static const int key = 0;
    const Vec3 pole(0.1f, 2.0f, 0.1f);
    auto looksSameTurned = [&](const Vec3& inAxis) {
        FrameLook look;
        look.Begin();
        look.View(kPixelView, kWidth, kHeight);
        look.Item(&key, 1, Mat4(1.0f), pole);
        look.Shown();
        look.Begin();
        look.View(kPixelView, kWidth, kHeight);
        look.Item(&key, 1, glm::rotate(Mat4(1.0f), glm::radians(20.0f), inAxis), pole);
        return look.LooksSame();
    };
    // Its corners, 0.14 units from its length, move 0.05 pixels; a cube of 2 around it would move 1.
    EXPECT_TRUE(looksSameTurned(Vec3(0.0f, 1.0f, 0.0f)));
    EXPECT_FALSE(looksSameTurned(Vec3(0.0f, 0.0f, 1.0f)));
}

// A still screen's motion may be drawn at most so often: a picture that only moved stays for the
// interval, one that looks different otherwise is drawn at once.
TEST(FrameLook, APictureThatOnlyMovedStaysForTheStillFrameInterval) {
    // Shown at 10 s, then inNext told inAfter seconds later: whether the picture may stay.
    auto keeps = [](double inAfter, const Frame& inNext) {
        FrameLook look;
        Tell(look, Frame{}, 10.0);
        look.Shown();
        Tell(look, inNext, 10.0 + inAfter);
        return look.KeepsPicture(0.05);
    };
    const Frame moved{.first = Vec3(3.0f, 0.0f, 0.0f)};
    EXPECT_TRUE(keeps(0.03, moved)) << "three pixels, 30 ms after the picture";
    EXPECT_FALSE(keeps(0.06, moved)) << "60 ms after";
    EXPECT_FALSE(keeps(-1.0, moved)) << "a clock that went back";
    EXPECT_TRUE(keeps(10.0, Frame{})) << "nothing changed, however long";
    EXPECT_FALSE(keeps(0.01, Frame{.interface = 8})) << "a new interface is drawn at once";
    EXPECT_FALSE(keeps(0.01, Frame{.firstState = 9})) << "so is a new look of an object";
}

TEST(FrameLook, SlowMotionAddsUpFromThePictureOnScreenNotTheLastFrame) {
    FrameLook look;
    Frame frame;
    Tell(look, frame);
    look.Shown();
    frame.first.x = 0.3f;
    Tell(look, frame);
    EXPECT_TRUE(look.LooksSame()) << "a third of a pixel away";
    // That frame was kept, not shown: the next one is measured from the first.
    frame.first.x = 0.6f;
    Tell(look, frame);
    EXPECT_FALSE(look.LooksSame()) << "two small steps are a visible one";
    look.Shown();
    frame.first.x = 0.9f;
    Tell(look, frame);
    EXPECT_TRUE(look.LooksSame()) << "measured from the new picture";
}

TEST(FrameLook, NothingIsKeptWithoutAPictureOrBeyondItsCapacity) {
    FrameLook look;
    Tell(look, Frame{});
    EXPECT_FALSE(look.LooksSame()) << "nothing shown yet";
    look.Shown();
    look.Forget();
    Tell(look, Frame{});
    EXPECT_FALSE(look.LooksSame()) << "the picture on screen was forgotten";

    FrameLook small(1);
    Tell(small, Frame{});
    small.Shown();
    Tell(small, Frame{});
    EXPECT_FALSE(small.LooksSame()) << "two objects cannot be told with room for one";
}

TEST(FrameLook, AMoveNearOrBehindTheEyeIsNeverSmall) {
    const Mat4 perspective = glm::perspective(glm::radians(60.0f), 2.0f, 0.1f, 100.0f);
    const Mat4 here = glm::translate(Mat4(1.0f), Vec3(0.0f, 0.0f, 0.2f)); // behind: the eye looks down -z
    const Mat4 there = glm::translate(Mat4(1.0f), Vec3(0.0f, 0.0f, 0.2001f));
    EXPECT_TRUE(std::isinf(FrameLook::ScreenMotion(perspective, kWidth, kHeight, here, there, 0.5f)));
    EXPECT_EQ(FrameLook::ScreenMotion(perspective, kWidth, kHeight, here, here, 0.5f), 0.0f);
    // In front, ten units away: a hundredth of a unit sideways is well under a pixel.
    const Mat4 ahead = glm::translate(Mat4(1.0f), Vec3(0.0f, 0.0f, -10.0f));
    const Mat4 aside = glm::translate(Mat4(1.0f), Vec3(0.01f, 0.0f, -10.0f));
    EXPECT_LT(FrameLook::ScreenMotion(perspective, kWidth, kHeight, ahead, aside, 0.5f), 0.5f);
}
