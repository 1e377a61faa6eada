/* Preloaded into a program under test to move its wall clock to another day.
 *
 * SHIFTED_CLOCK_START gives, in seconds since the epoch, the time the wall clock shows when
 * the program starts; from there it runs on at the real pace. The monotonic clocks are left
 * alone, so timers and key waits behave as always. The real time is read with the system
 * call itself: nothing here calls back into the C library's clock, loads symbols or
 * allocates, so the shift holds from the first instruction of the program on. */
#include <stdlib.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

static long long offset_seconds;
static int offset_known;

static int real_clock(clockid_t clock, struct timespec* ts) {
  return (int)syscall(SYS_clock_gettime, clock, ts);
}

static long long offset(void) {
  if (!offset_known) {
    const char* start = getenv("SHIFTED_CLOCK_START");
    struct timespec now = {0, 0};
    real_clock(CLOCK_REALTIME, &now);
    offset_seconds = start != NULL ? strtoll(start, NULL, 10) - (long long)now.tv_sec : 0;
    offset_known = 1;
  }
  return offset_seconds;
}

__attribute__((constructor)) static void fix_offset_at_start(void) {
  offset();
}

static int is_wall_clock(clockid_t clock) {
  return clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE;
}

int clock_gettime(clockid_t clock, struct timespec* ts) {
  if (real_clock(clock, ts) != 0) return -1;
  if (is_wall_clock(clock)) ts->tv_sec += offset();
  return 0;
}

int gettimeofday(struct timeval* restrict tv, void* restrict tz) {
  (void)tz;
  struct timespec ts;
  if (clock_gettime(CLOCK_REALTIME, &ts) != 0) return -1;
  tv->tv_sec = ts.tv_sec;
  tv->tv_usec = ts.tv_nsec / 1000;
  return 0;
}

time_t time(time_t* out) {
  struct timespec ts;
  if (clock_gettime(CLOCK_REALTIME, &ts) != 0) return (time_t)-1;
  if (out != NULL) *out = ts.tv_sec;
  return ts.tv_sec;
}
