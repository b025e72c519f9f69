#include "render/AdaptiveQuality.h"

#include <gtest/gtest.h>

#include <vector>

using lj::AdaptiveQuality;
using Change = AdaptiveQuality::Change;

namespace {

// inFrames frames of inLengthMs each; the changes they brought, in order.
std::vector<Change> Frames(AdaptiveQuality& ioQuality, int inFrames, double inLengthMs) {
    std::vector<Change> changes;
    for (int i = 0; i < inFrames; ++i)
        if (const Change change = ioQuality.FrameDrawn(inLengthMs); change != Change::None) changes.push_back(change);
    return changes;
}

} // namespace

TEST(AdaptiveQuality, GivesUpShadowsThenPixelsAndTakesThemBackWithRoomToSpare) {
    AdaptiveQuality quality;
    EXPECT_TRUE(Frames(quality, 120, 16.0).empty()) << "a 60 Hz frame rate keeps everything";
    EXPECT_EQ(Frames(quality, 60, 25.0), std::vector<Change>{Change::ShadowsLeftOut});
    EXPECT_TRUE(quality.ShadowsHeldBack());
    // 17 ms is just over the 16.7 ms of a 60 Hz frame, yet enough for the next step, from full
    // size to 0.8.
    EXPECT_EQ(Frames(quality, 60, 17.0), std::vector<Change>{Change::WorldSmaller});
    EXPECT_FLOAT_EQ(quality.WorldScale(), 0.8f);
    Frames(quality, 60 * 5, 40.0);
    EXPECT_FLOAT_EQ(quality.WorldScale(), 0.6f) << "never below the smallest size";
    EXPECT_TRUE(Frames(quality, 120, 14.0).empty()) << "just fast enough is no room to spare";
    // The way back runs in reverse order, and a single step takes the size from 0.6 to 1.0 without
    // stopping at 0.8.
    EXPECT_EQ(Frames(quality, 120, 6.0), (std::vector<Change>{Change::WorldFullSize, Change::ShadowsBack}));
    EXPECT_FLOAT_EQ(quality.WorldScale(), 1.0f);
    EXPECT_FALSE(quality.ShadowsHeldBack());
}

TEST(AdaptiveQuality, PausesUnknownLengthsAndAFewHitchesDecideNothing) {
    AdaptiveQuality quality;
    EXPECT_TRUE(Frames(quality, 59, 16.0).empty());
    EXPECT_TRUE(Frames(quality, 300, 400.0).empty()) << "a pause or a load";
    EXPECT_TRUE(Frames(quality, 300, -1.0).empty()) << "the first frame's length is unknown";
    // Among 16 ms frames on both sides, 20 hitches are at most a third of 60 frames in a row, so
    // the middle length stays 16 ms.
    EXPECT_TRUE(Frames(quality, 20, 100.0).empty()) << "hitches are less than the median";
    EXPECT_TRUE(Frames(quality, 60, 16.0).empty());
}

TEST(AdaptiveQuality, WhatIsNotAdaptiveStaysAsAsked) {
    struct Case {
        const char* what;
        lj::AdaptiveQualitySettings settings;
        bool shadowsHeldBack;
        float worldScale;
    };
    // The second case holds no shadows back although it may, because none were wanted in the first
    // place.
    for (const Case& c : {Case{"nothing adaptive", {true, false, false, 0.6f}, false, 1.0f},
                          Case{"no shadows wanted: the pixels go first", {false, true, true, 0.6f}, false, 0.6f},
                          Case{"shadows only", {true, true, false, 0.6f}, true, 1.0f}}) {
        AdaptiveQuality quality(c.settings);
        // 600 slow frames leave time for several steps, so each case ends at its limit.
        Frames(quality, 60 * 10, 40.0);
        EXPECT_EQ(quality.ShadowsHeldBack(), c.shadowsHeldBack) << c.what;
        EXPECT_FLOAT_EQ(quality.WorldScale(), c.worldScale) << c.what;
    }
}

// A renderer keeps a still picture only once the quality stands: kept frames would leave an
// adaptive one guessing, with the sun's shadows on through a slow device's first seconds.
TEST(AdaptiveQuality, StandsOnceAFirstWindowIsJudgedOrWhenItMayChangeNothing) {
    AdaptiveQuality quality;
    EXPECT_FALSE(quality.Settled());
    Frames(quality, 300, -1.0);
    EXPECT_FALSE(quality.Settled()) << "unknown lengths judge nothing";
    Frames(quality, 59, 40.0);
    EXPECT_FALSE(quality.Settled());
    Frames(quality, 1, 40.0);
    EXPECT_TRUE(quality.Settled());
    EXPECT_TRUE(AdaptiveQuality({true, false, false, 0.6f}).Settled()) << "nothing adaptive";
    EXPECT_TRUE(AdaptiveQuality({false, true, false, 0.6f}).Settled()) << "no shadows wanted, a fixed size";
    EXPECT_FALSE(AdaptiveQuality({false, true, true, 0.6f}).Settled()) << "the size may change";
}
