// The record store against SQLite on a dictionary-sized box: 200,000 words, each with a
// 200-byte record, added, looked up in shuffled order and walked in key order. Both
// sides run in this process, one after the other, once each; the last line compares.
// Neither side waits for the disk: the store writes without a checkpoint, SQLite inserts
// in one transaction with synchronous=OFF and the journal in memory. For the lookups and
// the walk the store reads its memory-mapped files, and SQLite gets the same: a map of
// its whole file and a page cache that holds all of it, and both run in one read
// transaction, so that SQLite does not lock its file for every lookup.
//
// Run: build-<you>/bench/store_bench   (files go to a scratch directory under $TMPDIR)
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "phases.h"
#include "store/keyedtable.h"

namespace {

constexpr int kWords = 200000;
constexpr int kRecordSize = 200;
constexpr int kKeyLength = 71;

using Record = std::array<std::uint8_t, kRecordSize>;

std::vector<std::string> words;     // in creation order, which is random order
std::vector<std::string> shuffled;  // the order of the lookups

enum Phase { kInsert, kLookup, kWalk, kPhases };
double storeSeconds[kPhases];
double sqliteSeconds[kPhases];

// Words of 3..40 letters, about one letter in eight an umlaut or accented letter (CP437).
void MakeWords() {
  const std::string plain = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const std::string accented = "\x84\x94\x81\x8E\x99\x9A\xE1\x82\x8A\x85\x87\xA4\x83\x88\x93";
  std::mt19937 random(20260101);
  std::unordered_set<std::string> seen;
  while (static_cast<int>(words.size()) < kWords) {
    const int length = 3 + static_cast<int>(random() % 38);
    std::string word;
    for (int i = 0; i < length; ++i) {
      word +=
          random() % 8 == 0 ? accented[random() % accented.size()] : plain[random() % plain.size()];
    }
    if (seen.insert(word).second) words.push_back(word);
  }
  shuffled = words;
  std::shuffle(shuffled.begin(), shuffled.end(), random);
}

Record RecordOf(const std::string& word) {
  Record r;
  r.fill(static_cast<std::uint8_t>(word.size()));
  std::memcpy(r.data(), word.data(), std::min<std::size_t>(word.size(), kRecordSize));
  return r;
}

// Runs one phase once under the benchmark's clock and keeps its time.
template <typename Fn>
void Timed(benchmark::State& state, double& seconds, Fn fn) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    fn(state);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
  }
  state.counters["per_word_ns"] = seconds * 1e9 / kWords;
}

// --- the store -------------------------------------------------------------------

store::KeyedTable table;

void StoreInsert(benchmark::State& state) {
  store::StoreInit();
  store::KeyEncodeHook = store::IdentityKey;
  store::KeyDecodeHook = store::IdentityKey;
  store::MakeTable(table, "BENCH.DAT", kRecordSize, "BENCH.WLX", kKeyLength);
  Timed(state, storeSeconds[kInsert], [](benchmark::State& s) {
    for (const std::string& word : words) {
      std::string key = word;
      const Record r = RecordOf(word);
      store::AddByKey(table, r.data(), key);
      if (!store::StoreOK) s.SkipWithError("AddByKey failed");
    }
  });
}

void StoreLookup(benchmark::State& state) {
  Timed(state, storeSeconds[kLookup], [](benchmark::State& s) {
    Record r;
    for (const std::string& word : shuffled) {
      std::string key = word;
      store::GetByKey(table, r.data(), key, true);
      if (!store::StoreOK || r[0] != static_cast<std::uint8_t>(word[0])) {
        s.SkipWithError("GetByKey failed");
      }
    }
  });
}

void StoreWalk(benchmark::State& state) {
  Timed(state, storeSeconds[kWalk], [](benchmark::State& s) {
    Record r;
    int count = 0;
    std::int32_t ref = 0;
    std::string key;
    store::ResetTable(table);
    for (store::StepForward(table.Index, ref, key); store::StoreOK;
         store::StepForward(table.Index, ref, key)) {
      store::GetRecord(table.Data, ref, r.data());
      ++count;
    }
    if (count != kWords) s.SkipWithError("walk missed words");
  });
  store::CloseTable(table);
}

// --- SQLite ----------------------------------------------------------------------

sqlite3* db = nullptr;

void Exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::fprintf(stderr, "sqlite: %s: %s\n", sql, error);
    std::exit(1);
  }
}

sqlite3_stmt* Prepare(const char* sql) {
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  return statement;
}

void SqliteInsert(benchmark::State& state) {
  sqlite3_open("bench.sqlite", &db);
  Exec("PRAGMA synchronous=OFF");
  Exec("PRAGMA journal_mode=MEMORY");
  Exec("CREATE TABLE cards(word BLOB NOT NULL, data BLOB NOT NULL)");
  Exec("CREATE UNIQUE INDEX cards_word ON cards(word)");
  Timed(state, sqliteSeconds[kInsert], [](benchmark::State& s) {
    sqlite3_stmt* insert = Prepare("INSERT INTO cards(word, data) VALUES(?, ?)");
    Exec("BEGIN");
    for (const std::string& word : words) {
      const Record r = RecordOf(word);
      sqlite3_bind_blob(insert, 1, word.data(), static_cast<int>(word.size()), SQLITE_STATIC);
      sqlite3_bind_blob(insert, 2, r.data(), kRecordSize, SQLITE_STATIC);
      if (sqlite3_step(insert) != SQLITE_DONE) s.SkipWithError("insert failed");
      sqlite3_reset(insert);
    }
    Exec("COMMIT");
    sqlite3_finalize(insert);
  });
}

// In one read transaction, as bench::OpenSqliteToRead explains.
void SqliteLookup(benchmark::State& state) {
  bench::GiveWholeFile(db);
  Exec("BEGIN");
  Timed(state, sqliteSeconds[kLookup], [](benchmark::State& s) {
    sqlite3_stmt* select = Prepare("SELECT data FROM cards WHERE word = ?");
    Record r;
    for (const std::string& word : shuffled) {
      sqlite3_bind_blob(select, 1, word.data(), static_cast<int>(word.size()), SQLITE_STATIC);
      if (sqlite3_step(select) != SQLITE_ROW) s.SkipWithError("lookup failed");
      std::memcpy(r.data(), sqlite3_column_blob(select, 0), kRecordSize);
      sqlite3_reset(select);
    }
    sqlite3_finalize(select);
    benchmark::DoNotOptimize(r);
  });
}

void SqliteWalk(benchmark::State& state) {
  Timed(state, sqliteSeconds[kWalk], [](benchmark::State& s) {
    sqlite3_stmt* walk = Prepare("SELECT word, data FROM cards ORDER BY word");
    Record r;
    int count = 0;
    while (sqlite3_step(walk) == SQLITE_ROW) {
      std::memcpy(r.data(), sqlite3_column_blob(walk, 1), kRecordSize);
      ++count;
    }
    sqlite3_finalize(walk);
    benchmark::DoNotOptimize(r);
    if (count != kWords) s.SkipWithError("walk missed rows");
  });
  Exec("COMMIT");
  sqlite3_close(db);
}

void Register(const char* name, void (*fn)(benchmark::State&)) {
  benchmark::RegisterBenchmark(name, fn)->Iterations(1)->UseManualTime()->Unit(
      benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  const char* tmp = std::getenv("TMPDIR");
  std::string dirName = std::string(tmp ? tmp : "/tmp") + "/wlbenchXXXXXX";
  if (!mkdtemp(dirName.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(dirName);

  MakeWords();
  Register("store/insert", StoreInsert);
  Register("store/lookup", StoreLookup);
  Register("store/walk", StoreWalk);
  Register("sqlite/insert", SqliteInsert);
  Register("sqlite/lookup", SqliteLookup);
  Register("sqlite/walk", SqliteWalk);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::filesystem::current_path(old);
  std::filesystem::remove_all(dirName);
  const auto ratio = [](Phase p) {
    return sqliteSeconds[p] > 0 ? storeSeconds[p] / sqliteSeconds[p] : 0.0;
  };
  std::printf("store vs sqlite (time ratio, lower is better): insert=%.2f lookup=%.2f walk=%.2f\n",
              ratio(kInsert), ratio(kLookup), ratio(kWalk));
  return 0;
}
