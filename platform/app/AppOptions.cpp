/*
 * Turns the command line into an AppOptions value and supplies the help text. The arguments are
 * walked once from left to right, and an option that needs a value takes the argument after it.
 * The first fault ends the walk with a message and no options, so a caller never sees a
 * half-filled result. Nothing is acted on here: even --help only sets a flag, and a fault after it
 * still fails the parse.
 */
#include "AppOptions.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace lj {

namespace {

// Accepts a text only if all of it is one finite number: "1.5s" fails because strtod stops at the
// "s", and "inf", "nan" and "1e999" fail the last test. The emptiness test is needed because
// strtod reads nothing from "" and its end pointer would still match. outValue is overwritten even
// on failure.
bool ParseNumber(std::string_view inText, double& outValue) {
    char* end = nullptr;
    // strtod needs a terminating zero, which a slice of a longer argument, such as one inset out
    // of four, does not have.
    const std::string text(inText);
    outValue = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size() && std::isfinite(outValue);
}

// Stricter than ParseNumber: from_chars takes neither leading spaces nor a plus sign, and reports
// a number too large for the type as an error. Comparing the end pointer refuses trailing text
// such as "12px".
bool ParseInt(std::string_view inText, long long& outValue) {
    const auto result = std::from_chars(inText.data(), inText.data() + inText.size(), outValue);
    return result.ec == std::errc() && result.ptr == inText.data() + inText.size();
}

} // namespace

// Every path that returns nullopt sets outError first; on success outError is left as it was. When
// an option is repeated, the later value replaces the earlier one.
std::optional<AppOptions> ParseOptions(int inArgc, const char* const* inArgv, std::string& outError) {
    AppOptions options;
    // Starts at 1 because argument 0 is the program's name.
    for (int i = 1; i < inArgc; ++i) {
        const std::string_view arg = inArgv[i];
        auto value = [&](std::string_view& outValue) {
            if (i + 1 >= inArgc) {
                outError = std::string(arg) + " needs a value";
                return false;
            }
            // Moves the loop's own index, so the value is not read again as an option. It is taken
            // whatever it looks like, which lets "--seconds -5" reach the range check and its own
            // message.
            outValue = inArgv[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--tour") {
            options.tour = true;
        } else if (arg == "--run-tour") {
            options.runTour = true;
        } else if (arg == "--level") {
            if (!value(v)) return std::nullopt;
            long long level = 0;
            // The upper limit also makes the cast to int below lossless.
            if (!ParseInt(v, level) || level < 1 || level > 1000000) {
                outError = "--level needs a whole number from 1 up";
                return std::nullopt;
            }
            options.startLevel = static_cast<int>(level);
        } else if (arg == "--autoplay") {
            options.autoplay = true;
        } else if (arg == "--autoplay-powerups") {
            // Turns on autoplay as well, so --autoplay need not be given beside it.
            options.autoplay = true;
            options.autoplayPowerUps = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--seconds") {
            if (!value(v)) return std::nullopt;
            // Parsed straight into the options; a refused value does no harm, as they are
            // discarded on return.
            if (!ParseNumber(v, options.seconds) || options.seconds < 0) {
                outError = "--seconds needs a number of seconds, 0 or more";
                return std::nullopt;
            }
        } else if (arg == "--store") {
            if (!value(v)) return std::nullopt;
            options.storePath = std::string(v);
        } else if (arg == "--seed") {
            if (!value(v)) return std::nullopt;
            long long seed = 0;
            // Checked as a 64-bit number, so -1 and 4294967296 are refused instead of wrapping
            // round in the cast to 32 bits.
            if (!ParseInt(v, seed) || seed < 0 || seed > 0xFFFFFFFFll) {
                outError = "--seed needs a whole number from 0 to 4294967295";
                return std::nullopt;
            }
            options.seed = static_cast<uint32_t>(seed);
        } else if (arg == "--replay") {
            if (!value(v)) return std::nullopt;
            options.replayPath = std::string(v);
        } else if (arg == "--record") {
            if (!value(v)) return std::nullopt;
            options.recordFolder = std::string(v);
        } else if (arg == "--screenshot") {
            if (!value(v)) return std::nullopt;
            options.screenshotPath = std::string(v);
        } else if (arg == "--at") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, options.screenshotAt) || options.screenshotAt < 0) {
                outError = "--at needs a number of seconds, 0 or more";
                return std::nullopt;
            }
        } else if (arg == "--size") {
            if (!value(v)) return std::nullopt;
            // For "1280x720" the x is at 4, giving "1280" and "720". A missing x has to be tested
            // first, since npos + 1 wraps to 0 and would parse the whole text as the height. In
            // "1280x720x2" the second part is "720x2", which ParseInt refuses.
            const size_t x = v.find('x');
            long long w = 0, h = 0;
            if (x == std::string_view::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) ||
                w < 64 || h < 64 || w > 8192 || h > 8192) {
                outError = "--size needs WIDTHxHEIGHT, for example 1280x720";
                return std::nullopt;
            }
            options.width = static_cast<int>(w);
            options.height = static_cast<int>(h);
        } else if (arg == "--language") {
            if (!value(v)) return std::nullopt;
            // The match is exact, so "german" is refused.
            if (v != "English" && v != "Spanish" && v != "German") {
                outError = "--language needs English, Spanish or German";
                return std::nullopt;
            }
            options.language = std::string(v);
        } else if (arg == "--safe-insets") {
            if (!value(v)) return std::nullopt;
            std::array<float, 4> insets{};
            size_t at = 0;
            bool ok = true;
            for (size_t i = 0; i < 4 && ok; ++i) {
                // The first three numbers end at a comma and the fourth at the end of the text.
                // "0,80,0,40" is cut at 1, 4, 6 and 9 into "0", "80", "0" and "40"; with too few
                // commas the search gives npos and the parse fails.
                const size_t comma = i < 3 ? v.find(',', at) : v.size();
                double number = 0.0;
                ok = comma != std::string_view::npos && ParseNumber(v.substr(at, comma - at), number) && number >= 0 &&
                     number <= 4096;
                insets[i] = static_cast<float>(number);
                // After a missing comma this wraps to 0, but ok is false by then and the loop
                // ends.
                at = comma + 1;
            }
            if (!ok) {
                outError = "--safe-insets needs LEFT,TOP,RIGHT,BOTTOM in pixels, for example 0,80,0,40";
                return std::nullopt;
            }
            // Set only once all four numbers have passed, so the option is never partly filled.
            options.safeInsets = insets;
        } else if (arg == "--dpi") {
            if (!value(v)) return std::nullopt;
            double dpi = 0.0;
            if (!ParseNumber(v, dpi) || dpi < 50 || dpi > 1000) {
                outError = "--dpi needs the display's pixels per inch, from 50 to 1000";
                return std::nullopt;
            }
            options.dpi = static_cast<float>(dpi);
        } else {
            // Also reached by a bare word and by the "--seed=5" form, because options are compared
            // whole and values come as separate arguments.
            outError = "unknown option " + std::string(arg) + " (try --help)";
            return std::nullopt;
        }
    }
    return options;
}

// Returns the text without printing it. The list is kept by hand, so an option added to
// ParseOptions needs its line here too.
std::string HelpText(const char* inProgram) {
    std::string text = "Usage: ";
    text += inProgram;
    text += " [options]\n"
            "Ledgejet: steer a jetpack pilot across floating ledges and collect every box.\n\n"
            "Options:\n"
            "  --headless         run the game without a window or sound, on a simulated clock\n"
            "  --seconds S        stop after S seconds of game time\n"
            "  --store PATH       keep progress in this file (default: the per-user data folder)\n"
            "  --seed N           seed the random generator, for a reproducible run\n"
            "  --screenshot FILE  save a PNG of the screen to FILE (needs a window; see --at)\n"
            "  --at S             when to take the screenshot, in seconds of game time (default 0)\n"
            "  --size WxH         window size in pixels (default 1280x720)\n"
            "  --tour             the game walks through its screens by itself (demos, screenshots)\n"
            "  --run-tour         the game plays the start of a level by itself: a jump with\n"
            "                     thrust, then the player looks away (demos, screenshots)\n"
            "  --level N          store level N before the game starts (demos, screenshots)\n"
            "  --autoplay         the game plays its missions by itself through the touch controls,\n"
            "                     one line per mission and a summary at exit\n"
            "  --autoplay-powerups  the same, spending hearts and auto-jumps when it needs them\n"
            "  --language NAME    start in English, Spanish or German\n"
            "  --safe-insets L,T,R,B  keep the interface clear of a simulated notch (pixels)\n"
            "  --dpi N            the display's pixels per inch (default: what the system reports)\n"
            "  --replay FILE      play a recorded run back (keys: Space pause, 1-4 speed, R restart)\n"
            "  --record DIR       keep a replay file of every run in DIR\n"
            "  --help             show this text\n";
    return text;
}

} // namespace lj
