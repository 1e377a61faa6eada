// The card level against SQLite, in one run: writing 200,000 cards of one to three
// chunks, reading every one of them exactly in shuffled order, walking the whole box in
// key order, and single commands of one card each, as a user enters cards. The SQLite
// side holds the same 26 fields in one table with a unique index on the word. Both
// sides wait for the disk alike:
//  - write: the card box checkpoints every 4096 cards once a second has passed since the
//    last checkpoint, as the program's long walks do, and at the end; SQLite commits its
//    transaction at the same cards and at the end, with synchronous=FULL.
//  - write_unsynced: the card box writes without a checkpoint, SQLite in one
//    transaction with synchronous=OFF.
//  - read, walk: nothing is written. Our files are memory-mapped whole, so SQLite gets a
//    map of its whole file and a cache that holds all of it, and reads in one read
//    transaction, so that it does not lock its file for every card.
//  - command: one card written and checkpointed, 200 times; SQLite inserts it in a
//    transaction of its own in WAL mode with synchronous=FULL, its fastest durable way.
// Every phase runs three times on both sides and its fastest run counts, so that a
// passing burst of load on the machine does not decide a ratio. Ends with the line of
// time ratios (card box / SQLite).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "cardbox/cardbox.h"
#include "phases.h"
#include "platform/cp437.h"
#include "store/recordfile.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCards = 200000;
constexpr int kCheckpointEvery = 4096;
constexpr auto kCheckpointInterval = std::chrono::seconds(1);
constexpr int kCommands = 200;

struct Workload {
  std::vector<std::string> words;
  std::vector<cardbox::CardRecord> cards;
  std::vector<int> shuffled;  // the read order
  fs::path dir;
};

// One to three chunks: a short card, one with two descriptions, one with help texts too.
cardbox::CardRecord MakeCard(std::mt19937& random, const std::string& word, int n) {
  cardbox::CardRecord card;
  card.Vokabel = word;
  card.Uebersetzung1 = "translation " + std::to_string(n);
  card.LetzteAbfrage = "311226";
  card.Richtig = static_cast<std::uint16_t>(n % 50);
  const int size = static_cast<int>(random() % 3);
  if (size >= 1) {
    card.Uebersetzung2 = "second translation";
    card.Beschreibung1 = std::string(60, 'd');
  }
  if (size >= 2) {
    card.Beschreibung2 = std::string(60, 'e');
    card.Hilfe1 = std::string(60, 'h');
    card.Zusatz1 = "z" + std::to_string(n % 1000);
  }
  return card;
}

Workload& TheWorkload() {
  static Workload workload = [] {
    Workload w;
    std::mt19937 random(1994);
    w.words.reserve(kCards);
    for (int n = 0; n < kCards; ++n) w.words.push_back(bench::MakeWord(random, n));
    for (int n = 0; n < kCards; ++n) w.cards.push_back(MakeCard(random, w.words[n], n));
    w.shuffled.resize(kCards);
    for (int n = 0; n < kCards; ++n) w.shuffled[n] = n;
    std::shuffle(w.shuffled.begin(), w.shuffled.end(), random);
    w.dir = fs::temp_directory_path() / ("wl_cardbox_bench_" + std::to_string(::getpid()));
    fs::remove_all(w.dir);
    fs::create_directories(w.dir);
    return w;
  }();
  return workload;
}

// ---- Card box ----

// The box every phase works on, as the program holds its current box.
cardbox::Box& BenchBox() {
  static cardbox::Box box;
  return box;
}

cardbox::BoxFiles& BenchFiles() {
  return BenchBox().files;
}

void OpenBenchBox() {
  cardbox::Box& box = BenchBox();
  box.name = (TheWorkload().dir / "BENCH").string();
  cardbox::CardRecord current;
  cardbox::OpenRequest request;
  request.textImportPending = true;
  cardbox::OpenBox(box, current, request);
}

// Each run writes a new box.
void RemoveBenchBox() {
  for (const char* extension : {".DAT", ".WLX", ".VO2", ".TAG", ".INF"}) {
    fs::remove(TheWorkload().dir / (std::string("BENCH") + extension));
  }
}

// Whether the card box writes checkpoint at the cards where the program's long walks do:
// every kCheckpointEvery cards once kCheckpointInterval has passed since the last one.
class CheckpointSchedule {
 public:
  bool Due(int written) {
    if (written % kCheckpointEvery != 0) return false;
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ < kCheckpointInterval) return false;
    last_ = now;
    return true;
  }

 private:
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

void WriteBenchBox(const char* phase, bool durable) {
  Workload& w = TheWorkload();
  RemoveBenchBox();
  store::StoreInit();
  cardbox::InstallSortKeyHooks();
  bench::PhaseTimer timer(phase);
  OpenBenchBox();
  CheckpointSchedule schedule;
  for (int n = 0; n < kCards; ++n) {
    cardbox::WriteCard(BenchFiles(), w.cards[n], w.words[n], true);
    if (durable && schedule.Due(n + 1)) cardbox::Checkpoint(BenchFiles());
  }
  if (durable) cardbox::Checkpoint(BenchFiles());
  cardbox::CloseBox(BenchBox());
}

void CardboxWriteUnsynced(benchmark::State& state) {
  for (auto _ : state) WriteBenchBox("cardbox write_unsynced", false);
}

// Last of the two, so that the box the later phases read was written with checkpoints.
void CardboxWrite(benchmark::State& state) {
  Workload& w = TheWorkload();
  for (auto _ : state) WriteBenchBox("cardbox write", true);
  int perSize[5] = {0, 0, 0, 0, 0};
  for (const auto& card : w.cards) {
    const std::size_t chunks = cardbox::PackSlots(cardbox::CardToSlots(card)).size();
    ++perSize[std::min<std::size_t>(chunks, 4)];
  }
  for (int chunks = 1; chunks <= 4; ++chunks) {
    state.counters["cards_of_" + std::to_string(chunks) + "_chunks"] = perSize[chunks];
  }
}

void CardboxRead(benchmark::State& state) {
  Workload& w = TheWorkload();
  for (auto _ : state) {
    OpenBenchBox();
    if (BenchFiles().cardCount != kCards) state.SkipWithError("box incomplete");
    int found = 0;
    {
      bench::PhaseTimer timer("cardbox read");
      cardbox::CardRecord card;
      for (int n : w.shuffled) {
        std::string word = w.words[n];
        cardbox::ReadCard(BenchFiles(), card, word, true);
        found += store::StoreOK ? 1 : 0;
        benchmark::DoNotOptimize(card);
      }
    }
    if (found != kCards) state.SkipWithError("cards missing");
    cardbox::CloseBox(BenchBox());
  }
}

// Opening the full box until its first card is the current card, as after the key on
// the information window.
void CardboxOpen(benchmark::State& state) {
  for (auto _ : state) {
    {
      bench::PhaseTimer timer("cardbox open");
      OpenBenchBox();
    }
    if (BenchFiles().cardCount != kCards) state.SkipWithError("box incomplete");
    cardbox::CloseBox(BenchBox());
  }
}

// A card entered, a checkpoint: one command as the user gives it, in a full box.
void CardboxCommand(benchmark::State& state) {
  Workload& w = TheWorkload();
  for (auto _ : state) {
    OpenBenchBox();
    {
      bench::PhaseTimer timer("cardbox command");
      for (int n = 0; n < kCommands; ++n) {
        const std::string word = "Befehl" + std::to_string(n);
        cardbox::WriteCard(BenchFiles(), w.cards[n], word, true);
        cardbox::Checkpoint(BenchFiles());
      }
    }
    for (int n = 0; n < kCommands; ++n) {
      cardbox::DeleteCardRecords(BenchFiles(), "Befehl" + std::to_string(n), true);
    }
    cardbox::CloseBox(BenchBox());
  }
}

void CardboxWalk(benchmark::State& state) {
  for (auto _ : state) {
    OpenBenchBox();
    int walked = 0;
    {
      bench::PhaseTimer timer("cardbox walk");
      cardbox::CardRecord card;
      std::string word;
      for (;;) {
        cardbox::NextCard(BenchFiles(), card, word);
        if (!store::StoreOK) break;
        ++walked;
        benchmark::DoNotOptimize(card);
      }
    }
    if (walked != kCards) state.SkipWithError("walk incomplete");
    cardbox::CloseBox(BenchBox());
  }
}

// ---- SQLite ----

const char* const kColumns[26] = {
    "vokabel",       "uebersetzung1", "uebersetzung2", "uebersetzung3", "uebersetzung4",
    "uebersetzung5", "beschreibung1", "beschreibung2", "beschreibung3", "beschreibung4",
    "beschreibung5", "hilfe1",        "hilfe2",        "voicemaker",    "soundblaster",
    "hilfe3",        "hilfe4",        "hilfe5",        "zusatz1",       "zusatz3",
    "zusatz2",       "zusatz4",       "letzteabfrage", "reserve",       "richtig",
    "falsch"};

sqlite3* OpenSqlite(bench::Sync sync) {
  return bench::OpenSqlite(TheWorkload().dir, sync);
}

sqlite3* OpenSqliteToRead() {
  return bench::OpenSqliteToRead(TheWorkload().dir);
}

// slots must stay alive until the statement has run.
void BindCard(sqlite3_stmt* insert, const cardbox::CardRecord& card,
              const cardbox::SlotTexts& slots) {
  for (int i = 0; i < 23; ++i) {
    sqlite3_bind_text(insert, i + 1, slots[i].data(), static_cast<int>(slots[i].size()),
                      SQLITE_STATIC);
  }
  sqlite3_bind_int(insert, 24, card.Reserve);
  sqlite3_bind_int(insert, 25, card.Richtig);
  sqlite3_bind_int(insert, 26, card.Falsch);
}

std::string Text(sqlite3_stmt* row, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
  return text == nullptr
             ? std::string()
             : std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, column)));
}

// The row as a card, as the program would need it.
cardbox::CardRecord RowToCard(sqlite3_stmt* row) {
  cardbox::SlotTexts slots;
  for (int i = 0; i < 23; ++i) slots[i] = Text(row, i);
  cardbox::CardRecord card;
  cardbox::SlotsToCard(slots, card);
  card.Reserve = static_cast<std::uint16_t>(sqlite3_column_int(row, 23));
  card.Richtig = static_cast<std::uint16_t>(sqlite3_column_int(row, 24));
  card.Falsch = static_cast<std::uint16_t>(sqlite3_column_int(row, 25));
  return card;
}

sqlite3_stmt* PrepareInsert(sqlite3* db) {
  const std::string sql = bench::InsertSql("INSERT", kColumns);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &insert, nullptr);
  return insert;
}

bool InsertCard(sqlite3_stmt* insert, const cardbox::CardRecord& card) {
  const cardbox::SlotTexts slots = cardbox::CardToSlots(card);
  BindCard(insert, card, slots);
  const bool done = sqlite3_step(insert) == SQLITE_DONE;
  sqlite3_reset(insert);
  return done;
}

// Durable: a commit wherever the card box checkpoints.
void WriteSqlite(benchmark::State& state, const char* phase, bench::Sync sync) {
  Workload& w = TheWorkload();
  fs::remove(w.dir / "bench.sqlite");
  bench::PhaseTimer timer(phase);
  sqlite3* db = OpenSqlite(sync);
  bench::CreateCardTable(db, kColumns);
  bench::ExecSqlite(db, "BEGIN");
  sqlite3_stmt* insert = PrepareInsert(db);
  CheckpointSchedule schedule;
  for (int n = 0; n < kCards; ++n) {
    if (!InsertCard(insert, w.cards[n])) state.SkipWithError("insert failed");
    if (sync != bench::Sync::kUnsynced && schedule.Due(n + 1)) {
      bench::ExecSqlite(db, "COMMIT; BEGIN");
    }
  }
  sqlite3_finalize(insert);
  bench::ExecSqlite(db, "COMMIT");
  sqlite3_close(db);
}

void SqliteWriteUnsynced(benchmark::State& state) {
  for (auto _ : state) WriteSqlite(state, "sqlite write_unsynced", bench::Sync::kUnsynced);
}

void SqliteWrite(benchmark::State& state) {
  for (auto _ : state) WriteSqlite(state, "sqlite write", bench::Sync::kDurable);
}

// One card a transaction, each on the disk before the next, in the full table.
void SqliteCommand(benchmark::State& state) {
  Workload& w = TheWorkload();
  for (auto _ : state) {
    sqlite3* db = OpenSqlite(bench::Sync::kDurableWal);
    sqlite3_stmt* insert = PrepareInsert(db);
    {
      bench::PhaseTimer timer("sqlite command");
      for (int n = 0; n < kCommands; ++n) {
        cardbox::CardRecord card = w.cards[n];
        card.Vokabel = "Befehl" + std::to_string(n);
        bench::ExecSqlite(db, "BEGIN");
        if (!InsertCard(insert, card)) state.SkipWithError("insert failed");
        bench::ExecSqlite(db, "COMMIT");
      }
    }
    sqlite3_finalize(insert);
    bench::ExecSqlite(db, "DELETE FROM cards WHERE vokabel LIKE 'Befehl%'");
    bench::ExecSqlite(db, "PRAGMA journal_mode=DELETE");
    sqlite3_close(db);
  }
}

void SqliteRead(benchmark::State& state) {
  Workload& w = TheWorkload();
  for (auto _ : state) {
    sqlite3* db = OpenSqliteToRead();
    const std::string sql =
        "SELECT " + bench::ColumnList(kColumns) + " FROM cards WHERE vokabel = ?";
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &select, nullptr);
    int found = 0;
    {
      bench::PhaseTimer timer("sqlite read");
      for (int n : w.shuffled) {
        sqlite3_bind_text(select, 1, w.words[n].data(), static_cast<int>(w.words[n].size()),
                          SQLITE_STATIC);
        if (sqlite3_step(select) == SQLITE_ROW) {
          cardbox::CardRecord card = RowToCard(select);
          benchmark::DoNotOptimize(card);
          ++found;
        }
        sqlite3_reset(select);
      }
    }
    if (found != kCards) state.SkipWithError("rows missing");
    sqlite3_finalize(select);
    bench::CloseSqlite(db);
  }
}

void SqliteWalk(benchmark::State& state) {
  for (auto _ : state) {
    sqlite3* db = OpenSqliteToRead();
    const std::string sql =
        "SELECT " + bench::ColumnList(kColumns) + " FROM cards ORDER BY vokabel";
    sqlite3_stmt* select = nullptr;
    int walked = 0;
    {
      bench::PhaseTimer timer("sqlite walk");
      sqlite3_prepare_v2(db, sql.c_str(), -1, &select, nullptr);
      while (sqlite3_step(select) == SQLITE_ROW) {
        cardbox::CardRecord card = RowToCard(select);
        benchmark::DoNotOptimize(card);
        ++walked;
      }
    }
    if (walked != kCards) state.SkipWithError("walk incomplete");
    sqlite3_finalize(select);
    bench::CloseSqlite(db);
  }
}

BENCHMARK(CardboxWriteUnsynced)->Apply(bench::Phase);
BENCHMARK(SqliteWriteUnsynced)->Apply(bench::Phase);
BENCHMARK(CardboxWrite)->Apply(bench::Phase);
BENCHMARK(SqliteWrite)->Apply(bench::Phase);
BENCHMARK(CardboxOpen)->Apply(bench::Phase);
BENCHMARK(CardboxRead)->Apply(bench::Phase);
BENCHMARK(SqliteRead)->Apply(bench::Phase);
BENCHMARK(CardboxWalk)->Apply(bench::Phase);
BENCHMARK(SqliteWalk)->Apply(bench::Phase);
BENCHMARK(CardboxCommand)->Apply(bench::Phase);
BENCHMARK(SqliteCommand)->Apply(bench::Phase);

}  // namespace

int main(int argc, char** argv) {
  bench::RunPhases(argc, argv);
  std::printf(
      "cardbox vs sqlite (time ratio, lower is better): write=%.2f write_unsynced=%.2f "
      "read=%.2f walk=%.2f command=%.2f\n",
      bench::Ratio("cardbox", "write"), bench::Ratio("cardbox", "write_unsynced"),
      bench::Ratio("cardbox", "read"), bench::Ratio("cardbox", "walk"),
      bench::Ratio("cardbox", "command"));
  std::printf("cardbox command with checkpoint: ms=%.2f\n",
              bench::Seconds()["cardbox command"] * 1000 / kCommands);
  std::printf("cardbox open: first_card_ms=%.0f\n", bench::Seconds()["cardbox open"] * 1000);
  fs::remove_all(TheWorkload().dir);
  return 0;
}
