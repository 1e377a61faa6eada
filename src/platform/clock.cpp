/*
 * Supplies real time from the system and simulated time from a counter. The real clock measures
 * intervals on the steady clock, so changes to the system time do not disturb them, and reads
 * dates from the wall clock. The fake clock derives its date from an anchor plus the milliseconds
 * passed since, using the two calendar conversions.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace platform {

// Years are counted from March, which puts the leap day last. For 1 Jan 1970, y becomes 1969, era
// 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 is 0.
std::int64_t DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<std::int64_t>(era) * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = static_cast<int>(z - era * 146097);
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  day = doy - (153 * mp + 2) / 5 + 1;
  // Month 0 is March here, so 10 and 11 are January and February, which belong to the next
  // calendar year.
  month = mp < 10 ? mp + 3 : mp - 9;
  year = static_cast<int>(yoe + era * 400) + (month <= 2);
}

namespace {

class SystemClock final : public Clock {
 public:
  std::int64_t NowMs() override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }

  LocalTime Now() override {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
  }

  int MsToNextSecond() override {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    // Exactly on a second this gives 1000, never 0, so a caller that waits for it always moves on.
    return 1000 - static_cast<int>(ms % 1000);
  }

  void SleepMs(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

}  // namespace

std::unique_ptr<Clock> MakeSystemClock() {
  return std::make_unique<SystemClock>();
}

// Date and counter are stored together; Now() and MsToNextSecond() measure from this pair.
void FakeClock::SetNow(const LocalTime& t) {
  base_ = t;
  baseMs_ = ms_;
}

int FakeClock::MsToNextSecond() {
  return 1000 - static_cast<int>((ms_ - baseMs_) % 1000);
}

LocalTime FakeClock::Now() {
  const std::int64_t baseSeconds = DaysFromCivil(base_.year, base_.month, base_.day) * 86400 +
                                   base_.hour * 3600 + base_.minute * 60 + base_.second;
  // From 10:00:00, an advance of 61500 ms adds 61 whole seconds and gives 10:01:01. Going through
  // days carries midnight, month and year ends.
  const std::int64_t seconds = baseSeconds + (ms_ - baseMs_) / 1000;
  LocalTime t;
  CivilFromDays(seconds / 86400, t.year, t.month, t.day);
  const int inDay = static_cast<int>(seconds % 86400);
  t.hour = inDay / 3600;
  t.minute = inDay / 60 % 60;
  t.second = inDay % 60;
  return t;
}

}  // namespace platform
