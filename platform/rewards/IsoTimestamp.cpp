/*
 * Converts a moment to and from ISO 8601 text with integer arithmetic alone. Formatting shifts the
 * instant by its zone offset, splits it into whole days and 100 ns ticks within the day, and turns
 * the days into a date. Parsing runs the other way: the helpers advance one shared position
 * through the text as they succeed, the fields are checked for range, and the offset is subtracted
 * to get back to UTC.
 */
#include "IsoTimestamp.h"

#include <fmt/format.h>

#include <cstdint>

namespace lj {

namespace {

using std::chrono::duration_cast;
using std::chrono::minutes;
using std::chrono::seconds;
using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>; // 100 ns
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2200;

// Days since 1970-01-01 of a proleptic Gregorian date, and back (Howard Hinnant's algorithms):
// plain integer arithmetic, so no locale, time zone or C library date function is involved.
int64_t DaysFromCivil(int64_t inYear, int inMonth, int inDay) {
    // The year is taken to begin in March, which puts the leap day at its end, so January and
    // February belong to the year before.
    const int64_t y = inYear - (inMonth <= 2 ? 1 : 0);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (inMonth + (inMonth > 2 ? -3 : 9)) + 2) / 5 + inDay - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years, or 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    // For 1970-01-01, era is 4 and doe 135080, so 584388 + 135080 - 719468 gives 0.
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t inDays, int64_t& outYear, int& outMonth, int& outDay) {
    const int64_t z = inDays + 719468;
    // Subtracting 146096 first makes the truncating division round down for days before the first
    // era, which keeps doe within 0..146096.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // The corrections take the leap days out before the division by 365; without them the last day
    // of a leap year would spill into the next year.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    outDay = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts months from March: 0 is March, 9 is December, and 10 becomes 1 for January.
    outMonth = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    outYear = yoe + era * 400 + (outMonth <= 2 ? 1 : 0);
}

int DaysInMonth(int64_t inYear, int inMonth) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (inYear % 4 == 0 && inYear % 100 != 0) || inYear % 400 == 0;
    return inMonth == 2 && leap ? 29 : kDays[inMonth - 1];
}

// Integer division truncates towards zero, so one is taken off when the signs differ and something
// remains: -1 by 10 gives -1, not 0. Moments before 1970 need this.
int64_t FloorDiv(int64_t inA, int64_t inB) { return inA / inB - ((inA % inB != 0) && ((inA < 0) != (inB < 0))); }

// Reads exactly inCount digits at ioPos.
bool Digits(std::string_view inText, size_t& ioPos, size_t inCount, int& outValue) {
    if (ioPos + inCount > inText.size()) return false;
    int value = 0;
    for (size_t i = 0; i < inCount; ++i) {
        const char c = inText[ioPos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    // The position and the value change only after all the digits were accepted.
    ioPos += inCount;
    outValue = value;
    return true;
}

bool Expect(std::string_view inText, size_t& ioPos, char inChar) {
    if (ioPos >= inText.size() || inText[ioPos] != inChar) return false;
    ++ioPos;
    return true;
}

} // namespace

std::string FormatIsoTimestamp(const WallTime& inTime) {
    const Ticks local = duration_cast<Ticks>(inTime.utc.time_since_epoch()) + duration_cast<Ticks>(inTime.utcOffset);
    const int64_t ticksPerDay = Ticks::period::den * 86400;
    const int64_t days = FloorDiv(local.count(), ticksPerDay);
    // The floored day count keeps this from 0 up to one tick short of a day, before 1970 as well.
    const int64_t inDay = local.count() - days * ticksPerDay;
    int64_t year = 0;
    int month = 0, day = 0;
    CivilFromDays(days, year, month, day);
    const int64_t secondOfDay = inDay / Ticks::period::den;
    const int64_t fraction = inDay % Ticks::period::den;
    const int64_t offset = inTime.utcOffset.count();
    // The sign is printed apart from the digits, so -90 minutes comes out as -01:30 rather than
    // with a minus in both fields.
    const int64_t offsetAbs = offset < 0 ? -offset : offset;
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:07}{}{:02}:{:02}", year, month, day, secondOfDay / 3600,
                       secondOfDay / 60 % 60, secondOfDay % 60, fraction, offset < 0 ? '-' : '+', offsetAbs / 60,
                       offsetAbs % 60);
}

std::optional<WallTime> ParseIsoTimestamp(std::string_view inText, std::chrono::minutes inAssumedOffset) {
    size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!Digits(inText, pos, 4, year) || !Expect(inText, pos, '-') || !Digits(inText, pos, 2, month) ||
        !Expect(inText, pos, '-') || !Digits(inText, pos, 2, day) || !Expect(inText, pos, 'T') ||
        !Digits(inText, pos, 2, hour) || !Expect(inText, pos, ':') || !Digits(inText, pos, 2, minute) ||
        !Expect(inText, pos, ':') || !Digits(inText, pos, 2, second))
        return std::nullopt;
    // Outside these years the instant does not fit the clock's nanoseconds; no real claim is there.
    if (year < kFirstYear || year > kLastYear) return std::nullopt;
    // The month is checked before DaysInMonth, which uses it as a table index. A leap second (60)
    // and 24:00 are refused.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;

    int64_t ticks = 0;
    if (pos < inText.size() && inText[pos] == '.') {
        ++pos;
        // Each digit is worth a tenth of the one before: .25 adds 2 * 1000000 + 5 * 100000 =
        // 2500000 ticks, a quarter of a second.
        int64_t scale = Ticks::period::den;
        size_t digits = 0;
        while (pos < inText.size() && inText[pos] >= '0' && inText[pos] <= '9') {
            if (++digits > 9) return std::nullopt;
            scale /= 10;
            ticks += (inText[pos] - '0') * scale; // digits past the seventh round down to 100 ns
            ++pos;
        }
        if (digits == 0) return std::nullopt;
    }

    minutes offset = inAssumedOffset;
    if (pos < inText.size()) {
        const char sign = inText[pos++];
        if (sign == 'Z') {
            offset = minutes(0);
        } else if (sign == '+' || sign == '-') {
            int offsetHours = 0, offsetMinutes = 0;
            if (!Digits(inText, pos, 2, offsetHours) || !Expect(inText, pos, ':') ||
                !Digits(inText, pos, 2, offsetMinutes) || offsetHours > 14 || offsetMinutes > 59)
                return std::nullopt;
            // The sign covers hours and minutes together: -02:30 is -150 minutes.
            offset = minutes((offsetHours * 60 + offsetMinutes) * (sign == '-' ? -1 : 1));
        } else {
            return std::nullopt;
        }
    }
    // Nothing may follow the offset or the Z.
    if (pos != inText.size()) return std::nullopt;

    const int64_t localSeconds = DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    // Local time less the offset is UTC: 18:04:05+02:00 becomes 16:04:05.
    const Ticks sinceEpoch = duration_cast<Ticks>(seconds(localSeconds) - offset) + Ticks(ticks);
    WallTime time;
    time.utc = std::chrono::system_clock::time_point(duration_cast<std::chrono::system_clock::duration>(sinceEpoch));
    time.utcOffset = offset;
    return time;
}

} // namespace lj
