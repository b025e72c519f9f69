// The fair-level report: the autopilot flies one mission for each (level, seed), headless on the
// simulated clock, through the touch controls only, and the report says per bucket of ten levels
// how many it passed, how many without a fall, how long they took and how often it fell.
//
//   fair_levels [--seeds N] [--ranks 1,5,10,...] [--csv FILE] [--minutes M] [--verbose]
#include "app/AppOptions.h"
#include "app/Application.h"
#include "game/autopilot/Autopilot.h"
#include "game/scene/GameScene.h"
#include "storage/SqliteStore.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Mission {
    int rank = 0;
    uint32_t seed = 0;
    bool passed = false;
    int falls = 0;
    double seconds = 0.0;
    std::string line;
};

Mission Fly(int inRank, uint32_t inSeed, double inLimit, const std::filesystem::path& inDir) {
    const std::filesystem::path store = inDir / fmt::format("fair-{}-{}.db", inRank, inSeed);
    std::filesystem::remove(store);
    lj::AppOptions options;
    options.headless = true;
    options.storePath = store.string();
    options.seed = inSeed;
    Mission mission{inRank, inSeed, false, 0, 0.0, {}};
    {
        lj::Application app(options);
        Autopilot* pilot = nullptr;
        app.Load(kGameSceneName, [&](lj::Scene& ioScene) {
            BuildGameScene(ioScene);
            pilot = &AuthorAutopilot(ioScene, false);
        });
        lj::ProgressStore::Current().SetInt("LEVEL", inRank);
        lj::ProgressStore::Current().SetInt("DISPLAY_LEVEL", inRank);
        pilot->Print = [&](std::string_view inLine) { mission.line = std::string(inLine); };
        const std::shared_ptr<AutoplayTally> tally = pilot->Tally;
        const double start = app.GetScene().Time().time;
        while (tally->played == 0 && app.GetScene().Time().time - start < inLimit)
            app.AdvanceFrame(lj::Application::kHeadlessFrame);
        mission.passed = tally->passed > 0;
        mission.falls = tally->falls;
        mission.seconds = app.GetScene().Time().time - start;
        if (tally->played == 0) mission.line = fmt::format("mission {} failed: out of time", inRank);
    }
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(store.string() + suffix);
    return mission;
}

std::vector<int> ParseRanks(const std::string& inList) {
    std::vector<int> ranks;
    std::stringstream stream(inList);
    for (std::string item; std::getline(stream, item, ',');) ranks.push_back(std::atoi(item.c_str()));
    return ranks;
}

} // namespace

int main(int argc, char** argv) {
    int seeds = 20;
    std::vector<int> ranks{1, 5, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    std::string csvPath;
    double minutes = 15.0;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--seeds" && hasValue)
            seeds = std::atoi(argv[++i]);
        else if (arg == "--ranks" && hasValue)
            ranks = ParseRanks(argv[++i]);
        else if (arg == "--csv" && hasValue)
            csvPath = argv[++i];
        else if (arg == "--minutes" && hasValue)
            minutes = std::atof(argv[++i]);
        else if (arg == "--verbose")
            verbose = true;
        else {
            std::fprintf(stderr,
                         "usage: fair_levels [--seeds N] [--ranks 1,5,10] [--csv FILE] [--minutes M] [--verbose]\n");
            return 2;
        }
    }
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / fmt::format("fair-levels-{}", ::getpid());
    std::filesystem::create_directories(dir);

    struct Bucket {
        int missions = 0, clean = 0, passed = 0, falls = 0;
        double seconds = 0.0;
    };
    std::map<int, Bucket> buckets;
    std::FILE* csv = csvPath.empty() ? nullptr : std::fopen(csvPath.c_str(), "w");
    if (csv != nullptr) std::fputs("rank,seed,passed,falls,game_seconds\n", csv);
    for (int rank : ranks)
        for (int seed = 1; seed <= seeds; ++seed) {
            const Mission m = Fly(rank, static_cast<uint32_t>(seed), minutes * 60.0, dir);
            Bucket& b = buckets[(rank - 1) / 10];
            ++b.missions;
            b.passed += m.passed ? 1 : 0;
            b.clean += m.passed && m.falls == 0 ? 1 : 0;
            b.falls += m.falls;
            b.seconds += m.seconds;
            if (verbose || !m.passed) std::fprintf(stderr, "level %d seed %d: %s\n", rank, seed, m.line.c_str());
            if (csv != nullptr)
                std::fprintf(csv, "%d,%d,%d,%d,%.2f\n", rank, seed, m.passed ? 1 : 0, m.falls, m.seconds);
        }
    if (csv != nullptr) std::fclose(csv);
    std::filesystem::remove_all(dir);

    std::printf("%-10s %9s %14s %9s %12s %14s\n", "levels", "missions", "no fall", "passed", "mean game s",
                "falls/mission");
    for (const auto& [bucket, b] : buckets)
        std::printf("%3d-%-6d %9d %13.1f%% %8.1f%% %12.1f %14.2f\n", bucket * 10 + 1, bucket * 10 + 10, b.missions,
                    100.0 * b.clean / b.missions, 100.0 * b.passed / b.missions, b.seconds / b.missions,
                    static_cast<double>(b.falls) / b.missions);
    return 0;
}
