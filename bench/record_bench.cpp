// The practice record: what one question's row costs the frame it is written
// in, also while another process holds the file in a write transaction (goal:
// the frame never waits more than 1 ms), 10,000 rows in a row, and the
// report's reading of a full record.
#include "record/PracticeRecord.h"
#include "record/PracticeSummary.h"
#include "record/Sqlite.h"

#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct TempRecord {
    TempRecord() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tallydoo-record-bench-XXXXXX").string();
        if (::mkdtemp(tmpl.data())) dir = tmpl;
        file = (dir / tallydoo::PracticeRecord::kFile).string();
    }
    ~TempRecord() {
        record.close();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::string file;
    tallydoo::PracticeRecord record;
};

tallydoo::AnsweredQuestion question(int i) {
    tallydoo::AnsweredQuestion q;
    q.op = 1 + i % 5;
    q.operand1 = i % 11;
    q.operand2 = (i / 11) % 11;
    q.sign = "+-x/"[i % 4];
    q.expected = q.operand1 + q.operand2;
    q.entries = std::to_string(q.expected);
    q.resolution = i % 7 ? tallydoo::Resolution::Right : tallydoo::Resolution::Hit;
    q.msToRight = q.resolution == tallydoo::Resolution::Right ? 800 + (i * 37) % 9000 : -1;
    return q;
}

// One question's row as the adventure writes it when the question resolves.
void BM_RecordOneAnswer(benchmark::State& state) {
    TempRecord t;
    if (!t.record.open(t.file, "bench")) state.SkipWithError("no record");
    int i = 0;
    for (auto _ : state) t.record.add(question(i++));
    state.counters["rows"] = static_cast<double>(t.record.counts().answers);
}
BENCHMARK(BM_RecordOneAnswer)->Unit(benchmark::kMicrosecond);

// Another process (a parent's database browser, say) holds the record in a
// write transaction the whole time: each row waits in memory, and the frame
// that writes it must not wait on the file. "worst_ms" is the longest add().
void BM_RecordOneAnswerWhileAnotherProcessWrites(benchmark::State& state) {
    TempRecord t;
    if (!t.record.open(t.file, "bench")) state.SkipWithError("no record");
    int ready[2], release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0) state.SkipWithError("no pipe");
    const pid_t holder = ::fork();
    if (holder == 0) {
        ::close(release[1]);
        std::string why;
        tallydoo::sql::Connection db = tallydoo::sql::open(t.file, SQLITE_OPEN_READWRITE, why);
        const char held = db && tallydoo::sql::exec(db.get(), "BEGIN IMMEDIATE", why) ? 1 : 0;
        (void)!::write(ready[1], &held, 1);
        char byte;
        (void)!::read(release[0], &byte, 1);  // until the parent is done
        ::_exit(0);
    }
    ::close(release[0]);
    ::close(ready[1]);
    char held = 0;
    if (holder < 0 || ::read(ready[0], &held, 1) != 1 || !held) state.SkipWithError("the other process holds nothing");
    double worst = 0;
    int i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        t.record.add(question(i++));
        worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["worst_ms"] = worst;
    state.counters["waiting"] = static_cast<double>(t.record.waiting());
    ::close(release[1]);
    ::waitpid(holder, nullptr, 0);
    ::close(ready[0]);
}
BENCHMARK(BM_RecordOneAnswerWhileAnotherProcessWrites)->Unit(benchmark::kMicrosecond)->Iterations(1000);

void BM_Record10000Answers(benchmark::State& state) {
    for (auto _ : state) {
        TempRecord t;
        if (!t.record.open(t.file, "bench")) state.SkipWithError("no record");
        for (int i = 0; i < 10'000; ++i) t.record.add(question(i));
    }
}
BENCHMARK(BM_Record10000Answers)->Unit(benchmark::kMillisecond)->Iterations(1);

// A record at its bound of 200,000 answers, closed, as a child's years of play leave it.
void fillToTheBound(TempRecord& t) {
    t.record.open(t.file, "bench");
    t.record.close();
    std::string why;
    tallydoo::sql::Connection db = tallydoo::sql::open(t.file, SQLITE_OPEN_READWRITE, why);
    tallydoo::sql::exec(db.get(), "BEGIN", why);
    tallydoo::sql::Statement s = tallydoo::sql::prepare(
        db.get(),
        "INSERT INTO answers(profile, played_at, operator, level, character, operand1, operand2, sign, kind,"
        " expected, entries, outcome, ms) VALUES('bench', printf('2027-01-%02d 10:00:00', 1 + ?1 % 28), 1 + ?1 % 5, 1,"
        " 1, ?1 % 11, (?1 / 11) % 11, substr('+-x/', 1 + ?1 % 4, 1), 1, 0, '', iif(?1 % 7, 'right', 'hit'),"
        " iif(?1 % 7, 800 + (?1 * 37) % 9000, NULL))",
        why);
    for (int i = 0; i < static_cast<int>(tallydoo::PracticeRecord::kMostAnswers); ++i) {
        sqlite3_bind_int(s.get(), 1, i);
        sqlite3_step(s.get());
        sqlite3_reset(s.get());
    }
    tallydoo::sql::exec(db.get(), "COMMIT", why);
}

// What the parents' report reads of a full record.
void BM_SummaryOf200000Answers(benchmark::State& state) {
    TempRecord t;
    fillToTheBound(t);
    std::string why;
    for (auto _ : state) {
        stagekit::Value out;
        if (!tallydoo::practiceSummary(t.file, "2027-01-29", out, why)) state.SkipWithError(why.c_str());
        if (out["answers"].asInt() != tallydoo::PracticeRecord::kMostAnswers) state.SkipWithError("rows missing");
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_SummaryOf200000Answers)->Unit(benchmark::kMillisecond)->Iterations(3);

// What opening a full record costs the launch: its checks (a quick check of
// every page, whose file it is) and its counts.
void BM_OpenRecordOf200000Answers(benchmark::State& state) {
    TempRecord t;
    fillToTheBound(t);
    for (auto _ : state) {
        if (!t.record.open(t.file, "bench") || t.record.counts().answers != tallydoo::PracticeRecord::kMostAnswers)
            state.SkipWithError("the record was not kept");
        t.record.close();
    }
}
BENCHMARK(BM_OpenRecordOf200000Answers)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
