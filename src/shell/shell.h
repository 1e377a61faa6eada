// The program's entry and the state of the run: start-up, the main loop over the menu,
// the footer and the top-right corner, and the orderly end.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/terminal.h"

namespace shell {

constexpr const char* kProductName = "Wortlux";
constexpr const char* kVersion = "2.01";

// State of the run besides the settings.
struct RunState {
  bool quit = false;               // set by Ende, Alt-X, Alt-F4
  bool importAtStart = false;      // the argument named a ".TXT" file
  std::string importFile;          // that file, imported into the box of its base name
  bool printerStatusCheck = true;  // "/NOSTAT" switches the parallel port check off
  bool busyIndicator = true;       // the ♪♫ of long sorting and index loops
  int busyCalls = 0;
  int busyPosition = 0;
};
RunState& State();

// The command-line arguments as the program takes them.
struct StartArgument {
  bool given = false;       // a box or text file was named
  std::string workFile;     // CP437, see WorkFileName
  bool importText = false;  // the name contained ".TXT"
  bool noStatus = false;    // "/NOSTAT" was given
};
// argv[1..] in the terminal's encoding (UTF-8).
StartArgument ParseStartArguments(const std::vector<std::string>& args);

// The footer line: " " + text in columns 1..59, "│ " + the work file at column 60, the
// card count and, below 10000 cards, "/" + the marked count at column 70; with the
// escape hint "│ ESC=Abbruch " at column 46. In the footer colours.
void ShowStatus(std::string_view text, bool withEscapeHint = false);

// The hint lines shown while Alt or Ctrl is held and when the program idles (CP437).
const std::string& AltHintLine();
const std::string& CtrlHintLine();
const std::string& IdleHintLine();

// The date (DD.MM.YY) or, with the clock on, the time (HH:MM:SS) at column 73 of row 1
// in the clock colour.
void ShowDateOrClock();
// Starts / stops the running clock (it is redrawn while the program waits for keys).
void StartClock();
void StopClock();

// The information window: product name and version, waits for a key with
// "Mit einer [Taste] bestätigen" in the footer.
void ShowInfo();

// Bumped by long loops (sorting, index rebuilding): every 2000th call moves the ♪♫ in
// the footer one column on, while the busy indicator is on.
void BusyTick();

// Fills rows 1..24 with the desktop character in the desktop colours.
void FillDesktop();

// The settings applied to the screen, menu, store and key reader (after the profile was
// read and after a switch changed).
void ApplySettings();

// What the card box and the record store show goes through windows and the footer:
// status lines, notices, the damaged-box report, the store's fatal report, run-time
// errors. Part of the start-up.
void InstallProgramHooks();

// The menu engine set up for the program's menu (layout, hooks, definition from the
// settings), menu 1 current with no entry; the start-up does the same in its steps.
void SetUpMenu();
// The texts and check marks from the settings, menu 1 current, the definition parsed.
void PrepareMenuRun();

// Start-up with the terminal already installed (tui::InstallTerminal), the main loop and
// the orderly end up to (not including) giving the terminal back. Returns the exit code.
int RunShell(const std::vector<std::string>& args);

// The whole program: banner on standard output, then the terminal from makeTerminal, the
// run, and the terminal restored. Returns the exit code (always 0). A factory that gives
// no terminal says why (CP437), and the program ends after that line.
using TerminalFactory = std::function<std::unique_ptr<platform::Terminal>(std::string& whyNot)>;
int RunWortlux(int argc, char** argv, const TerminalFactory& makeTerminal, platform::Clock& clock);

// The run-time error exit: "Laufzeitfehler: " + code + " Programm gestoppt" (for 203
// "Nicht genügend freier Speicher!") in a message box, screen cleared, terminal given
// back, exit code 0.
[[noreturn]] void RuntimeErrorExit(int code);

}  // namespace shell
