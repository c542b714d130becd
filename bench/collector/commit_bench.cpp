// The SQLite store's commit alone, in batches of 1, 16, 64 and 256 reports (the control's
// request, as bench/collector/run sends it), and the flush that makes a commit durable. The
// "per report" counter is the time a report costs the writer thread; the files go when the
// benchmark ends.

#include "collector/report_parser.h"
#include "collector/sqlite_store.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace kavo::collector;

constexpr std::string_view kQuery =
    "ID=kim01&LRN=R7&LHF=0&IP=10.0.0.1&LCD=LC1&UCD=U1&TM=2026-12-18&ET=20&B1=1&B2=1&B3=1&B4=1&"
    "B5=1&B6=1&B7=0&B8=0&B9=0&B10=0&T1=3&T2=6&T3=9&T4=12&T5=15&T6=18&T7=0&T8=0&T9=0&T10=0";

// A fresh database in a folder of its own, removed with the object.
class Database {
public:
    Database()
        : m_folder(std::filesystem::temp_directory_path() /
                   ("kavo-bench-commit-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(m_folder);
    }
    ~Database() { std::filesystem::remove_all(m_folder); }
    std::string file() const { return (m_folder / "reports.db").string(); }

private:
    std::filesystem::path m_folder;
};

std::vector<Arrival> arrivals(std::size_t count) {
    ParsedReport parsed = ReportParser::parse(kQuery);
    std::vector<Arrival> batch(count, Arrival{"2027-01-04T18:00:00.000Z", "/rep.asp",
                                              std::string(kQuery), std::nullopt, *parsed.report});
    return batch;
}

void commitBatches(benchmark::State& state, bool durable) {
    Database database;
    SqliteStore store(database.file());
    std::string error;
    if (!store.open(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::vector<Arrival> batch = arrivals(std::size_t(state.range(0)));
    std::vector<Stored> outcomes;
    for (auto _ : state) {
        if (!store.commit(batch, {}, outcomes, error) || (durable && !store.makeDurable(error))) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    state.counters["per report"] =
        benchmark::Counter(double(state.iterations()) * double(batch.size()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SqliteCommit(benchmark::State& state) {
    commitBatches(state, false);
}
BENCHMARK(BM_SqliteCommit)->Arg(1)->Arg(16)->Arg(64)->Arg(256)->UseRealTime();

void BM_SqliteCommitAndFlush(benchmark::State& state) {
    commitBatches(state, true);
}
BENCHMARK(BM_SqliteCommitAndFlush)->Arg(1)->Arg(16)->Arg(64)->Arg(256)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
