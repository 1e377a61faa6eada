// The start of a training run and its draws on a box of 200,000 cards: the pool copy
// (random mode 1), the pool copy with the number file (random mode 2), and 10,000
// PickCard draws in each mode, every draw reading its card. Every phase runs three times
// and its fastest run counts. Ends with the line
//   training: start_ms=A start2_ms=B pick_us=C
// where C is the mean time of one draw in the slower of the two modes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "cardbox/cardbox.h"
#include "phases.h"
#include "store/recordfile.h"
#include "trainer/pool.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCards = 200000;
constexpr int kDraws = 10000;

const fs::path& BenchDir() {
  static const fs::path dir = bench::RunDirectory("trainer");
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
    card.Vokabel = bench::MakeLetterWord(random, n);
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
    bench::KeepFastest(phase, bench::SecondsSince(start));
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
    bench::KeepFastest(phase, bench::SecondsSince(start) / kDraws);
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

BENCHMARK(StartAscii)->Apply(bench::Phase);
BENCHMARK(StartRecordNumber)->Apply(bench::Phase);
BENCHMARK(PickAscii)->Apply(bench::Phase);
BENCHMARK(PickRecordNumber)->Apply(bench::Phase);

}  // namespace

int main(int argc, char** argv) {
  WriteBenchBox();
  bench::RunPhases(argc, argv);
  std::printf("training: start_ms=%.1f start2_ms=%.1f pick_us=%.1f\n",
              bench::Seconds()["start"] * 1e3, bench::Seconds()["start2"] * 1e3,
              std::max(bench::Seconds()["pick"], bench::Seconds()["pick2"]) * 1e6);
  std::printf("training draws: ascii_us=%.1f record_number_us=%.1f\n",
              bench::Seconds()["pick"] * 1e6, bench::Seconds()["pick2"] * 1e6);
  fs::remove_all(BenchDir());
  return 0;
}
