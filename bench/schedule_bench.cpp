// The learning plan on a box of 200,000 cards with 20,000 scheduled: the start of a
// "Plan" run (the box's words, the plan file read, the day's numbers and pool), the next
// card of the run (reading it from the box), and an answer's schedule update committed to
// NAME.LRN. Every phase runs three times and its fastest run counts. Ends with the line
//   schedule: start_ms=A answer_ms=B next_us=C
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "cardbox/cardbox.h"
#include "phases.h"
#include "schedule/schedule.h"
#include "store/recordfile.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCards = 200000;
constexpr int kScheduled = 20000;
constexpr int kAnswers = 200;
constexpr std::int64_t kToday = 20823;  // 5 January 2027

const fs::path& BenchDir() {
  static const fs::path dir = bench::RunDirectory("schedule");
  return dir;
}

cardbox::Box box;
cardbox::CardRecord current;

std::string Base() {
  return (BenchDir() / "BENCH").string();
}
std::string Pristine() {
  return (BenchDir() / "PLAN.ORIG").string();
}

void OpenBenchBox() {
  box.name = Base();
  cardbox::OpenBox(box, current, {.lastCardWord = {}, .textImportPending = true});
}

// The box, and a plan of every tenth card: due from 30 days ago to 60 days ahead.
void WriteBench() {
  fs::remove_all(BenchDir());
  fs::create_directories(BenchDir());
  store::StoreInit();
  cardbox::InstallSortKeyHooks();
  OpenBenchBox();
  std::mt19937 random(1994);
  std::uniform_int_distribution<int> offset(-30, 60);
  schedule::Schedules schedules;
  for (int n = 0; n < kCards; ++n) {
    cardbox::CardRecord card;
    card.Vokabel = bench::MakeLetterWord(random, n);
    card.Uebersetzung1 = "translation " + std::to_string(n);
    cardbox::WriteCard(box.files, card, card.Vokabel, true);
    if (n % (kCards / kScheduled) != 0) continue;
    schedule::CardSchedule plan;
    plan.due = kToday + offset(random);
    plan.lastReview = std::min(plan.due - 10, kToday - 1);
    plan.memory = {10, 5};
    plan.reviews = 3;
    schedules[card.Vokabel] = plan;
  }
  cardbox::CloseBox(box);
  schedule::LearnFile file;
  std::vector<std::string> why;
  file.OpenToWrite(schedule::LearnFileName(Base()), why);
  file.Store(schedules);
  file.Close();
  fs::copy_file(schedule::LearnFileName(Base()), Pristine());
}

// Every phase starts from the plan as written, not from the answers of the phase before.
void RestorePlan() {
  fs::copy_file(Pristine(), schedule::LearnFileName(Base()), fs::copy_options::overwrite_existing);
}

struct Run {
  std::vector<std::string> words;
  schedule::Schedules schedules;
  std::vector<std::string> pool;
  schedule::LearnFile file;
};

void StartRun(Run& run) {
  std::vector<std::string> why;
  run.words = cardbox::CardListWords(box.files.cards);
  run.file.OpenToWrite(schedule::LearnFileName(Base()), why);
  run.file.Load(run.schedules);
  const schedule::DayPlan plan =
      schedule::PlanDay(run.words, run.schedules, kToday, schedule::PlanLimits{});
  std::mt19937 random(7);
  run.pool = schedule::PlanPool(schedule::Parameters{}, run.words, run.schedules, kToday, plan.room,
                                [&random](std::uint32_t n) { return random() % n; });
}

void Start(benchmark::State& state) {
  for (auto _ : state) {
    RestorePlan();
    OpenBenchBox();
    Run run;
    const auto start = std::chrono::steady_clock::now();
    StartRun(run);
    bench::KeepFastest("start", bench::SecondsSince(start));
    if (run.words.size() != kCards || run.schedules.size() != kScheduled || run.pool.empty()) {
      state.SkipWithError("plan incomplete");
    }
    cardbox::CloseBox(box);
  }
}

void NextAndAnswer(benchmark::State& state) {
  for (auto _ : state) {
    RestorePlan();
    OpenBenchBox();
    Run run;
    StartRun(run);
    const schedule::Parameters parameters;
    double next = 0;
    double answer = 0;
    for (int i = 0; i < kAnswers; ++i) {
      std::string word = run.pool[i % run.pool.size()];
      auto start = std::chrono::steady_clock::now();
      cardbox::CardRecord card;
      cardbox::ReadCard(box.files, card, word, true);
      next += bench::SecondsSince(start);
      start = std::chrono::steady_clock::now();
      const auto found = run.schedules.find(word);
      const schedule::CardSchedule* before =
          found == run.schedules.end() ? nullptr : &found->second;
      const auto after =
          schedule::NextSchedule(parameters, before, schedule::Rating::kGood, kToday);
      run.file.RecordAnswer(
          {.time = {2027, 1, 5, 10, 0, 0}, .word = word, .rating = schedule::Rating::kGood}, after);
      if (after) run.schedules[word] = *after;
      answer += bench::SecondsSince(start);
    }
    bench::KeepFastest("next", next / kAnswers);
    bench::KeepFastest("answer", answer / kAnswers);
    cardbox::CloseBox(box);
  }
}

BENCHMARK(Start)->Apply(bench::Phase);
BENCHMARK(NextAndAnswer)->Apply(bench::Phase);

}  // namespace

int main(int argc, char** argv) {
  WriteBench();
  bench::RunPhases(argc, argv);
  std::printf("schedule: start_ms=%.1f answer_ms=%.2f next_us=%.1f\n",
              bench::Seconds()["start"] * 1e3, bench::Seconds()["answer"] * 1e3,
              bench::Seconds()["next"] * 1e6);
  fs::remove_all(BenchDir());
  return 0;
}
