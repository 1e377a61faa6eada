// The one way out of the program on fatal paths: what was switched on is switched off.
#pragma once

namespace platform {

using CleanupFn = void (*)();

// Registers a cleanup to run when the program halts (latest first). Signal-safe
// cleanups only where they are also used from signal handlers.
void AtHalt(CleanupFn fn);

// Runs the cleanups once and ends the process with the exit code.
[[noreturn]] void Halt(int exitCode);

// Halt for an end asked for from outside the program (SIGTERM, a hang-up, the terminal
// gone): the cleanups can tell (HaltingFromOutside) and end the program as the user's own
// end would.
[[noreturn]] void HaltFromOutside(int exitCode);
bool HaltingFromOutside();

// Runs the cleanups without ending the process (for an orderly end).
void RunCleanups();

}  // namespace platform
