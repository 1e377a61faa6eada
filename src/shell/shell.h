// The program's entry: start-up, the main loop over the menu and the orderly end.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/terminal.h"
#include "session/session.h"
#include "shell/commandline.h"

namespace shell {

using session::Session;
using session::Settings;

constexpr const char* kProductName = "Wortlux";
constexpr const char* kVersion = "2.01";

// The settings applied to the screen, menu, store and key reader (after the profile was
// read and after a switch changed).
void ApplySettings(Settings& settings);
// Sends the standard or, with the pastel switch on, the pastel colours to the terminal;
// false when the terminal cannot show other colour values than its own.
bool ShowColourSet(const Settings& settings);

// The keys the key reader handles everywhere: the ASCII and special-character pickers
// (Ctrl-A, Ctrl-S), the screen saver (Ctrl-X and after a minute without a key) and the
// calendar (Ctrl-F6). Part of the start-up.
void InstallGlobalKeys();

// What the card box and the record store show goes through windows and the footer:
// status lines, notices, the damaged-box report, the store's fatal report, run-time
// errors, and the card form's drawing when a box opens; the box hooks of the session's
// box are filled here and nowhere else. The fatal paths close the session's box. Part of
// the start-up.
void InstallProgramHooks(Session& session);

// What the floor needs of the modules above it (session::Services): the card form, the
// help line of the highlighted entry, the dispatch table.
void InstallServices(Session& session);

// The services installed and the menu engine set up for the program's menu (layout, hooks,
// definition from the settings), menu 1 current with no entry; the start-up does the same in its
// steps.
void SetUpMenu(Session& session);
// The texts and check marks from the settings, menu 1 current, the definition parsed.
void PrepareMenuRun(const Settings& settings);

// Start-up with the terminal already installed (tui::InstallTerminal), the main loop and
// the orderly end up to (not including) giving the terminal back. args as on the command
// line, whose console requests (--help, ...) RunWortlux has answered. Returns the exit code.
int RunShell(Session& session, const std::vector<std::string>& args);

// The whole program: the answer to --help, --version or a usage error on the console
// (see AnswerOnConsole), the plan's reports --due and --schedule (AnswerPlanReport);
// otherwise the banner on standard output, then the terminal from
// makeTerminal, the run, and the terminal restored, exit code 0. A factory that gives no
// terminal says why (CP437), and the program ends after that line.
using TerminalFactory = std::function<std::unique_ptr<platform::Terminal>(std::string& whyNot)>;
int RunWortlux(int argc, char** argv, const TerminalFactory& makeTerminal, platform::Clock& clock);

}  // namespace shell
