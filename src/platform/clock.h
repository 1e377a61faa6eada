// Time for the key reader, the clock at the top right, timers and dates.
#pragma once

#include <cstdint>
#include <memory>

namespace platform {

struct LocalTime {
  int year = 2000;  // four digits
  int month = 1;    // 1..12
  int day = 1;      // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds on a monotonic scale; only differences mean anything.
  virtual std::int64_t NowMs() = 0;
  // Wall-clock date and time of day.
  virtual LocalTime Now() = 0;
  // Milliseconds until the wall clock's next second begins (1..1000).
  virtual int MsToNextSecond() = 0;
  // Blocks for the given time (the fake clock only advances).
  virtual void SleepMs(int ms) = 0;
};

std::unique_ptr<Clock> MakeSystemClock();

// A clock that moves only when told to, for tests.
class FakeClock final : public Clock {
 public:
  std::int64_t NowMs() override { return ms_; }
  LocalTime Now() override;
  int MsToNextSecond() override;
  void SleepMs(int ms) override { Advance(ms); }
  void Advance(std::int64_t ms) { ms_ += ms; }
  // Sets the wall clock at the current monotonic moment.
  void SetNow(const LocalTime& t);

 private:
  std::int64_t ms_ = 0;
  LocalTime base_{2024, 12, 24, 10, 0, 0};
  std::int64_t baseMs_ = 0;
};

// Days since 1 Jan 1970 for a civil date and back (proleptic Gregorian).
std::int64_t DaysFromCivil(int year, int month, int day);
void CivilFromDays(std::int64_t days, int& year, int& month, int& day);

}  // namespace platform
