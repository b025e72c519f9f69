/*
 * Feeds argument lists to ParseOptions and checks the values read, the refusal of bad lists with a
 * reason, and the option names in the help text.
 */
#include "app/AppOptions.h"

#include <gtest/gtest.h>

using namespace lj;

namespace {
// Takes the list by value, so putting the program name in front, where argv has it, changes only
// this copy. The count is taken after the insert and includes that name.
std::optional<AppOptions> Parse(std::vector<const char*> inArgs, std::string& outError) {
    inArgs.insert(inArgs.begin(), "ledgejet");
    return ParseOptions(static_cast<int>(inArgs.size()), inArgs.data(), outError);
}
} // namespace

TEST(AppOptions, ReadsEveryOption) {
    std::string error;
    auto options = Parse({"--headless", "--seconds", "5", "--store", "p.db", "--seed", "42", "--screenshot", "a.png",
                          "--at", "2.5", "--size", "800x600", "--replay", "run.ljr", "--record", "runs"},
                         error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->headless);
    EXPECT_DOUBLE_EQ(options->seconds, 5.0);
    EXPECT_EQ(options->storePath, "p.db");
    // A seed that was not read would show up as 0 here and fail the comparison.
    EXPECT_EQ(options->seed.value_or(0), 42u);
    EXPECT_EQ(options->screenshotPath, "a.png");
    EXPECT_DOUBLE_EQ(options->screenshotAt, 2.5);
    EXPECT_EQ(options->width, 800);
    EXPECT_EQ(options->height, 600);
    EXPECT_EQ(options->replayPath, "run.ljr");
    EXPECT_EQ(options->recordFolder, "runs");
}

TEST(AppOptions, RefusesBadValuesWithAReason) {
    // One fault per list: a missing value, a negative, a non-number, a seed too big for 32 bits,
    // an unknown option. The size 10x10 has the right form and is still refused.
    const std::vector<std::vector<const char*>> bad = {
        {"--seconds"},       {"--seconds", "-1"}, {"--seconds", "abc"}, {"--seed", "-3"}, {"--seed", "99999999999"},
        {"--size", "10x10"}, {"--size", "wide"},  {"--frobnicate"},     {"--at", "nan"},  {"--replay"},
        {"--record"}};
    for (const auto& args : bad) {
        // A fresh string for each case, so a reason left by the one before cannot pass the check.
        std::string error;
        EXPECT_FALSE(Parse(args, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

TEST(AppOptions, HelpListsEveryOption) {
    const std::string help = HelpText("ledgejet");
    // This list is kept by hand: a new option is checked only once its name is added here.
    for (const char* option : {"--headless", "--seconds", "--store", "--seed", "--screenshot", "--at", "--size",
                               "--tour", "--replay", "--record", "--help"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}
