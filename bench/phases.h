// Shared parts of the benchmarks that race a phase against SQLite: every phase runs a few
// times on both sides and its fastest run counts, so that a passing burst of load on the
// machine does not decide a ratio; the SQLite database they race against; and the words
// of the generated cards.
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <span>
#include <string>

#include "platform/cp437.h"

namespace bench {

constexpr int kRuns = 3;

// Phase name -> fastest measured time in seconds.
inline std::map<std::string, double>& Seconds() {
  static std::map<std::string, double> seconds;
  return seconds;
}

// Times its scope as one run of a phase.
class PhaseTimer {
 public:
  explicit PhaseTimer(std::string name)
      : name_(std::move(name)), start_(std::chrono::steady_clock::now()) {}
  ~PhaseTimer() {
    const double time =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const auto [entry, first] = Seconds().try_emplace(name_, time);
    if (!first) entry->second = std::min(entry->second, time);
  }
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

// The database "bench.sqlite" in dir, set up alike for every benchmark: no waiting for
// the disk, the journal in memory.
inline sqlite3* OpenSqlite(const std::filesystem::path& dir) {
  sqlite3* db = nullptr;
  sqlite3_open((dir / "bench.sqlite").c_str(), &db);
  sqlite3_exec(db, "PRAGMA synchronous=OFF; PRAGMA journal_mode=MEMORY;", nullptr, nullptr,
               nullptr);
  return db;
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

}  // namespace bench
