// The start of a training run and its draws on a box of 200,000 cards: the pool copy
// (random mode 1), the pool copy with the number file (random mode 2), and 10,000
// PickCard draws in each mode, every draw reading its card. Every phase runs three times
// and its fastest run counts. Ends with the line
//   training: start_ms=A start2_ms=B pick_us=C
// where C is the mean time of one draw in the slower of the two modes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "cardbox/cardbox.h"
#include "store/recordfile.h"
#include "trainer/pool.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCards = 200000;
constexpr int kDraws = 10000;
constexpr int kRuns = 3;

std::map<std::string, double> seconds;  // phase -> fastest run

void Keep(const std::string& phase, double time) {
  const auto [entry, first] = seconds.try_emplace(phase, time);
  if (!first) entry->second = std::min(entry->second, time);
}

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Words of 4..30 letters with a running number, so all are distinct and spread over
// the alphabet as a vocabulary is.
std::string MakeWord(std::mt19937& random, int n) {
  static const std::string letters = "abcdefghijklmnopqrstuvwxyz";
  std::uniform_int_distribution<int> length(4, 30);
  std::uniform_int_distribution<std::size_t> letter(0, letters.size() - 1);
  std::string word;
  for (int i = length(random); i > 0; --i) word.push_back(letters[letter(random)]);
  return word + " " + std::to_string(n);
}

fs::path BenchDir() {
  static const fs::path dir =
      fs::temp_directory_path() / ("wl_trainer_bench_" + std::to_string(::getpid()));
  return dir;
}

cardbox::Box box;
cardbox::CardRecord current;

// The box is written once; every phase opens it afresh.
void OpenBenchBox() {
  box.name = (BenchDir() / "BENCH").string();
  cardbox::OpenBox(box, current, {.lastCardWord = {}, .textImportPending = true});
}

void WriteBenchBox() {
  fs::remove_all(BenchDir());
  fs::create_directories(BenchDir());
  store::StoreInit();
  cardbox::InstallSortKeyHooks();
  OpenBenchBox();
  std::mt19937 random(1994);
  for (int n = 0; n < kCards; ++n) {
    cardbox::CardRecord card;
    card.Vokabel = MakeWord(random, n);
    card.Uebersetzung1 = "translation " + std::to_string(n);
    card.LetzteAbfrage = "311226";
    cardbox::WriteCard(box.files, card, card.Vokabel, true);
  }
  cardbox::CloseBox(box);
}

void Start(benchmark::State& state, trainer::RandomMode mode, const char* phase) {
  for (auto _ : state) {
    OpenBenchBox();
    trainer::RandomSource random(7);
    trainer::TrainingPool pool(box.files, random);
    const auto start = std::chrono::steady_clock::now();
    bool ready = pool.Open(false, mode);
    if (ready && mode == trainer::RandomMode::kRecordNumber) {
      ready = !pool.PrepareNumberFile(nullptr).failed;
    }
    Keep(phase, Since(start));
    if (!ready || pool.Remaining() != kCards) state.SkipWithError("pool incomplete");
    pool.Close();
    cardbox::CloseBox(box);
  }
}

void Picks(benchmark::State& state, trainer::RandomMode mode, const char* phase) {
  for (auto _ : state) {
    OpenBenchBox();
    trainer::RandomSource random(11);
    trainer::TrainingPool pool(box.files, random);
    pool.Open(false, mode);
    if (mode == trainer::RandomMode::kRecordNumber) pool.PrepareNumberFile(nullptr);
    cardbox::CardRecord card;
    std::string lastWrong;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kDraws; ++i) {
      lastWrong = pool.PickCard(lastWrong, card);
      if (lastWrong.empty()) state.SkipWithError("empty draw");
      benchmark::DoNotOptimize(card);
    }
    Keep(phase, Since(start) / kDraws);
    pool.Close();
    cardbox::CloseBox(box);
  }
}

void StartAscii(benchmark::State& state) {
  Start(state, trainer::RandomMode::kAscii, "start");
}
void StartRecordNumber(benchmark::State& state) {
  Start(state, trainer::RandomMode::kRecordNumber, "start2");
}
void PickAscii(benchmark::State& state) {
  Picks(state, trainer::RandomMode::kAscii, "pick");
}
void PickRecordNumber(benchmark::State& state) {
  Picks(state, trainer::RandomMode::kRecordNumber, "pick2");
}

void Phase(benchmark::internal::Benchmark* phase) {
  phase->Iterations(1)->Repetitions(kRuns)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(StartAscii)->Apply(Phase);
BENCHMARK(StartRecordNumber)->Apply(Phase);
BENCHMARK(PickAscii)->Apply(Phase);
BENCHMARK(PickRecordNumber)->Apply(Phase);

}  // namespace

int main(int argc, char** argv) {
  WriteBenchBox();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("training: start_ms=%.1f start2_ms=%.1f pick_us=%.1f\n", seconds["start"] * 1e3,
              seconds["start2"] * 1e3, std::max(seconds["pick"], seconds["pick2"]) * 1e6);
  std::printf("training draws: ascii_us=%.1f record_number_us=%.1f\n", seconds["pick"] * 1e6,
              seconds["pick2"] * 1e6);
  fs::remove_all(BenchDir());
  return 0;
}
