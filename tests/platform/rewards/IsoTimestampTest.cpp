/*
 * Checks that moments survive being written as text and read back, and that text which is no valid
 * moment gives no value. A WallTime pairs the instant in UTC with the local offset it is written
 * in, and the tests compare the two separately.
 */
#include "rewards/IsoTimestamp.h"

#include <gtest/gtest.h>

using namespace lj;
using namespace std::chrono;

namespace {
WallTime At(int64_t inUnixSeconds, int inOffsetMinutes, int64_t inNanos = 0) {
    // The cast drops whatever is finer than the system clock's own tick.
    return {
        system_clock::time_point(duration_cast<system_clock::duration>(seconds(inUnixSeconds) + nanoseconds(inNanos))),
        minutes(inOffsetMinutes)};
}
} // namespace

TEST(IsoTimestamp, WritesLocalTimeWithSevenFractionDigitsAndTheOffset) {
    struct Case {
        WallTime time;
        const char* text;
    } table[] = {
        {At(1551456245, 120), "2019-03-01T18:04:05.0000000+02:00"},
        {At(1551456245, -300, 123456789), "2019-03-01T11:04:05.1234567-05:00"},
        {At(1551456245, 330), "2019-03-01T21:34:05.0000000+05:30"},
        {At(951782400, 0), "2000-02-29T00:00:00.0000000+00:00"},
        {At(0, -60), "1969-12-31T23:00:00.0000000-01:00"},
    };
    for (const Case& c : table) {
        EXPECT_EQ(FormatIsoTimestamp(c.time), c.text);
        const auto back = ParseIsoTimestamp(c.text, minutes(0));
        ASSERT_TRUE(back.has_value()) << c.text;
        // Allows for the digits lost in writing: any difference under 10 microseconds comes out as
        // 0.
        EXPECT_EQ(duration_cast<microseconds>(back->utc - c.time.utc).count() / 10, 0) << c.text;
        EXPECT_EQ(back->utcOffset, c.time.utcOffset);
    }
}

TEST(IsoTimestamp, ReadsTheOtherCommonFormsOfTheSameMoment) {
    const auto expected = At(1551456245, 0).utc;
    for (const char* text : {"2019-03-01T16:04:05Z", "2019-03-01T16:04:05.0Z", "2019-03-01T18:04:05.000000000+02:00"}) {
        const auto parsed = ParseIsoTimestamp(text, minutes(0));
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(parsed->utc, expected) << text;
    }
    // The second argument counts only when the text has no offset of its own.
    const auto local = ParseIsoTimestamp("2019-03-01T18:04:05", minutes(120));
    ASSERT_TRUE(local.has_value());
    EXPECT_EQ(local->utc, expected) << "no offset: the device's own";
}

TEST(IsoTimestamp, RefusesWhatIsNotAMoment) {
    // Nine fraction digits are read above, ten are refused here, and a point needs at least one
    // digit after it.
    for (const char* text :
         {"", "2019-3-1T18:04:05", "2019-03-01T18:04", "2019-13-01T00:00:00Z", "2019-04-31T00:00:00Z",
          "2019-03-01T18:60:00Z", "2019-03-01T18:04:05.Z", "2019-03-01T18:04:05+2:00", "2019-03-01T18:04:05+15:00",
          "2019-03-01T18:04:05.0000000000Z", "1800-01-01T00:00:00Z", "٢٠١٩-03-01T18:04:05Z"})
        EXPECT_FALSE(ParseIsoTimestamp(text, minutes(0)).has_value()) << text;
}
