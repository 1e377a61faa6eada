// Import and export on the files of a box, without a screen: what the user sees of them
// comes in through the hooks.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cardbox/boxfiles.h"
#include "exchange/assignment.h"
#include "exchange/importtext.h"
#include "exchange/textformat.h"

namespace exchange {

// How the records of an import file are split, and into which fields they go.
struct ImportPlan {
  RecordFormat format;
  ColumnAssignment assignment;
  // A flash-card program's "#columns:" named the columns: the first record is a card.
  bool namesFromSettings = false;
  // The first record names the columns as an export does.
  bool firstRecordNamesColumns = false;
  // Columns that hold no card text, as the header lines named them.
  std::vector<int> otherColumns;
};

// Reads the header lines of a flash-card program (the separator they name replaces
// separator) and the first record (leaving text after it, unless the header lines named
// the columns): the quote rule, the column names and the default assignment.
// fieldTooLong is called for each field of that record that was cut.
ImportPlan PlanImport(ImportText& text, char separator, const std::function<void()>& fieldTooLong);

// The plan of the import at start: TAB-separated (a ".CSV" file by the separator that its
// first records use, ";", "," or TAB). The first record is a card too unless it names the
// columns as an export does; then every column fills its field, else the named ones.
// Leaves text at the first card. (A header as an export writes it has no field to cut.)
ImportPlan PlanImportAtStart(ImportText& text, std::string_view name);

// A word that was not imported because only the characters CP437 lacks made it equal to
// one the box holds.
struct SameAfterReplacement {
  long line = 0;     // of the file
  std::string word;  // as the box has it
};
constexpr std::size_t kNamedSameWords = 5;

struct ImportCounts {
  long long added = 0;    // "Importiert"
  long long present = 0;  // "Bereits vorhanden": a card of that word was there
  // Characters of the added cards that CP437 lacks, read as "?" or as a look-alike.
  long long replaced = 0;
  long long withoutWord = 0;  // lines with text but without a word, left out
  // Of the present ones: words that only the replaced characters made equal, and the
  // first kNamedSameWords of them.
  long long sameAfterReplacement = 0;
  std::vector<SameAfterReplacement> sameWords;
  CardBuildCounts built;
};

// A counter of the import footer: right-aligned in the five columns where it stands and
// the blank before them, so that it never runs into the "│" after it; from a million on
// in thousands ("1234k"), from a thousand million on in millions ("1234M").
std::string ImportCounterText(long long count);

struct ImportHooks {
  std::function<void()> fieldTooLong;                // once for each field cut at 255
  std::function<void(const ImportCounts&)> counted;  // after each added or present card
  std::function<bool()> stopRequested;               // after each record: true stops
  std::function<void()> recordsRead;  // before the indexes of a box that was empty are built
};

// Adds a card for every record from the current one to the end of text (or until
// stopRequested): records with an empty word are left out (counted when they hold any
// text); a word the box holds already is counted as present and changes nothing. The
// card count grows by one for each added card. counts start from zero.
ImportCounts ImportLines(cardbox::BoxFiles& box, ImportText& text, const ImportPlan& plan,
                         std::string_view today, const ImportHooks& hooks);

// The start-up import of a file into the box, as PlanImportAtStart plans it. False when
// the file cannot be read.
bool ImportTextAtStart(cardbox::BoxFiles& box, const std::string& name, std::string_view today,
                       const ImportHooks& hooks, ImportCounts& counts);

// ---- Export ----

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
bool ExportCards(cardbox::BoxFiles& box, const std::string& name, const ExportFormat& format,
                 const ExportHooks& hooks, long long& written);

}  // namespace exchange
