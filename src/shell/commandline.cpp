/*
 * Turns the argument list into one StartArgument and answers on the console those requests that
 * need no terminal. Parsing goes from left to right and never stops early: a mistake is stored as
 * a usage error with its message, and printing is left to AnswerOnConsole. Names pass through
 * TakeBoxName, which splits off the directory, detects a text file and checks the resulting work
 * file name.
 */
#include "shell/commandline.h"

#include "platform/cp437.h"
#include "platform/filesystem.h"
#include "shell/profile.h"
#include "shell/shell.h"

namespace shell {

namespace {

constexpr const char* kUsage =
    "Aufruf: wortlux [KARTEI | TEXTDATEI.TXT] [/NOSTAT]\n"
    "Vokabel-Karteikasten und Vokabeltrainer für das Textterminal.\n"
    "\n"
    "  KARTEI          öffnet die Kartei KARTEI im aktuellen Verzeichnis oder legt sie an\n"
    "  TEXTDATEI.TXT   importiert die Textdatei in die Kartei gleichen Namens;\n"
    "                  auch .csv und .tsv, in jeder Schreibweise\n"
    "  /NOSTAT         prüft vor dem Drucken nicht, ob der Paralleldrucker bereit ist\n"
    "  --due KARTEI    zeigt, wie viele Karten der Kartei heute fällig und neu sind\n"
    "  --schedule KARTEI\n"
    "                  zeigt den Lernplan jeder Karte als Tabelle (durch Tabulatoren getrennt)\n"
    "  -h, --help      zeigt diese Hilfe\n"
    "  -V, --version   zeigt die Version\n"
    "\n"
    "Ohne KARTEI öffnet Wortlux die Kartei, mit der es zuletzt beendet wurde.\n";

// Options must match exactly and in this case; anything else, such as "--due=BOX" or "-H", is a
// usage error.
StartRequest OptionRequest(const std::string& option) {
  if (option == "--help" || option == "-h") return StartRequest::kHelp;
  if (option == "--version" || option == "-V") return StartRequest::kVersion;
  if (option == "--due") return StartRequest::kDue;
  if (option == "--schedule") return StartRequest::kSchedule;
  return StartRequest::kUsageError;
}

bool TakesABox(StartRequest request) {
  return request == StartRequest::kDue || request == StartRequest::kSchedule;
}

// A text file to import: its name holds one of the extensions of text files.
bool NamesTextFile(const std::string& base) {
  // The extension may stand anywhere in the name, so "liste.txt.alt" counts as well. Only the name
  // part is passed in, so a folder called "a.txt" does not turn a box into an import.
  const std::string upper = platform::cp437::UpperLetters(base);
  for (const char* extension : {".TXT", ".CSV", ".TSV"}) {
    if (upper.find(extension) != std::string::npos) return true;
  }
  return false;
}

void TakeBoxName(const std::string& arg, StartArgument& result) {
  // The directory part names a real folder and stays as the system spells it; the
  // box name becomes code page 437 like every name typed in the program.
  const std::string path = platform::NormalizeSeparators(arg);
  const std::size_t slash = path.rfind('/');
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  const std::string base = Cp(path.substr(start));
  result.given = true;
  result.importText = NamesTextFile(base);
  // Keeps the path rather than the converted base, since the file must be opened under the
  // spelling the system knows.
  if (result.importText) result.importFile = path;
  // For "docs/liste.txt" the directory "docs/" is kept as it is and only "liste.txt" goes through
  // WorkFileName.
  result.workFile = path.substr(0, start) + WorkFileName(base);
  const std::string refusal = WorkFileRefusal(result.workFile);
  // A bad name does not displace a request for help or the version, and an earlier usage error
  // keeps its own message.
  if (!refusal.empty() && (result.request == StartRequest::kRun || TakesABox(result.request))) {
    result.request = StartRequest::kUsageError;
    result.error = "\u201e" + arg + "\u201c " + refusal;
  }
}

}  // namespace

std::string WorkFileRefusal(const std::string& workFile) {
  // "docs/" has nothing after its slash and is refused as naming no box; without a slash the whole
  // string is the name.
  const std::size_t slash = workFile.rfind('/');
  if (workFile.substr(slash == std::string::npos ? 0 : slash + 1).empty()) {
    return "nennt keine Kartei";
  }
  // size() counts bytes, directory included, so an umlaut in a UTF-8 directory part takes two of
  // the 79.
  if (workFile.size() > kMaxWorkFileLength) return "ist länger als 79 Zeichen";
  return {};
}

StartArgument ParseStartArguments(const std::vector<std::string>& args) {
  StartArgument result;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!arg.empty() && arg[0] == '-') {
      // The first request wins; help and version are answered before anything else.
      if (result.request != StartRequest::kRun) continue;
      result.request = OptionRequest(arg);
      if (result.request == StartRequest::kUsageError) {
        result.error = "unbekannte Option \u201e" + arg + "\u201c";
      } else if (TakesABox(result.request)) {
        // The box of a report comes right after its option.
        if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1][0] == '-') {
          result.request = StartRequest::kUsageError;
          result.error = arg + " braucht den Namen einer Kartei";
        } else {
          result.given = false;
          // Advancing i here consumes the name; otherwise the next round would meet it again and
          // report it as a second box.
          TakeBoxName(args[++i], result);
        }
      }
    } else if (platform::cp437::UpperLetters(arg) == "/NOSTAT") {
      result.noStatus = true;
    } else if (!arg.empty() && !result.given) {
      TakeBoxName(arg, result);
    } else if (!arg.empty() && result.request != StartRequest::kUsageError) {
      // One box a run: a second name is a mistake the user must hear of, not a box that
      // is silently left out.
      result.request = StartRequest::kUsageError;
      // Reached only while no usage error is set, so the first mistake is the one reported.
      result.error =
          "ein Argument zu viel: \u201e" + arg + "\u201c (nur eine Kartei oder Textdatei)";
    }
  }
  return result;
}

int AnswerOnConsole(const StartArgument& argument, std::FILE* out, std::FILE* err) {
  switch (argument.request) {
    case StartRequest::kHelp:
      std::fputs(kUsage, out);
      return 0;
    case StartRequest::kVersion:
      std::fprintf(out, "%s %s\n", kProductName, kVersion);
      return 0;
    case StartRequest::kUsageError:
      // Every place that sets kUsageError also fills error, so the line before the usage is not
      // blank.
      std::fprintf(err, "wortlux: %s\n%s", argument.error.c_str(), kUsage);
      return 2;
    case StartRequest::kRun:
    case StartRequest::kDue:
    case StartRequest::kSchedule:
      // Nothing is printed for these. The 0 returned does not mean they are done: the caller has
      // to carry them out.
      break;
  }
  return 0;
}

}  // namespace shell
