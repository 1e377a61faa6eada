// Import and export on the files of a box, without a screen: what the user sees of them
// comes in through the hooks.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "cardbox/boxfiles.h"
#include "exchange/assignment.h"
#include "exchange/importtext.h"
#include "exchange/textformat.h"

namespace exchange {

// How the lines of an import file are split, and into which fields they go.
struct ImportPlan {
  char separator = kTab;
  bool quoted = false;
  ColumnAssignment assignment;
};

// Reads the first line of text (leaving text after it): whether the file is quoted,
// the column names and the default assignment. fieldTooLong is called for each field of
// that line that was cut.
ImportPlan PlanImport(ImportText& text, char separator, const std::function<void()>& fieldTooLong);

struct ImportCounts {
  long long added = 0;       // "Importiert"
  long long present = 0;     // "Bereits vorhanden": a card of that word was there
  long long unmappable = 0;  // characters that CP437 lacks, read as "?"
  CardBuildCounts built;
};

// A counter of the import footer: right-aligned in the five columns where it stands and
// the blank before them, so that it never runs into the "│" after it; from a million on
// in thousands ("1234k"), from a thousand million on in millions ("1234M").
std::string ImportCounterText(long long count);

struct ImportHooks {
  std::function<void()> fieldTooLong;                // once for each field cut at 255
  std::function<void(const ImportCounts&)> counted;  // after each added or present card
  std::function<bool()> stopRequested;               // after each line: true stops
};

// Adds a card for every line from the current one to the end of text (or until
// stopRequested): lines with an empty word are skipped without counting; a word the
// box holds already is counted as present and changes nothing. The card count grows
// by one for each added card. counts start from zero.
ImportCounts ImportLines(cardbox::BoxFiles& box, ImportText& text, const ImportPlan& plan,
                         std::string_view today, const ImportHooks& hooks);

// The start-up import of a file into the box: TAB-separated, the first line read as the
// column names only, the default assignment. False when the file cannot be read.
bool ImportTextAtStart(cardbox::BoxFiles& box, const std::string& name, std::string_view today,
                       const ImportHooks& hooks, ImportCounts& counts);

// ---- Export ----

struct ExportOptions {
  ExportFormat format;
  bool utf8 = false;  // the file in UTF-8 instead of CP437
};

struct ExportHooks {
  std::function<void()> step;           // once before each card and once at the end
  std::function<bool()> stopRequested;  // after each card: true stops
};

// The name under which an export file is written before it replaces name.
std::string ExportTempName(const std::string& name);

// Writes the header line and one line for every card of the box in word order (or up
// to the card after which stopRequested answered true) to the file name, replacing it.
// The file is written under ExportTempName first and takes the place of name only when
// complete, so a failed write leaves an older file as it was. written counts the card
// lines. False when the file could not be written (nothing of it is left then).
bool ExportCards(cardbox::BoxFiles& box, const std::string& name, const ExportOptions& options,
                 const ExportHooks& hooks, long long& written);

}  // namespace exchange
