// The sorted list window on a box of 200,000 cards, as a user drives it: opened, paged
// with PgDn from the first card to the last, and then searched by typing for 1,000
// random words (their first eight letters each, Backspace after each word). The keys
// come from a script and the list draws into the program's screen; no terminal shows
// it. Every phase runs three times and its fastest run counts. Ends with the line
// "list paging: pages_per_s=N search_ms=M" (M per word searched).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "cardbox/cardbox.h"
#include "cardform/list.h"
#include "session/session.h"
#include "store/recordfile.h"
#include "tui/keys.h"
#include "tui/testing/scripted_terminal.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCards = 200000;
constexpr int kSearchedWords = 1000;
constexpr std::size_t kTypedLetters = 8;
constexpr int kRuns = 3;

struct Workload {
  std::vector<std::string> words;
  fs::path dir;
};

std::string MakeWord(std::mt19937& random, int n) {
  static const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJ";
  std::uniform_int_distribution<int> length(4, 20);
  std::uniform_int_distribution<std::size_t> letter(0, letters.size() - 1);
  std::string word(static_cast<std::size_t>(length(random)), ' ');
  for (char& c : word) c = letters[letter(random)];
  return word + std::to_string(n);
}

Workload& TheWorkload() {
  static Workload workload = [] {
    Workload w;
    std::mt19937 random(2024);
    for (int n = 0; n < kCards; ++n) w.words.push_back(MakeWord(random, n));
    w.dir = fs::temp_directory_path() / ("wl_list_bench_" + std::to_string(::getpid()));
    fs::remove_all(w.dir);
    fs::create_directories(w.dir);
    return w;
  }();
  return workload;
}

double pagingSeconds = 0;
double searchSeconds = 0;
int pages = 0;

// A run with the bench box open and a scripted terminal.
class BenchRun {
 public:
  BenchRun() {
    store::StoreInit();
    cardbox::InstallSortKeyHooks();
    session_.box.hooks.checkDiskSpace = [](int) { return true; };
    session_.box.name = (TheWorkload().dir / "BENCH").string();
    cardbox::OpenRequest request;
    request.textImportPending = true;
    cardbox::OpenBox(session_.box, session_.card, request);
  }
  ~BenchRun() { cardbox::CloseBox(session_.box); }

  session::Session& Session() { return session_; }
  tui::testing::ScriptedTerminal& Term() { return screen_.Term(); }

  // Runs the list on the queued keys and Esc; the seconds it took.
  double TimedList() {
    Term().Key(tui::key::kEsc);
    const auto start = std::chrono::steady_clock::now();
    cardform::ShowList(session_, false);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

 private:
  tui::testing::ScreenTest screen_;
  session::Session session_;
};

void WriteBenchBox() {
  BenchRun run;
  for (const std::string& word : TheWorkload().words) {
    cardbox::CardRecord card;
    card.Vokabel = word;
    card.Uebersetzung1 = "translation of " + word;
    cardbox::WriteCard(run.Session().box.files, card, word, true);
  }
}

void ListPaging(benchmark::State& state) {
  static const bool written = (WriteBenchBox(), true);
  (void)written;
  for (auto _ : state) {
    cardform::ForgetListPosition();
    BenchRun run;
    pages = (kCards + 18) / 19;
    for (int n = 0; n < pages; ++n) run.Term().Key(tui::key::kPgDn);
    const double seconds = run.TimedList();
    pagingSeconds = pagingSeconds == 0 ? seconds : std::min(pagingSeconds, seconds);
  }
}

void ListQuickSearch(benchmark::State& state) {
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> pick(0, TheWorkload().words.size() - 1);
  std::vector<std::string> searched;
  for (int n = 0; n < kSearchedWords; ++n) {
    searched.push_back(TheWorkload().words[pick(random)].substr(0, kTypedLetters));
  }
  for (auto _ : state) {
    cardform::ForgetListPosition();
    BenchRun run;
    for (const std::string& word : searched) {
      for (char c : word) run.Term().Key(static_cast<unsigned char>(c));
      run.Term().Key(tui::key::kBackspace);
    }
    const double seconds = run.TimedList();
    searchSeconds = searchSeconds == 0 ? seconds : std::min(searchSeconds, seconds);
  }
}

void Phase(benchmark::internal::Benchmark* phase) {
  phase->Iterations(1)->Repetitions(kRuns)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(ListPaging)->Apply(Phase);
BENCHMARK(ListQuickSearch)->Apply(Phase);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("list paging: pages_per_s=%.0f search_ms=%.3f\n",
              pagingSeconds > 0 ? pages / pagingSeconds : 0, searchSeconds * 1000 / kSearchedWords);
  fs::remove_all(TheWorkload().dir);
  return 0;
}
