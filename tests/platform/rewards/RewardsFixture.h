#pragma once

#include "rewards/DailyRewardCalendar.h"
#include "rewards/FixedWallClock.h"
#include "storage/SqliteStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

// A real store file in a fresh temp folder, a clock standing at 2019-03-01 18:04:05 +02:00, and a
// calendar of the default week over both.
class RewardsFixture : public ::testing::Test {
protected:
    using Hours = std::chrono::hours;

    void SetUp() override {
        m_dir =
            std::filesystem::temp_directory_path() / ("ledgejet-rewards-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        OpenStore();
    }
    void TearDown() override {
        calendar.reset();
        store.reset();
        std::filesystem::remove_all(m_dir);
    }

    // (Re)opens the store file and makes a calendar over it, as a new launch would.
    void OpenStore() {
        calendar.reset();
        store.reset();
        store = lj::SqliteStore::Open((m_dir / "progress.db").string());
        calendar = std::make_unique<lj::DailyRewardCalendar>(*store, clock, lj::DailyRewardCalendar::DefaultRewards());
    }

    static lj::WallTime Start() {
        // 2019-03-01T18:04:05+02:00 is 16:04:05 UTC, 1551456245 s after the epoch.
        return {std::chrono::system_clock::time_point(std::chrono::seconds(1551456245)), std::chrono::minutes(120)};
    }

    lj::FixedWallClock clock{Start()};
    std::unique_ptr<lj::SqliteStore> store;
    std::unique_ptr<lj::DailyRewardCalendar> calendar;

private:
    std::filesystem::path m_dir;
};
