// The one way out on disk errors: report, let the program tidy up, end with exit code 0.
#include <cstdio>

#include "platform/cp437.h"
#include "platform/halt.h"
#include "store/detail.h"
#include "store/recordfile.h"

namespace store {

namespace {

// Set while the error hook runs, so that a failure inside it ends the program at once.
bool inError = false;

// Converts the UTF-8 literals of this file line by line, so that a display hook gets its lines in
// code page 437.
std::vector<std::string> ToCp437(std::initializer_list<const char*> lines) {
  std::vector<std::string> out;
  for (const char* line : lines) out.push_back(Cp(line));
  return out;
}

// Used when no display hook is set. The report lines come in code page 437 and are turned back
// into UTF-8 here; title and code line are plain ASCII and need no conversion.
void WriteReportToStderr(std::uint16_t code) {
  std::fprintf(stderr, "%s\n%s\n", FatalReportTitle().c_str(), FatalReportCodeLine(code).c_str());
  for (const std::string& line : FatalReportLines(code)) {
    std::fprintf(stderr, "%s\n", platform::cp437::ToUtf8(line).c_str());
  }
  // Flushed now because the error hook and the halt come next.
  std::fflush(stderr);
}

}  // namespace

// Only three codes have an explanation. For every other code the list is empty, and the report on
// stderr is just the title and the code line.
std::vector<std::string> FatalReportLines(std::uint16_t code) {
  switch (code) {
    case kShortRead:
      return ToCp437({
          "Datenverwaltungsfehler : TAE! 100E!",
          "",
          "In der ausgewählten Kartei befindet sich ein Fehler, der die Integrität",
          "der Datenstruktur durcheinandergebracht hat! In der Regel wurde ein",
          "solcher Fehler durch ein früheres Ausschalten oder Resetten des Computers",
          "während des Programmlaufes erzeugt. Versuchen Sie mit Hilfe des",
          "\"Kartfix\" Programmes die Daten wiederherzustellen.",
      });
    case kShortWrite:
      return ToCp437({
          "Datenverwaltungsfehler : TAE! 101E!",
          "",
          "Es können keine Daten auf Ihre Festplatte oder Diskette geschrieben",
          "werden! Vergewissern Sie sich, daß genügend freier Speicherplatz auf",
          "der Platte vorhanden ist und daß sie nicht schreibgeschützt ist!",
      });
    case kNoFreeHandle:
      return ToCp437({
          "Datenverwaltungsfehler : TAE! 4E!",
          "",
          "Es können keine zusätzlichen Dateien geöffnet werden! Vergewissern Sie",
          "sich bitte, daß genügend FILES in der Datei CONFIG.SYS angegben sind",
          "und erhöhen Sie diesen Wert ggf.!",
      });
    default:
      return {};
  }
}

std::string FatalReportTitle() {
  return "TA E!";
}

// Code 100 gives "100: E!".
std::string FatalReportCodeLine(std::uint16_t code) {
  return std::to_string(code) + ": " + "E!";
}

// Reports first and runs the error hook afterwards, so the message is out even if the hook itself
// fails.
void FatalStoreError(std::uint16_t code) {
  if (inError) platform::Halt(0);
  if (StoreFatalDisplay) {
    StoreFatalDisplay(code);
  } else {
    WriteReportToStderr(code);
  }
  if (StoreErrorHook) {
    // Must be set before the call: a store error inside the hook comes back to this function,
    // which would otherwise run the hook again and again.
    inError = true;
    StoreErrorHook();
  }
  platform::Halt(0);
}

namespace detail {

void CheckStatus() {
  if (StoreStatus != 0) FatalStoreError(StoreStatus);
}

// The flag is cleared nowhere else.
void ResetErrorState() {
  inError = false;
}

}  // namespace detail

}  // namespace store
