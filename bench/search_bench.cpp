// The marking walks against SQLite, in one run, on a box of 200,000 cards (or as many as
// WORTLUX_BENCH_CARDS says): a search of each area that marks its hits (a part of the
// word; two rows of terms over the five translations; the same terms over the
// descriptions, help texts and additional fields), and the inversion of the marks with
// about half of the cards marked. The SQLite side holds the same cards in one table with
// a unique index on the word, a column for every searched field and a mark column; it
// marks with an UPDATE whose WHERE clause asks LIKE of the same columns, and inverts with
// an UPDATE of the mark column. Both sides end on the disk, as a command of the program
// does: the box is checkpointed after the walk (the inversion writes its new mark index
// to the disk on its own), and each UPDATE commits with synchronous=FULL. Our box files
// are memory-mapped whole, so SQLite gets a map of its whole file and a cache that holds
// all of it. Every phase runs three times on both sides and its fastest run counts. Ends
// with the line of time ratios (card box / SQLite).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "cardbox/cardbox.h"
#include "phases.h"
#include "platform/cp437.h"
#include "search/search.h"
#include "store/recordfile.h"

namespace {

namespace fs = std::filesystem;

constexpr int kVocabulary = 3000;

struct Workload {
  std::vector<cardbox::CardRecord> cards;
  std::vector<std::string> vocabulary;
  fs::path dir;
};

std::string MakeWord(std::mt19937& random, int minLength, int maxLength) {
  static const std::string letters = "abcdefghijklmnopqrstuvwxyz" + Cp("äöüß");
  std::uniform_int_distribution<int> length(minLength, maxLength);
  std::uniform_int_distribution<std::size_t> letter(0, letters.size() - 1);
  std::string word(length(random), ' ');
  for (char& c : word) c = letters[letter(random)];
  return word;
}

// A translation of one to three words of the vocabulary, the first one capitalised at times.
std::string MakeTranslation(std::mt19937& random, const std::vector<std::string>& vocabulary) {
  std::uniform_int_distribution<std::size_t> pick(0, vocabulary.size() - 1);
  std::string text;
  for (int n = 1 + static_cast<int>(random() % 3); n > 0; --n) {
    text += (text.empty() ? "" : " ") + vocabulary[pick(random)];
  }
  if (random() % 2 == 0 && text[0] >= 'a' && text[0] <= 'z')
    text[0] = static_cast<char>(text[0] - 32);
  return text;
}

// One to five translations; every third card with a description and a help text too.
cardbox::CardRecord MakeCard(std::mt19937& random, const std::vector<std::string>& vocabulary,
                             int n) {
  cardbox::CardRecord card;
  card.Vokabel = MakeWord(random, 3, 30) + std::to_string(n);
  std::string* translations[] = {&card.Uebersetzung1, &card.Uebersetzung2, &card.Uebersetzung3,
                                 &card.Uebersetzung4, &card.Uebersetzung5};
  const int count = 1 + static_cast<int>(random() % 5);
  for (int i = 0; i < count; ++i) *translations[i] = MakeTranslation(random, vocabulary);
  if (n % 3 == 0) {
    card.Beschreibung1 = MakeTranslation(random, vocabulary) + std::string(30, 'd');
    card.Hilfe1 = std::string(40, 'h');
  }
  card.LetzteAbfrage = "311226";
  card.Richtig = static_cast<std::uint16_t>(n % 7);
  return card;
}

Workload& TheWorkload() {
  static Workload workload = [] {
    Workload w;
    std::mt19937 random(1994);
    for (int n = 0; n < kVocabulary; ++n) w.vocabulary.push_back(MakeWord(random, 3, 10));
    for (int n = 0; n < bench::CardCount(); ++n)
      w.cards.push_back(MakeCard(random, w.vocabulary, n));
    w.dir = fs::temp_directory_path() / ("wl_search_bench_" + std::to_string(::getpid()));
    fs::remove_all(w.dir);
    fs::create_directories(w.dir);
    return w;
  }();
  return workload;
}

// Two rows of terms, one with two terms that must share a field and one alone.
search::TermQuery TheQuery() {
  const Workload& w = TheWorkload();
  search::TermQuery query;
  query.rows[0] = {w.vocabulary[7], w.vocabulary[11]};
  query.rows[1] = {w.vocabulary[42], ""};
  return query;
}

std::map<std::string, long> marked;  // phase name -> marks after the phase

// ---- Card box ----

class NoProgress : public search::WalkMonitor {
 public:
  bool Step(std::int32_t, std::int32_t) override { return true; }
};

cardbox::Box benchBox;

void OpenBenchBox() {
  benchBox.name = (TheWorkload().dir / "BENCH").string();
  cardbox::OpenRequest request;
  request.textImportPending = true;
  cardbox::CardRecord card;
  cardbox::OpenBox(benchBox, card, request);
}

void WriteBenchBox() {
  store::StoreInit();
  cardbox::InstallSortKeyHooks();
  benchBox.hooks.checkDiskSpace = [](int) { return true; };
  OpenBenchBox();
  for (const cardbox::CardRecord& card : TheWorkload().cards) {
    cardbox::WriteCard(benchBox.files, card, card.Vokabel, true);
  }
  cardbox::CloseBox(benchBox);
  // On the disk before any phase, so that no phase waits for the writing of the box.
  ::sync();
}

// The three kinds of marking search, each over its area.
const char* const kSearches[] = {"word", "terms", "explanations"};

search::CardTest SearchTest(const std::string& kind) {
  if (kind == "word") return search::WordPartTest(TheWorkload().vocabulary[5].substr(0, 3));
  return search::TermTest(TheQuery(), kind == "terms" ? search::SearchArea::kTranslations
                                                      : search::SearchArea::kExplanations);
}

void CardboxSearch(benchmark::State& state, const std::string& kind) {
  static const bool written = (WriteBenchBox(), true);
  (void)written;
  for (auto _ : state) {
    OpenBenchBox();
    cardbox::ClearMarks(benchBox.files);
    NoProgress progress;
    {
      bench::PhaseTimer timer("cardbox " + kind);
      search::MarkCards(benchBox.files, SearchTest(kind), search::MarkAction::kSet, progress);
      cardbox::Checkpoint(benchBox.files);
    }
    marked[kind + " cardbox"] = benchBox.files.markedCount;
    cardbox::CloseBox(benchBox);
  }
}

void CardboxInvert(benchmark::State& state) {
  for (auto _ : state) {
    OpenBenchBox();
    cardbox::ClearMarks(benchBox.files);
    const std::vector<cardbox::CardRecord>& cards = TheWorkload().cards;
    for (std::size_t n = 0; n < cards.size(); n += 2) {
      cardbox::AddMark(benchBox.files, cards[n].Vokabel);
    }
    NoProgress progress;
    {
      bench::PhaseTimer timer("cardbox invert");
      cardbox::InvertMarkIndex(benchBox.files, progress);
      cardbox::Checkpoint(benchBox.files);
    }
    marked["invert cardbox"] = benchBox.files.markedCount;
    cardbox::CloseBox(benchBox);
  }
}

// ---- SQLite ----

const char* const kTranslationColumns[] = {"uebersetzung1", "uebersetzung2", "uebersetzung3",
                                           "uebersetzung4", "uebersetzung5"};
// The fields of the explanations area, in the card's order.
const char* const kExplanationColumns[] = {
    "beschreibung1", "beschreibung2", "beschreibung3", "beschreibung4", "beschreibung5",
    "hilfe1",        "hilfe2",        "hilfe3",        "hilfe4",        "hilfe5",
    "zusatz1",       "zusatz2",       "zusatz3",       "zusatz4"};

sqlite3* OpenSqlite(bench::Sync sync) {
  return bench::OpenSqlite(TheWorkload().dir, sync);
}

// Durable, with the whole file at hand.
sqlite3* OpenSqliteToMark() {
  sqlite3* db = OpenSqlite(bench::Sync::kDurable);
  bench::GiveWholeFile(db);
  return db;
}

void Exec(sqlite3* db, const std::string& sql) {
  bench::ExecSqlite(db, sql);
}

long Count(sqlite3* db, const char* sql) {
  return static_cast<long>(bench::SqliteNumber(db, sql));
}

void WriteSqlite() {
  fs::remove(TheWorkload().dir / "bench.sqlite");
  sqlite3* db = OpenSqlite(bench::Sync::kUnsynced);
  std::string create = "CREATE TABLE cards (vokabel TEXT";
  for (const char* column : kTranslationColumns) create += std::string(", ") + column + " TEXT";
  for (const char* column : kExplanationColumns) create += std::string(", ") + column + " TEXT";
  create +=
      ", letzteabfrage TEXT, richtig INTEGER, marked INTEGER DEFAULT 0); "
      "CREATE UNIQUE INDEX cards_word ON cards (vokabel);";
  Exec(db, create);
  Exec(db, "BEGIN");
  sqlite3_stmt* insert = nullptr;
  std::string sql = "INSERT INTO cards VALUES (?";
  for (int i = 1; i < 22; ++i) sql += ", ?";
  sql += ", 0)";
  sqlite3_prepare_v2(db, sql.c_str(), -1, &insert, nullptr);
  for (const cardbox::CardRecord& card : TheWorkload().cards) {
    const std::string* texts[] = {&card.Vokabel,       &card.Uebersetzung1, &card.Uebersetzung2,
                                  &card.Uebersetzung3, &card.Uebersetzung4, &card.Uebersetzung5,
                                  &card.Beschreibung1, &card.Beschreibung2, &card.Beschreibung3,
                                  &card.Beschreibung4, &card.Beschreibung5, &card.Hilfe1,
                                  &card.Hilfe2,        &card.Hilfe3,        &card.Hilfe4,
                                  &card.Hilfe5,        &card.Zusatz1,       &card.Zusatz2,
                                  &card.Zusatz3,       &card.Zusatz4,       &card.LetzteAbfrage};
    int column = 0;
    for (const std::string* text : texts) {
      sqlite3_bind_text(insert, ++column, text->data(), static_cast<int>(text->size()),
                        SQLITE_STATIC);
    }
    sqlite3_bind_int(insert, ++column, card.Richtig);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  Exec(db, "COMMIT");
  sqlite3_close(db);
  ::sync();
}

std::string Like(const char* column, const std::string& term) {
  return std::string(column) + " LIKE '%" + term + "%'";
}

// Both terms of a row in one column, for any row and column.
std::string TermCondition(const search::TermQuery& query, std::span<const char* const> columns) {
  std::string condition;
  for (const search::TermRow& row : query.rows) {
    if (row.first.empty()) continue;
    for (const char* column : columns) {
      condition += (condition.empty() ? "(" : " OR (") + Like(column, row.first);
      if (!row.second.empty()) condition += " AND " + Like(column, row.second);
      condition += ")";
    }
  }
  return condition;
}

std::string SearchCondition(const std::string& kind) {
  if (kind == "word") return Like("vokabel", TheWorkload().vocabulary[5].substr(0, 3));
  if (kind == "terms") return TermCondition(TheQuery(), kTranslationColumns);
  return TermCondition(TheQuery(), kExplanationColumns);
}

void SqliteSearch(benchmark::State& state, const std::string& kind) {
  static const bool written = (WriteSqlite(), true);
  (void)written;
  const std::string update = "UPDATE cards SET marked = 1 WHERE " + SearchCondition(kind);
  for (auto _ : state) {
    sqlite3* db = OpenSqliteToMark();
    Exec(db, "UPDATE cards SET marked = 0");
    // Opened afresh, as the box is: the file in the system's cache, its map not yet
    // touched.
    sqlite3_close(db);
    db = OpenSqliteToMark();
    {
      bench::PhaseTimer timer("sqlite " + kind);
      Exec(db, update);
    }
    marked[kind + " sqlite"] = Count(db, "SELECT count(*) FROM cards WHERE marked = 1");
    sqlite3_close(db);
  }
}

void SqliteInvert(benchmark::State& state) {
  for (auto _ : state) {
    sqlite3* db = OpenSqliteToMark();
    Exec(db, "UPDATE cards SET marked = (rowid + 1) % 2");
    {
      bench::PhaseTimer timer("sqlite invert");
      Exec(db, "UPDATE cards SET marked = 1 - marked");
    }
    marked["invert sqlite"] = Count(db, "SELECT count(*) FROM cards WHERE marked = 1");
    sqlite3_close(db);
  }
}

BENCHMARK_CAPTURE(CardboxSearch, word, std::string("word"))->Apply(bench::Phase);
BENCHMARK_CAPTURE(SqliteSearch, word, std::string("word"))->Apply(bench::Phase);
BENCHMARK_CAPTURE(CardboxSearch, terms, std::string("terms"))->Apply(bench::Phase);
BENCHMARK_CAPTURE(SqliteSearch, terms, std::string("terms"))->Apply(bench::Phase);
BENCHMARK_CAPTURE(CardboxSearch, explanations, std::string("explanations"))->Apply(bench::Phase);
BENCHMARK_CAPTURE(SqliteSearch, explanations, std::string("explanations"))->Apply(bench::Phase);
BENCHMARK(CardboxInvert)->Apply(bench::Phase);
BENCHMARK(SqliteInvert)->Apply(bench::Phase);

}  // namespace

int main(int argc, char** argv) {
  bench::RunPhases(argc, argv);
  for (const auto& [phase, count] : marked)
    std::printf("marked after %-15s %ld\n", phase.c_str(), count);
  std::printf("search vs sqlite on %d cards (time ratio, lower is better):", bench::CardCount());
  for (const char* kind : kSearches) std::printf(" %s=%.2f", kind, bench::Ratio("cardbox", kind));
  std::printf(" invert=%.2f\n", bench::Ratio("cardbox", "invert"));
  fs::remove_all(TheWorkload().dir);
  return 0;
}
