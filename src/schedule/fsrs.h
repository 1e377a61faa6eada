// The memory model of the learning plan: FSRS-6 with its published default parameters, in
// whole days and without fuzz, the way its reference schedulers run in long-term mode. A
// card's memory is its stability (the days until the chance to recall it falls to 90 %)
// and its difficulty (1..10); each review moves both and gives the next interval.
#pragma once

#include <array>
#include <optional>

namespace schedule {

// How a review went, in the model's four grades.
enum class Rating { kAgain = 1, kHard = 2, kGood = 3, kEasy = 4 };

struct MemoryState {
  double stability = 0;
  double difficulty = 0;
};

struct Parameters {
  std::array<double, 21> w{0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                           0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                           1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};
  double desiredRetention = 0.90;
  int maximumInterval = 36500;
};

// The chance to recall a card of this stability after so many days.
double Retrievability(const Parameters& parameters, double stability, double elapsedDays);

struct ReviewOutcome {
  MemoryState state;
  int intervalDays = 1;  // until the card is due again, 1..maximumInterval
};

// A review with this rating, elapsedDays after the last one; a card without a memory yet
// (nullopt) is reviewed for the first time. The intervals of the four ratings are kept
// apart (Again < Hard < Good < Easy) as the reference schedulers do.
ReviewOutcome Review(const Parameters& parameters, const std::optional<MemoryState>& memory,
                     int elapsedDays, Rating rating);

}  // namespace schedule
