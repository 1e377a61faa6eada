// Shared parts of the benchmarks that race a phase against SQLite: every phase runs a few
// times on both sides and its fastest run counts, so that a passing burst of load on the
// machine does not decide a ratio; the SQLite database they race against; and the words
// of the generated cards.
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <span>
#include <string>

#include "platform/cp437.h"

namespace bench {

constexpr int kRuns = 3;

// How many cards a benchmark's box holds: 200,000, or as many as WORTLUX_BENCH_CARDS says.
inline int CardCount() {
  static const int count = [] {
    const char* given = std::getenv("WORTLUX_BENCH_CARDS");
    const int n = given ? std::atoi(given) : 0;
    return n > 0 ? n : 200000;
  }();
  return count;
}

// Phase name -> fastest measured time in seconds.
inline std::map<std::string, double>& Seconds() {
  static std::map<std::string, double> seconds;
  return seconds;
}

// Keeps time as the phase's time when it is the fastest run so far.
inline void KeepFastest(const std::string& phase, double time) {
  const auto [entry, first] = Seconds().try_emplace(phase, time);
  if (!first) entry->second = std::min(entry->second, time);
}

inline double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times its scope as one run of a phase.
class PhaseTimer {
 public:
  explicit PhaseTimer(std::string name)
      : name_(std::move(name)), start_(std::chrono::steady_clock::now()) {}
  ~PhaseTimer() { KeepFastest(name_, SecondsSince(start_)); }
  PhaseTimer(const PhaseTimer&) = delete;
  PhaseTimer& operator=(const PhaseTimer&) = delete;

 private:
  std::string name_;
  std::chrono::steady_clock::time_point start_;
};

// One run per repetition, in real time.
inline void Phase(benchmark::internal::Benchmark* phase) {
  phase->Iterations(1)->Repetitions(kRuns)->Unit(benchmark::kMillisecond)->UseRealTime();
}

// The fastest time of "<side> <phase>" over that of "sqlite <phase>".
// Runs every registered phase and prints the fastest time of each.
inline void RunPhases(int& argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const auto& [phase, time] : Seconds()) std::printf("%-15s %8.3f s\n", phase.c_str(), time);
}

inline double Ratio(const std::string& side, const std::string& phase) {
  const double sqlite = Seconds()["sqlite " + phase];
  return sqlite > 0 ? Seconds()[side + " " + phase] / sqlite : 0;
}

// How the SQLite side waits for the disk, chosen to match what our side does in a race.
enum class Sync {
  // Nothing waits for the disk: synchronous=OFF, the journal in memory. Our side then
  // writes its files without a checkpoint.
  kUnsynced,
  // What the sqlite3 program does by default: every COMMIT is on the disk before it
  // returns (synchronous=FULL, the rollback journal in a file). Our side checkpoints
  // where SQLite commits.
  kDurable,
  // The same durability with the write-ahead log, SQLite's faster way for many small
  // transactions.
  kDurableWal,
};

inline void ExecSqlite(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::fprintf(stderr, "sqlite: %s: %s\n", sql.c_str(), error ? error : "?");
    sqlite3_free(error);
    std::exit(1);
  }
}

inline std::int64_t SqliteNumber(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  const std::int64_t n =
      sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
  sqlite3_finalize(statement);
  return n;
}

// The database "bench.sqlite" in dir, waiting for the disk as sync says.
inline sqlite3* OpenSqlite(const std::filesystem::path& dir, Sync sync) {
  sqlite3* db = nullptr;
  sqlite3_open((dir / "bench.sqlite").c_str(), &db);
  switch (sync) {
    case Sync::kUnsynced:
      ExecSqlite(db, "PRAGMA synchronous=OFF; PRAGMA journal_mode=MEMORY;");
      break;
    case Sync::kDurable:
      ExecSqlite(db, "PRAGMA synchronous=FULL; PRAGMA journal_mode=DELETE;");
      break;
    case Sync::kDurableWal:
      ExecSqlite(db, "PRAGMA synchronous=FULL; PRAGMA journal_mode=WAL;");
      break;
  }
  return db;
}

// Our store reads its files through a memory map of each whole file, so the SQLite side
// that reads gets the same: a map of the whole database and a page cache that holds all
// of it, not SQLite's default of 2 MB.
inline void GiveWholeFile(sqlite3* db) {
  const std::int64_t bytes =
      SqliteNumber(db, "PRAGMA page_count") * SqliteNumber(db, "PRAGMA page_size");
  const std::int64_t kib = bytes / 1024 + 1;
  ExecSqlite(db, "PRAGMA mmap_size=" + std::to_string(2 * bytes + (1 << 20)) +
                     "; PRAGMA cache_size=-" + std::to_string(kib) + ";");
}

// The same database opened for reading, with the whole file at hand, inside one read
// transaction: SQLite would otherwise take and drop its file lock and look for a hot
// journal around every single lookup, which our store never does. CloseSqlite ends it.
inline sqlite3* OpenSqliteToRead(const std::filesystem::path& dir) {
  sqlite3* db = OpenSqlite(dir, Sync::kUnsynced);
  GiveWholeFile(db);
  ExecSqlite(db, "BEGIN");
  return db;
}

inline void CloseSqlite(sqlite3* db) {
  if (!sqlite3_get_autocommit(db)) ExecSqlite(db, "COMMIT");
  sqlite3_close(db);
}

// The columns of the SQLite side's table "cards": the word first, then the card's other
// texts, and from the 24th column on its numbers.
using Columns = std::span<const char* const>;

inline std::string ColumnList(Columns columns) {
  std::string list;
  for (const char* column : columns) list += (list.empty() ? "" : ", ") + std::string(column);
  return list;
}

// Makes the table "cards" with a unique index on the word.
inline void CreateCardTable(sqlite3* db, Columns columns) {
  constexpr std::size_t kTextColumns = 23;
  std::string create = "CREATE TABLE cards (";
  for (std::size_t i = 0; i < columns.size(); ++i) {
    create +=
        std::string(i == 0 ? "" : ", ") + columns[i] + (i < kTextColumns ? " TEXT" : " INTEGER");
  }
  create += "); CREATE UNIQUE INDEX cards_word ON cards (vokabel);";
  sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
}

// verb ("INSERT", "INSERT OR IGNORE") of one row into every column, as "?" parameters.
inline std::string InsertSql(const char* verb, Columns columns) {
  std::string sql = std::string(verb) + " INTO cards (" + ColumnList(columns) + ") VALUES (?";
  for (std::size_t i = 1; i < columns.size(); ++i) sql += ", ?";
  return sql + ")";
}

// Words of 3..40 characters with umlauts and accents, all distinct (n makes them so).
inline std::string MakeWord(std::mt19937& random, int n) {
  static const std::string letters = "abcdefghijklmnopqrstuvwxyz" + Cp("äöüßéèàç") + "ABCDEFGHIJ";
  std::uniform_int_distribution<int> length(3, 36);
  std::uniform_int_distribution<std::size_t> letter(0, letters.size() - 1);
  std::string word(length(random), ' ');
  for (char& c : word) c = letters[letter(random)];
  return word + std::to_string(n);
}

// Words of 4..30 lower-case letters with a running number, so all are distinct and spread
// over the alphabet as a vocabulary is.
inline std::string MakeLetterWord(std::mt19937& random, int n) {
  static const std::string letters = "abcdefghijklmnopqrstuvwxyz";
  std::uniform_int_distribution<int> length(4, 30);
  std::uniform_int_distribution<std::size_t> letter(0, letters.size() - 1);
  std::string word;
  for (int i = length(random); i > 0; --i) word.push_back(letters[letter(random)]);
  return word + " " + std::to_string(n);
}

// The scratch directory of one run of the benchmark program name.
inline std::filesystem::path RunDirectory(const std::string& name) {
  return std::filesystem::temp_directory_path() /
         ("wl_" + name + "_bench_" + std::to_string(::getpid()));
}

}  // namespace bench
