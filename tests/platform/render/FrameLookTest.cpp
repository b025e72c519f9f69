#include "render/FrameLook.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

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

void Tell(FrameLook& ioLook, const Frame& inFrame) {
    static const std::array<int, 2> keys{};
    ioLook.Begin();
    ioLook.ExactValue(inFrame.interface);
    ioLook.View(kPixelView, kWidth, kHeight);
    ioLook.Turn(inFrame.sky, 1.0f);
    const Mat4 first =
        glm::rotate(glm::translate(Mat4(1.0f), inFrame.first), glm::radians(inFrame.turn), Vec3(0.0f, 1.0f, 0.0f));
    ioLook.Item(&keys[0], inFrame.firstState, first, 2.0f);
    if (inFrame.objects > 1) ioLook.Item(&keys[1], 2, glm::translate(Mat4(1.0f), Vec3(30.0f, 0.0f, 0.0f)), 1.0f);
}

// Shows inShown, then tells inNext: whether it looks the same.
bool LooksSameAfter(const Frame& inShown, const Frame& inNext) {
    FrameLook look;
    Tell(look, inShown);
    look.Shown();
    Tell(look, inNext);
    return look.LooksSame();
}

} // namespace

TEST(FrameLook, AFrameLooksAsTheShownOneUntilSomethingChangesOrMovesHalfAPixel) {
    const Frame shown;
    struct Case {
        const char* what;
        Frame next;
        bool same;
    };
    std::array<Case, 10> cases{{
        {"nothing changed", shown, true},
        {"the interface changed", {.interface = 8}, false},
        {"an object moved a third of a pixel", {.first = Vec3(0.33f, 0.0f, 0.0f)}, true},
        {"an object moved half a pixel", {.first = Vec3(0.0f, 0.5f, 0.0f)}, false},
        // Its corners, 2.8 units from its axis, move 0.25 and 1 pixel.
        {"an object turned five degrees", {.turn = 5.0f}, true},
        {"an object turned twenty degrees", {.turn = 20.0f}, false},
        {"an object looks different where it stands", {.firstState = 9}, false},
        {"an object went", {.objects = 1}, false},
        {"the sky turned a little", {.sky = 0.4f}, true},
        {"the sky turned its half pixel", {.sky = 0.5f}, false},
    }};
    for (const Case& c : cases) EXPECT_EQ(LooksSameAfter(shown, c.next), c.same) << c.what;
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
