// The one way out of the program on fatal paths: what was switched on is switched off.
#pragma once

namespace platform {

using CleanupFn = void (*)();

// Registers a cleanup to run when the program halts (latest first). Signal-safe
// cleanups only where they are also used from signal handlers.
void AtHalt(CleanupFn fn);

// Runs the cleanups once and ends the process with the exit code.
[[noreturn]] void Halt(int exitCode);

// Runs the cleanups without ending the process (for an orderly end).
void RunCleanups();

}  // namespace platform
