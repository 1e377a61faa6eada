/*
 * Computes a card's next memory and interval from its last memory, the days gone by and the
 * rating. Review drives it: NextState gives the memory for each of the four ratings, Interval
 * turns each stability into days, and the four intervals are then spread apart before the chosen
 * one is returned. Retrievability and Interval use the same forgetting curve, one the inverse of
 * the other, so a change to Decay or Factor moves both. No state is kept between calls.
 */
#include "schedule/fsrs.h"

#include <algorithm>
#include <cmath>

namespace schedule {

namespace {

constexpr double kMinStability = 0.001;
constexpr double kMaxStability = 36500;

double Decay(const Parameters& p) {
  return -p.w[20];
}

// Chosen so that the chance to recall is 90 % after one stability's worth of days.
double Factor(const Parameters& p) {
  return std::pow(0.9, 1 / Decay(p)) - 1;
}

double ClampDifficulty(double d) {
  return std::clamp(d, 1.0, 10.0);
}
// The lower bound keeps stability above zero, as Retrievability divides by it and
// StabilityAfterRecall raises it to a negative power.
double ClampStability(double s) {
  return std::clamp(s, kMinStability, kMaxStability);
}

int Grade(Rating rating) {
  return static_cast<int>(rating);
}

double InitialStability(const Parameters& p, Rating rating) {
  return std::max(p.w[Grade(rating) - 1], 0.1);
}

// Not clamped: the mean reversion pulls towards the unclamped value of Easy.
double InitialDifficulty(const Parameters& p, Rating rating) {
  // With the default weights Again gives 6.41 and Easy about -4.77, which only the callers clamp
  // into 1..10.
  return p.w[4] - std::exp(p.w[5] * (Grade(rating) - 1)) + 1;
}

double NextDifficulty(const Parameters& p, double d, Rating rating) {
  // Good leaves delta at 0, Again and Hard raise the difficulty, Easy lowers it. The factor (10 -
  // d) / 9 shrinks the step near 10: with the default weights, Again at difficulty 5 has a delta
  // of 6.04 but adds only 3.35.
  const double delta = -p.w[6] * (Grade(rating) - 3);
  const double damped = d + delta * (10 - d) / 9;
  return ClampDifficulty(p.w[7] * InitialDifficulty(p, Rating::kEasy) + (1 - p.w[7]) * damped);
}

double StabilityAfterRecall(const Parameters& p, const MemoryState& m, double r, Rating rating) {
  const double hardPenalty = rating == Rating::kHard ? p.w[15] : 1;
  const double easyBonus = rating == Rating::kEasy ? p.w[16] : 1;
  // Growth is 0 when r is 1, so a recall on the day of the last review leaves the stability as it
  // was. The lower the chance was, the more a recall adds.
  const double growth = std::exp(p.w[8]) * (11 - m.difficulty) * std::pow(m.stability, -p.w[9]) *
                        (std::exp(p.w[10] * (1 - r)) - 1) * hardPenalty * easyBonus;
  return ClampStability(m.stability * (1 + growth));
}

// A lapse never leaves the card more stable than it was.
double StabilityAfterLapse(const Parameters& p, const MemoryState& m, double r) {
  const double forgotten = p.w[11] * std::pow(m.difficulty, -p.w[12]) *
                           (std::pow(m.stability + 1, p.w[13]) - 1) * std::exp(p.w[14] * (1 - r));
  return ClampStability(std::min(forgotten, m.stability));
}

MemoryState NextState(const Parameters& p, const std::optional<MemoryState>& memory,
                      int elapsedDays, Rating rating) {
  if (!memory) {
    return {ClampStability(InitialStability(p, rating)),
            ClampDifficulty(InitialDifficulty(p, rating))};
  }
  const double r = Retrievability(p, memory->stability, elapsedDays);
  const double s = rating == Rating::kAgain ? StabilityAfterLapse(p, *memory, r)
                                            : StabilityAfterRecall(p, *memory, r, rating);
  return {s, NextDifficulty(p, memory->difficulty, rating)};
}

int Interval(const Parameters& p, double stability) {
  // Retrievability solved for the days at which the chance has sunk to desiredRetention. At 0.90
  // the two powers cancel and the interval is the stability itself, rounded.
  const double days = stability / Factor(p) * (std::pow(p.desiredRetention, 1 / Decay(p)) - 1);
  return std::clamp(static_cast<int>(std::lround(days)), 1, p.maximumInterval);
}

}  // namespace

double Retrievability(const Parameters& parameters, double stability, double elapsedDays) {
  const double days = std::max(elapsedDays, 0.0);
  return std::pow(1 + Factor(parameters) * days / stability, Decay(parameters));
}

ReviewOutcome Review(const Parameters& parameters, const std::optional<MemoryState>& memory,
                     int elapsedDays, Rating rating) {
  std::array<MemoryState, 4> states;
  std::array<int, 4> intervals{};
  for (int grade = 1; grade <= 4; ++grade) {
    states[grade - 1] = NextState(parameters, memory, elapsedDays, static_cast<Rating>(grade));
    intervals[grade - 1] = Interval(parameters, states[grade - 1].stability);
  }
  // All four intervals are needed even for one rating, as each depends on its neighbours. A new
  // card with the default parameters gets 1, 1, 2, 8 days from Interval, which become 1, 2, 3, 8
  // here.
  intervals[0] = std::min(intervals[0], intervals[1]);
  for (int i = 1; i < 4; ++i) intervals[i] = std::max(intervals[i], intervals[i - 1] + 1);
  const int chosen = Grade(rating) - 1;
  // The added days can pass the maximum, so it is applied again; at that limit ratings may share
  // an interval.
  return {states[chosen], std::min(intervals[chosen], parameters.maximumInterval)};
}

}  // namespace schedule
