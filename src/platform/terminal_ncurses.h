// The real terminal: the program's 80 x 25 screen on the terminal it runs in.
//
// Set-up and output go through terminfo (ncurses); input is read raw from the tty and
// decoded by KeyDecoder, so every terminal family is handled in one place. While it
// runs, the terminal is in raw mode with flow control off (Ctrl-S and Ctrl-Q reach the
// program), on the alternate screen, with mouse reporting (buttons and motion) and the
// keyboard protocols that make Ctrl-Enter and held modifier keys visible (xterm
// modifyOtherKeys, kitty). Everything is switched back on every way out: destruction,
// platform::Halt, exit(), SIGINT, SIGTERM, SIGHUP and the crash signals.
//
// SIGINT, SIGTERM and SIGHUP ask the program to end: the next Poll or Present ends it
// through platform::Halt(0), so the cleanups registered there run in normal context.
// If the program does not get there within a few seconds, or a second such signal
// comes, the terminal is restored from the signal handler and the process ends with 0.
// A terminal that goes away (end of input) ends the program the same way. A stop from
// outside (SIGTSTP; Ctrl-Z itself is a key) hands the terminal back to the shell until
// the program continues, which then takes it over again and redraws.
//
// Only one terminal exists at a time.
#pragma once

#include <memory>
#include <string>

#include "platform/terminal.h"

namespace platform {

// The terminal of the program (/dev/tty, else standard input and output) of type $TERM.
// Returns nullptr when there is none that can be used; whyNot then gets a German
// reason in code page 437.
std::unique_ptr<Terminal> MakeNcursesTerminal(std::string* whyNot = nullptr);

// For tests: a terminal on given descriptors, such as a pseudo-terminal.
struct TerminalOptions {
  int inFd = 0;
  int outFd = 1;
  std::string term = "xterm-256color";
  std::string colorTerm;  // as $COLORTERM: "truecolor" or "24bit" allow exact colours
  bool handleSignals = true;
};
std::unique_ptr<Terminal> MakeTerminalOnFds(const TerminalOptions& options,
                                            std::string* whyNot = nullptr);

}  // namespace platform
