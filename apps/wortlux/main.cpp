// Wortlux: the card-box manager and vocabulary trainer.
#include "platform/clock.h"
#include "platform/terminal_ncurses.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
  const std::unique_ptr<platform::Clock> clock = platform::MakeSystemClock();
  // The shell writes its banner first and asks for the terminal afterwards.
  return shell::RunWortlux(
      argc, argv, [](std::string& whyNot) { return platform::MakeNcursesTerminal(&whyNot); },
      *clock);
}
