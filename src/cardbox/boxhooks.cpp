#include "cardbox/boxhooks.h"

#include <cstdint>

#include "platform/filesystem.h"
#include "platform/halt.h"

namespace cardbox {

BoxHooks& Hooks() {
  static BoxHooks hooks;
  return hooks;
}

bool CheckDiskSpace(int kilobytes) {
  if (Hooks().checkDiskSpace) return Hooks().checkDiskSpace(kilobytes);
  return platform::Fs().FreeSpace() >= static_cast<std::uint64_t>(kilobytes) * 1024;
}

void RuntimeError(int code) {
  if (Hooks().runtimeError) Hooks().runtimeError(code);
  platform::Halt(0);
}

}  // namespace cardbox
