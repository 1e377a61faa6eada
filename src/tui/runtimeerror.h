// The run-time error exit, for file errors the program cannot go on after (a help file
// that cannot be read, ...).
#pragma once

namespace tui {

// The code the run time gave for an exhausted heap.
constexpr int kRuntimeOutOfMemory = 203;

// Shows "Laufzeitfehler: " + code + " Programm gestoppt" ("Nicht genügend freier
// Speicher!" for 203) in a message box when a terminal is installed, clears the screen
// and ends the program with exit code 0 after its cleanups.
[[noreturn]] void RuntimeErrorExit(int code);

}  // namespace tui
