/*
 * Loads phrase tables from JSON and checks what the table keeps, refuses or reports. Lookups take
 * a key and a language index, where the index is the position in the table's language list. A
 * document with a bad overall structure fails as a whole, while a bad entry inside a sound one is
 * dropped and loading goes on.
 */
#include "localization/PhraseTable.h"
#include "core/Log.h"
#include "localization/EmbeddedPhrases.h"

#include <gtest/gtest.h>

using namespace lj;

TEST(PhraseTable, TheBuiltInTablesHaveEveryKeyInEveryLanguage) {
    PhraseTable table;
    std::string error;
    ASSERT_TRUE(table.Load(EmbeddedPhrases(), error)) << error;
    EXPECT_EQ(table.Languages(), (std::vector<std::string>{"English", "Spanish", "German"}));
    EXPECT_GE(table.KeyCount(), 3u);
    EXPECT_EQ(table.MissingPhrases(), std::vector<std::string>{}) << "a label would fall back to English";
    // Index 2 is German, the last in the language list above.
    for (const char* key : {"play", "settings", "close"}) EXPECT_NE(table.Find(key, 2), nullptr) << key;
}

TEST(PhraseTable, MalformedTablesAreRefusedAndLeaveTheTableAsItWas) {
    PhraseTable table;
    std::string error;
    ASSERT_TRUE(table.Load(R"({"languages": ["English"], "phrases": {"play": {"English": "PLAY"}}})", error));
    const char* broken[] = {
        "{ not json",
        R"([1, 2])",
        R"({"languages": [], "phrases": {}})",
        R"({"languages": ["English", 3], "phrases": {}})",
        R"({"languages": ["English"]})",
    };
    for (const char* text : broken) {
        // Cleared each round, so an old message can't pass for a new one.
        error.clear();
        EXPECT_FALSE(table.Load(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    ASSERT_NE(table.Find("play", 0), nullptr);
    EXPECT_EQ(*table.Find("play", 0), "PLAY");
}

TEST(PhraseTable, EntriesThatAreNotTextsAreSkippedAndReportedMissing) {
    PhraseTable table;
    std::string error;
    LogCapture log;
    ASSERT_TRUE(table.Load(R"({"languages": ["English", "German"],
        "phrases": {"yes": {"English": "YES", "German": 1, "Klingon": "HIja'"}, "odd": 5}})",
                           error));
    // Three entries are unusable: the number for German, a language missing from the list, and
    // "odd", which is no object. That accounts for the three log lines below and leaves "yes" as
    // the one key.
    EXPECT_EQ(table.KeyCount(), 1u);
    EXPECT_EQ(table.Find("yes", 1), nullptr);
    // Index 7 is past the two languages and gives null.
    EXPECT_EQ(table.Find("yes", 7), nullptr);
    EXPECT_EQ(table.Find("nothing", 0), nullptr);
    EXPECT_EQ(table.MissingPhrases(), std::vector<std::string>{"yes/German"});
    EXPECT_EQ(log.Lines().size(), 3u);
}
