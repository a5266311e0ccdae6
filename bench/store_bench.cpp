// The desktop store's writer thread as a game drives it: one turn's batch (the two records and
// the kept run of a full board) written as one transaction to a SQLite file on the data disk,
// synced as the player's store is. Reports the time per batch and the log's largest size
// (walPeakKiB), which is what a nearly full disk has to hold besides the store:
//   build/bench/store_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "platform/sqlite/sqlite_store_backend.h"
#include "platform/store/store_backend.h"

namespace bs {
namespace {
namespace fs = std::filesystem;

// About the size of a full board's kept run (nine rows of bricks, their lives and places).
constexpr size_t kRunBytes = 8 * 1024;

// A folder beside the system's other temporary files, on the disk the player's store would be.
class BenchFolder {
public:
    BenchFolder() : path_(fs::temp_directory_path() / ("brickshot-store-bench-" + std::to_string(std::random_device{}()))) {
        fs::create_directories(path_);
    }
    ~BenchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void BM_StoreTurnWrite(benchmark::State& state) {
    BenchFolder folder;
    const fs::path file = folder.path() / "store.sqlite3", log = file.string() + "-wal";
    Result<OpenedStore, StoreError> opened = SqliteStoreBackend().Open(file, StoreAccess::readWrite);
    if (!opened) {
        state.SkipWithError(opened.error().message.c_str());
        return;
    }
    StoreFile& store = *opened->file;
    std::string run(kRunBytes, 'r');
    long long turn = 0;
    uintmax_t walPeak = 0;
    for (auto _ : state) {
        ++turn;
        // Every turn's kept run differs from the last: its lives and places move.
        for (size_t i = static_cast<size_t>(turn) % 64; i < run.size(); i += 64) run[i] = static_cast<char>('a' + turn % 26);
        StoreChanges batch{{"LIFETIMESCORE", StoreValue(turn)}, {"HIGHSCORE", StoreValue(turn)}, {"SAVEDRUN", StoreValue(run)}};
        if (Result<void, StoreError> written = store.Write(batch); !written) {
            state.SkipWithError(written.error().message.c_str());
            return;
        }
        state.PauseTiming();
        std::error_code ec;
        walPeak = std::max(walPeak, fs::file_size(log, ec));
        state.ResumeTiming();
    }
    state.counters["walPeakKiB"] = static_cast<double>(walPeak) / 1024.0;
}
BENCHMARK(BM_StoreTurnWrite)->Unit(benchmark::kMicrosecond)->Iterations(400);

}  // namespace
}  // namespace bs

BENCHMARK_MAIN();
