// The command line of wortlux: a box or a text file to import, "/NOSTAT", the options
// every program of the system answers on the console (--help, --version), and the
// learning plan's reports (--due BOX, --schedule BOX).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace shell {

enum class StartRequest {
  kRun,         // start the program
  kHelp,        // --help, -h: the usage on standard output
  kVersion,     // --version, -V: the version on standard output
  kUsageError,  // an unknown option or an unusable name: a message on standard error
  kDue,         // --due BOX: what the box has due today, one line on standard output
  kSchedule,    // --schedule BOX: the schedule of every card, a table on standard output
};

// The command-line arguments as the program takes them.
struct StartArgument {
  StartRequest request = StartRequest::kRun;
  std::string error;        // kUsageError: what is wrong (UTF-8, for the console)
  bool given = false;       // a box or text file was named
  std::string workFile;     // CP437, see WorkFileName
  bool importText = false;  // the name contained ".TXT", ".CSV" or ".TSV"
  std::string importFile;   // then that file, as named (the system's spelling)
  bool noStatus = false;    // "/NOSTAT" was given
};

// argv[1..] in the terminal's encoding (UTF-8). An argument that starts with "-" is an
// option, never a box name; a second box name is a usage error.
StartArgument ParseStartArguments(const std::vector<std::string>& args);

// Why a work file name cannot name a box, to follow the name in a sentence ("ist länger
// als 79 Zeichen", "nennt keine Kartei"; UTF-8), or "" when it can: it is at most
// kMaxWorkFileLength bytes long with its directory, and its name part is not empty.
// Such a name is refused rather than cut, as a cut path names another box.
constexpr std::size_t kMaxWorkFileLength = 79;
std::string WorkFileRefusal(const std::string& workFile);

// Answers a request other than kRun on the console without taking the terminal: the
// usage or the version on out, or the error and the usage on err. Returns the exit code
// (0, or 2 after a usage error).
int AnswerOnConsole(const StartArgument& argument, std::FILE* out, std::FILE* err);

}  // namespace shell
