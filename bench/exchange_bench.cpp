// Text import and export against SQLite, in one run: the start-up import of 200,000
// generated cards (or as many as WORTLUX_BENCH_CARDS says; TAB-separated, 18 columns,
// CR LF, a header line) into an empty box, and the export of that box as the 25-column
// text. The SQLite side reads the same file into a table with a unique index on the word
// in one transaction, as the sqlite3 program's .import does, and exports the way the
// sqlite3 program does: sqlite3_step over a SELECT of all rows in word order, the date
// put together in the SELECT, every value printed with fprintf into a buffered file, the
// separators after it.
//  - import: the box is checkpointed at the end (on the disk when it returns); SQLite
//    commits with synchronous=FULL and its rollback journal in a file, as the sqlite3
//    program does by default.
//  - import_unsynced: no checkpoint; SQLite with synchronous=OFF, the journal in memory.
//  - export: neither side syncs the text file. Our box files are memory-mapped whole, so
//    SQLite gets a map of its whole file and a cache that holds all of it.
// Each phase runs three times on both sides and its fastest run counts. Ends with the
// line of time ratios (Wortlux / SQLite).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cardbox/cardbox.h"
#include "exchange/transfer.h"
#include "phases.h"
#include "platform/cp437.h"
#include "store/recordfile.h"

namespace {

namespace fs = std::filesystem;

constexpr char kToday[] = "150325";
constexpr int kTextColumns = 22;  // before the date and the two counts

fs::path Dir() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("wl_exchange_bench_" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

std::string InFile() {
  return (Dir() / "VOKABELN.TXT").string();
}

// The 18 columns of one line: a word and its translation always, then as a dictionary
// has them, some cards with two descriptions, some with help texts and samples too.
std::vector<std::string> MakeColumns(std::mt19937& random, int n) {
  std::vector<std::string> columns(exchange::kImportColumns);
  columns[0] = bench::MakeWord(random, n);
  columns[1] = "translation " + std::to_string(n);
  const int size = static_cast<int>(random() % 3);
  if (size >= 1) {
    columns[2] = Cp("zweite Übersetzung");
    columns[6] = std::string(60, 'd');
  }
  if (size >= 2) {
    columns[7] = std::string(60, 'e');
    columns[11] = std::string(60, 'h');
    columns[16] = std::to_string(n % 100000);
    columns[16].insert(columns[16].begin(), 'S');
  }
  return columns;
}

// Writes the import file once.
void MakeImportFile() {
  static const bool made = [] {
    std::mt19937 random(1994);
    std::string text;
    const auto& headers = exchange::ExportHeaderTexts();
    for (int column = 0; column < exchange::kImportColumns; ++column) {
      text += (column > 0 ? "\t" : "") + headers[column];
    }
    text += "\r\n";
    for (int n = 0; n < bench::CardCount(); ++n) {
      const std::vector<std::string> columns = MakeColumns(random, n);
      for (std::size_t column = 0; column < columns.size(); ++column) {
        text += (column > 0 ? "\t" : "") + columns[column];
      }
      text += "\r\n";
    }
    std::ofstream(InFile(), std::ios::binary) << text;
    return true;
  }();
  (void)made;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// The lines of a text in a fixed order: the two sides walk words in different orders.
std::vector<std::string> SortedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0, end = 0;
  while ((end = text.find("\r\n", start)) != std::string::npos) {
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

// ---- Wortlux ----

std::string BoxFile(const char* extension) {
  return (Dir() / (std::string("VOKABELN") + extension)).string();
}

void RemoveBox() {
  for (const char* extension : {".DAT", ".WLX", ".VO2", ".TAG", ".INF"})
    fs::remove(BoxFile(extension));
}

void ImportIntoNewBox(benchmark::State& state, const char* phase, bool durable) {
  MakeImportFile();
  RemoveBox();
  store::StoreInit();
  cardbox::InstallSortKeyHooks();
  exchange::ImportCounts counts;
  {
    bench::PhaseTimer timer(phase);
    cardbox::BoxFiles box;
    cardbox::CreateBoxFiles(box, BoxFile(".DAT"), BoxFile(".WLX"));
    exchange::ImportTextAtStart(box, InFile(), kToday, {}, counts);
    if (durable) cardbox::Checkpoint(box);
    cardbox::CloseBoxFiles(box);
  }
  if (counts.added != bench::CardCount()) state.SkipWithError("cards missing");
}

void WortluxImportUnsynced(benchmark::State& state) {
  for (auto _ : state) ImportIntoNewBox(state, "wortlux import_unsynced", false);
}

void WortluxImport(benchmark::State& state) {
  for (auto _ : state) ImportIntoNewBox(state, "wortlux import", true);
}

void WortluxExport(benchmark::State& state) {
  for (auto _ : state) {
    store::StoreInit();
    cardbox::InstallSortKeyHooks();
    cardbox::BoxFiles box;
    cardbox::OpenBoxFiles(box, BoxFile(".DAT"), BoxFile(".WLX"));
    long long written = 0;
    {
      bench::PhaseTimer timer("wortlux export");
      exchange::ExportCards(box, (Dir() / "WORTLUX.TXT").string(), {}, {}, written);
    }
    cardbox::CloseBoxFiles(box);
    if (written != bench::CardCount()) state.SkipWithError("lines missing");
  }
}

// ---- SQLite ----

const char* const kColumns[25] = {
    "vokabel",       "uebersetzung1", "uebersetzung2", "uebersetzung3", "uebersetzung4",
    "uebersetzung5", "beschreibung1", "beschreibung2", "beschreibung3", "beschreibung4",
    "beschreibung5", "hilfe1",        "hilfe2",        "hilfe3",        "hilfe4",
    "hilfe5",        "soundblaster",  "voicemaker",    "zusatz1",       "zusatz2",
    "zusatz3",       "zusatz4",       "letzteabfrage", "richtig",       "falsch"};

// The file split at TAB and CR LF, as the sqlite3 program's .import reads it.
void ImportSqlite(benchmark::State& state, const char* phase, bench::Sync sync) {
  MakeImportFile();
  fs::remove(Dir() / "bench.sqlite");
  int rows = 0;
  {
    bench::PhaseTimer timer(phase);
    sqlite3* db = bench::OpenSqlite(Dir(), sync);
    bench::CreateCardTable(db, kColumns);
    bench::ExecSqlite(db, "BEGIN");
    const std::string sql = bench::InsertSql("INSERT OR IGNORE", kColumns);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &insert, nullptr);
    const std::string text = ReadFile(InFile());
    std::size_t pos = text.find("\r\n") + 2;  // after the names
    while (pos < text.size()) {
      const std::size_t end = text.find("\r\n", pos);
      std::string_view line(text.data() + pos, end - pos);
      pos = end + 2;
      for (int column = 0; column < exchange::kImportColumns; ++column) {
        const std::size_t tab = std::min(line.find('\t'), line.size());
        sqlite3_bind_text(insert, column + 1, line.data(), static_cast<int>(tab), SQLITE_STATIC);
        line.remove_prefix(std::min(tab + 1, line.size()));
      }
      for (int column = exchange::kImportColumns; column < kTextColumns; ++column) {
        sqlite3_bind_text(insert, column + 1, "", 0, SQLITE_STATIC);
      }
      sqlite3_bind_text(insert, 23, kToday, 6, SQLITE_STATIC);
      sqlite3_bind_int(insert, 24, 0);
      sqlite3_bind_int(insert, 25, 0);
      if (sqlite3_step(insert) == SQLITE_DONE) ++rows;
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    bench::ExecSqlite(db, "COMMIT");
    sqlite3_close(db);
  }
  if (rows != bench::CardCount()) state.SkipWithError("rows missing");
}

void SqliteImportUnsynced(benchmark::State& state) {
  for (auto _ : state) ImportSqlite(state, "sqlite import_unsynced", bench::Sync::kUnsynced);
}

void SqliteImport(benchmark::State& state) {
  for (auto _ : state) ImportSqlite(state, "sqlite import", bench::Sync::kDurable);
}

// The export's SELECT: the 22 texts, the date as DD.MM.YY and the two counts.
std::string ExportSelect() {
  std::string sql = "SELECT ";
  for (int column = 0; column < kTextColumns; ++column) sql += std::string(kColumns[column]) + ", ";
  return sql +
         "substr(letzteabfrage, 1, 2) || '.' || substr(letzteabfrage, 3, 2) || '.' || "
         "substr(letzteabfrage, 5, 2), richtig, falsch FROM cards ORDER BY vokabel";
}

// Prints one row the way the sqlite3 program prints it in its list and tabs modes: each
// value with fprintf, then the column or the row separator.
void PrintRow(std::FILE* out, int columns, const auto& valueOf) {
  for (int column = 0; column < columns; ++column) {
    std::fprintf(out, "%s", valueOf(column));
    std::fprintf(out, "%s", column + 1 < columns ? "\t" : "\r\n");
  }
}

void SqliteExport(benchmark::State& state) {
  for (auto _ : state) {
    sqlite3* db = bench::OpenSqliteToRead(Dir());
    int rows = 0;
    {
      bench::PhaseTimer timer("sqlite export");
      sqlite3_stmt* select = nullptr;
      sqlite3_prepare_v2(db, ExportSelect().c_str(), -1, &select, nullptr);
      std::FILE* out = std::fopen((Dir() / "SQLITE.TXT").c_str(), "wb");
      const auto& headers = exchange::ExportHeaderTexts();
      PrintRow(out, exchange::kExportColumns, [&](int column) { return headers[column].c_str(); });
      while (sqlite3_step(select) == SQLITE_ROW) {
        PrintRow(out, exchange::kExportColumns, [&](int column) {
          const unsigned char* text = sqlite3_column_text(select, column);
          return text ? reinterpret_cast<const char*>(text) : "";
        });
        ++rows;
      }
      std::fclose(out);
      sqlite3_finalize(select);
    }
    bench::CloseSqlite(db);
    if (rows != bench::CardCount()) state.SkipWithError("rows missing");
  }
}

// Both exports hold the same lines (only their order differs).
void CompareExports(benchmark::State& state) {
  for (auto _ : state) {
    const bool same =
        SortedLines(ReadFile(Dir() / "WORTLUX.TXT")) == SortedLines(ReadFile(Dir() / "SQLITE.TXT"));
    if (!same) state.SkipWithError("the exports differ");
  }
}

BENCHMARK(WortluxImportUnsynced)->Apply(bench::Phase);
BENCHMARK(SqliteImportUnsynced)->Apply(bench::Phase);
BENCHMARK(WortluxImport)->Apply(bench::Phase);
BENCHMARK(SqliteImport)->Apply(bench::Phase);
BENCHMARK(WortluxExport)->Apply(bench::Phase);
BENCHMARK(SqliteExport)->Apply(bench::Phase);
BENCHMARK(CompareExports)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::RunPhases(argc, argv);
  std::printf(
      "import vs sqlite (time ratio, lower is better): import=%.2f import_unsynced=%.2f "
      "export=%.2f\n",
      bench::Ratio("wortlux", "import"), bench::Ratio("wortlux", "import_unsynced"),
      bench::Ratio("wortlux", "export"));
  fs::remove_all(Dir());
  return 0;
}
