// The delimited text format of import and export, as pure functions over CP437 bytes.
//
// A line is one record; fields are split by the separator. A file is "quoted" when its
// first line holds a double quote, the separator and a double quote in a row: then a
// separator ends a field only right after a double quote, and one leading and one
// trailing double quote are taken off each field. There is no doubling of quotes.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "cardbox/cardrecord.h"

namespace exchange {

constexpr char kTab = '\t';
constexpr char kQuote = '"';
// DOS marks the end of a text file with Ctrl-Z; nothing after it is read.
constexpr char kEndOfFileMark = '\x1a';

// Longest field an import line can hold; a field this long draws a warning.
constexpr std::size_t kMaxFieldLength = 255;
// Columns of an import line that can be assigned; later ones are ignored.
constexpr int kImportColumns = 18;
// Slot 0 is never filled, so a field assigned to column 0 stays empty.
constexpr int kRecordSlots = kImportColumns + 1;

// One import line split into columns 1..18 (views into the line), slot 0 empty.
struct ColumnRecord {
  std::array<std::string_view, kRecordSlots> slots{};
  // Fields that reached kMaxFieldLength and were cut there.
  int tooLongFields = 0;
};

// Whether the first line marks the file as quoted (looked at within its first 255
// characters).
bool IsQuotedFile(std::string_view firstLine, char separator);

// Reads the field that starts at pos in line (a line without its line end) and moves
// pos past the separator that ends it. Sets tooLong when the field reached 255
// characters: it is cut there and the rest of it, up to its separator, is skipped, so
// the following fields stay in their columns.
std::string_view ReadImportField(std::string_view line, std::size_t& pos, char separator,
                                 bool quoted, bool& tooLong);

// Splits one line into a column record; columns after the 18th are ignored.
ColumnRecord ReadImportLine(std::string_view line, char separator, bool quoted);

// ---- Export ----

constexpr int kExportColumns = 25;

// The header texts of the 25 export columns (CP437).
const std::array<std::string, kExportColumns>& ExportHeaderTexts();

// How an export file is written.
struct ExportFormat {
  char separator = kTab;
  bool quoted = false;  // every value between double quotes
};

// The header line: each header text between the quotes, separated, ended by CR LF.
std::string ExportHeaderLine(const ExportFormat& format);

// Appends the line of one card to out: the 25 columns (text, the date as DD.MM.YY, the
// two counts in decimal), each between the quotes, separated, ended by CR LF. Without
// quotes a separator inside a text turns into "," (for ";") or a blank; trailing blanks
// of texts go.
void AppendExportLine(const cardbox::CardRecord& card, const ExportFormat& format,
                      std::string& out);

}  // namespace exchange
