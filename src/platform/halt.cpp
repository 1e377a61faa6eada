/*
 * Keeps a small table of distinct cleanup functions and empties it from the newest entry down,
 * either alone or just before the process exits.
 */
#include "platform/halt.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
constexpr int kMaxCleanups = 16;
CleanupFn cleanups[kMaxCleanups];
int cleanupCount = 0;
bool fromOutside = false;
}  // namespace

void AtHalt(CleanupFn fn) {
  for (int i = 0; i < cleanupCount; ++i) {
    if (cleanups[i] == fn) return;
  }
  if (cleanupCount < kMaxCleanups) cleanups[cleanupCount++] = fn;
}

void RunCleanups() {
  while (cleanupCount > 0) {
    // The count drops before the call, so a cleanup that itself halts carries on with the
    // remaining ones instead of running again.
    const CleanupFn fn = cleanups[--cleanupCount];
    fn();
  }
}

void Halt(int exitCode) {
  RunCleanups();
  std::fflush(stdout);
  std::exit(exitCode);
}

void HaltFromOutside(int exitCode) {
  // Set before the cleanups run, since they may read it.
  fromOutside = true;
  Halt(exitCode);
}

bool HaltingFromOutside() {
  return fromOutside;
}

}  // namespace platform
