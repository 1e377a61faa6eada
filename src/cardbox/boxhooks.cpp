/*
 * Runs the disk-space and run-time-error hooks of a box, and compares the free space itself when
 * no hook is set.
 */
#include "cardbox/boxhooks.h"

#include <cstdint>

#include "platform/filesystem.h"
#include "platform/halt.h"

namespace cardbox {

bool CheckDiskSpace(const BoxHooks& hooks, int kilobytes) {
  if (hooks.checkDiskSpace) return hooks.checkDiskSpace(kilobytes);
  // 10 KB needs 10240 bytes; exactly that much passes.
  return platform::Fs().FreeSpace() >= static_cast<std::uint64_t>(kilobytes) * 1024;
}

void RuntimeError(const BoxHooks& hooks, int code) {
  if (hooks.runtimeError) hooks.runtimeError(code);
  platform::Halt(0);
}

}  // namespace cardbox
