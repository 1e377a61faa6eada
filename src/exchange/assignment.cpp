/*
 * Decides which import column feeds which card field and builds cards by that rule.
 * DefaultAssignment makes the starting proposal from the file's first line; BuildImportedCard then
 * looks up text and replaced characters through the assignment for each field. Fields and columns
 * count from 1, so arrays over them are indexed with k - 1, while the record's slots and replaced
 * lists take the column number directly.
 */
#include "exchange/assignment.h"

#include <algorithm>

namespace exchange {

namespace {

using Field = std::string cardbox::CardRecord::*;

// The card field of each importable field, in assignment order.
constexpr std::array<Field, kImportFields> kFields = {
    &cardbox::CardRecord::Vokabel,       &cardbox::CardRecord::Uebersetzung1,
    &cardbox::CardRecord::Uebersetzung2, &cardbox::CardRecord::Uebersetzung3,
    &cardbox::CardRecord::Uebersetzung4, &cardbox::CardRecord::Uebersetzung5,
    &cardbox::CardRecord::Beschreibung1, &cardbox::CardRecord::Beschreibung2,
    &cardbox::CardRecord::Beschreibung3, &cardbox::CardRecord::Beschreibung4,
    &cardbox::CardRecord::Beschreibung5, &cardbox::CardRecord::Hilfe1,
    &cardbox::CardRecord::Hilfe2,        &cardbox::CardRecord::Hilfe3,
    &cardbox::CardRecord::Hilfe4,        &cardbox::CardRecord::Hilfe5,
    &cardbox::CardRecord::Soundblaster,  &cardbox::CardRecord::Voicemaker};

constexpr int kFirstSampleField = 17;

std::string_view WithoutTrailingBlanks(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

}  // namespace

// With 2 and 3 in otherColumns, field 1 gets column 1, field 2 column 4 and field 16 column 18;
// fields 17 and 18 keep 0.
std::array<int, kImportFields> ColumnByColumn(std::span<const int> otherColumns) {
  std::array<int, kImportFields> columns{};
  std::size_t field = 0;
  for (int column = 1; column <= kImportColumns; ++column) {
    if (std::find(otherColumns.begin(), otherColumns.end(), column) == otherColumns.end()) {
      columns[field++] = column;
    }
  }
  return columns;
}

ColumnAssignment DefaultAssignment(const ColumnRecord& firstLine,
                                   std::span<const int> otherColumns) {
  ColumnAssignment assignment;
  for (int column = 1; column <= kImportColumns; ++column) {
    assignment.names[column - 1] = firstLine.slots[column].substr(0, kColumnNameWidth);
  }
  assignment.columns = ColumnByColumn(otherColumns);
  // Runs after the columns have moved up, so a nameless column leaves a gap: if column 3 has no
  // name, field 3 gets 0 and field 4 still reads column 4.
  for (int& column : assignment.columns) {
    if (column > 0 && assignment.names[column - 1].empty()) column = 0;
  }
  return assignment;
}

std::string_view AssignedText(const ColumnRecord& record, const ColumnAssignment& assignment,
                              int field) {
  // May be 0 or 19 to 99 from the form, hence the range check before indexing. The result is a
  // view into record and lives no longer than it.
  const int column = assignment.columns[field - 1];
  return column >= 1 && column <= kImportColumns ? record.slots[column] : std::string_view();
}

std::span<const Replacement> AssignedReplacements(const ColumnRecord& record,
                                                  const ColumnAssignment& assignment, int field) {
  const int column = assignment.columns[field - 1];
  if (column < 1 || column > kImportColumns) return {};
  return record.replaced[column];
}

// An empty name passes, so an unassigned sample field is not counted as dropped.
bool IsSafeSampleName(std::string_view name) {
  return name.find_first_of("/\\") == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}

void BuildImportedCard(const ColumnRecord& record, const ColumnAssignment& assignment,
                       std::string_view today, cardbox::CardRecord& card, CardBuildCounts& counts,
                       CardReplacements& replacements) {
  // The card may hold an earlier line's texts, and a dropped sample name is skipped without
  // assignment below. counts, in contrast, adds up over calls.
  cardbox::ClearFields(card);
  replacements.inCard = 0;
  replacements.inWord.clear();
  for (int field = 1; field <= kImportFields; ++field) {
    std::string_view text = AssignedText(record, assignment, field);
    if (field >= kFirstSampleField) {
      // Checks the whole name before the cut to 8, so a ".." further back drops it too.
      if (!IsSafeSampleName(text)) {
        ++counts.droppedSampleNames;
        continue;
      }
      text = text.substr(0, kSampleNameWidth);
    } else {
      text = text.substr(0, kImportTextWidth);
    }
    // Trimmed after the cut, which may itself end on a blank.
    if (field == 1) text = WithoutTrailingBlanks(text);
    card.*kFields[field - 1] = text;
    for (const Replacement& replaced : AssignedReplacements(record, assignment, field)) {
      // Indexes refer to the uncut column and must ascend for this break to be right. In a
      // 70-character description with replacements at 12 and 65, only the first is counted, as the
      // text ends at 60.
      if (replaced.index >= text.size()) break;
      ++replacements.inCard;
      if (field == 1) replacements.inWord.push_back(replaced);
    }
  }
  card.LetzteAbfrage = today;
}

}  // namespace exchange
