// The delimited text format of import and export, as pure functions over CP437 text.
//
// A record is one line, fields split by the separator. A field that begins with a double
// quote is quoted (RFC 4180, as spreadsheets and Python's csv write it): it runs to the
// quote that the separator, a line end or the end of the file follows; inside it a
// doubled quote stands for one, and separators and line ends are text (a line end
// becomes a blank, as a card field has one line). A single quote followed by other text
// stays in the field as it is: files of the DOS program did not double quotes. A quoted
// field that never closes, or one with such a single quote that runs into a line end,
// was no quoted field: it is read as an unquoted one, its quotes kept.
//
// The program's own export without quotes is read back as it was written: there every
// quote is text (such a file begins with the export's header line, unquoted).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cardbox/cardrecord.h"
#include "exchange/encoding.h"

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

// A character of a field that the file had and CP437 lacks ("?" or a look-alike now).
struct Replacement {
  std::size_t index = 0;  // in the field
  char32_t original = 0;
};

// One import record split into columns 1..18, slot 0 empty.
struct ColumnRecord {
  std::array<std::string, kRecordSlots> slots{};
  std::array<std::vector<Replacement>, kRecordSlots> replaced{};
  // Fields that reached kMaxFieldLength and were cut there.
  int tooLongFields = 0;
  // How many fields the record has, those after the 18th too.
  int fields = 0;
  // The line of the file on which the record begins (1 for the first).
  long line = 0;
};

struct RecordFormat {
  char separator = kTab;
  bool quotes = true;  // a field that begins with a double quote is quoted
};

// Where a reader stands in decoded text: the next character and the line it is on.
struct TextPosition {
  std::size_t pos = 0;
  long line = 1;
};

// Reads the record at where into record (emptying every slot first) and moves where past
// its line end. Columns after the 18th are read over and ignored. A field of 255
// characters or more is cut at 255 and counted in tooLongFields; the rest of it is read
// over, so that the following fields stay in their columns. marks (ascending) are the
// characters that are text whatever they are.
void ReadImportRecord(std::string_view text, std::span<const TextMark> marks, TextPosition& where,
                      const RecordFormat& format, ColumnRecord& record);

// The one record of a line of text without marks.
ColumnRecord ReadImportLine(std::string_view line, char separator, bool quotes = true);

// The line at where (without its line end); where moves past the line end.
std::string_view ReadTextLine(std::string_view text, std::span<const TextMark> marks,
                              TextPosition& where);

// ---- Export ----

constexpr int kExportColumns = 25;

// The header texts of the 25 export columns (CP437).
const std::array<std::string, kExportColumns>& ExportHeaderTexts();

// Whether line is the header line of an export without quotes: then every quote of the
// file is text.
bool IsUnquotedExportHeader(std::string_view line, char separator);

// Whether the fields of a record are the export's column names from the first on, in
// their order (upper or lower case; "UE" for "Ü"), as far as the record has fields.
bool NamesExportColumns(const ColumnRecord& record);

// How an export file is written.
struct ExportFormat {
  char separator = kTab;
  bool quoted = false;  // every value between double quotes, quotes in it doubled
  bool utf8 = false;    // UTF-8 instead of CP437
};

// The header line: each header text between the quotes, separated, ended by CR LF.
std::string ExportHeaderLine(const ExportFormat& format);

// Appends the line of one card to out: the 25 columns (text, the date as DD.MM.YY, the
// two counts in decimal), each between the quotes, separated, ended by CR LF. Without
// quotes a separator inside a text turns into "," (for ";") or a blank; trailing blanks
// of texts go. In UTF-8 the control codes of a text are written as their glyphs, so that
// the import reads every CP437 character back as it was.
void AppendExportLine(const cardbox::CardRecord& card, const ExportFormat& format,
                      std::string& out);

}  // namespace exchange
