#include "core/Log.h"
#include "storage/SqliteStore.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace lj;
namespace fs = std::filesystem;

namespace {

class StoreFile : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("ledgejet-store-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_path = (m_dir / "progress.db").string();
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path m_dir;
    std::string m_path;
};

} // namespace

TEST_F(StoreFile, DefaultsWhenAbsentAndValuesSurviveAReopen) {
    {
        auto store = SqliteStore::Open(m_path);
        EXPECT_EQ(store->GetInt("LEVEL", 1), 1);
        EXPECT_FALSE(store->HasKey("LEVEL"));
        EXPECT_EQ(store->GetText("Language", "English"), "English");
        store->SetInt("LEVEL", 7);
        store->SetInt("TOTAL_COIN", -3); // nothing is clamped
        store->SetText("Language", "German");
        EXPECT_EQ(store->GetInt("LEVEL", 1), 7);
    }
    auto reopened = SqliteStore::Open(m_path);
    EXPECT_EQ(reopened->GetInt("LEVEL", 1), 7);
    EXPECT_EQ(reopened->GetInt("TOTAL_COIN", 0), -3);
    EXPECT_EQ(reopened->GetText("Language", "English"), "German");
    EXPECT_TRUE(reopened->MovedAsidePath().empty());
}

TEST_F(StoreFile, WritesReachTheFileWithoutAClose) {
    auto store = SqliteStore::Open(m_path);
    store->SetInt("HEART", 3);
    store->Flush();
    // A second connection sees it: the value did not wait in memory.
    auto other = SqliteStore::Open(m_path);
    EXPECT_EQ(other->GetInt("HEART", 0), 3);
}

TEST_F(StoreFile, ADamagedFileIsMovedAsideAndAFreshStoreIsUsed) {
    {
        std::ofstream junk(m_path, std::ios::binary);
        junk << "this is not a database, just bytes that a crash might leave behind";
    }
    LogCapture capture;
    auto store = SqliteStore::Open(m_path);
    EXPECT_EQ(store->GetInt("LEVEL", 1), 1);
    store->SetInt("LEVEL", 2);
    EXPECT_EQ(store->GetInt("LEVEL", 1), 2);
    ASSERT_EQ(store->MovedAsidePath(), m_path + ".damaged");
    EXPECT_TRUE(fs::exists(m_path + ".damaged"));
    EXPECT_EQ(capture.Count("progress store"), 1);
    EXPECT_TRUE(capture.Contains(m_path + ".damaged"));

    // A second damaged file does not overwrite the first one kept aside.
    store.reset();
    { std::ofstream junk(m_path, std::ios::binary | std::ios::trunc); junk << "again"; }
    auto again = SqliteStore::Open(m_path);
    EXPECT_EQ(again->MovedAsidePath(), m_path + ".damaged-2");
}

TEST_F(StoreFile, AValueOfTheWrongKindReadsAsTheDefaultWithALogLine) {
    auto store = SqliteStore::Open(m_path);
    // Read first, so that a remembered number would show through the text written over it.
    store->SetInt("LEVEL", 7);
    ASSERT_EQ(store->GetInt("LEVEL", 1), 7);
    store->SetText("LEVEL", "seven");
    LogCapture capture;
    EXPECT_EQ(store->GetInt("LEVEL", 1), 1);
    EXPECT_TRUE(capture.Contains("LEVEL"));
}
