#include "exchange/assignment.h"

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

ColumnAssignment DefaultAssignment(const ColumnRecord& firstLine) {
  ColumnAssignment assignment;
  for (int column = 1; column <= kImportColumns; ++column) {
    assignment.names[column - 1] = std::string(firstLine.slots[column].substr(0, kColumnNameWidth));
    if (!assignment.names[column - 1].empty()) assignment.columns[column - 1] = column;
  }
  return assignment;
}

std::string_view AssignedText(const ColumnRecord& record, const ColumnAssignment& assignment,
                              int field) {
  const int column = assignment.columns[field - 1];
  return column >= 1 && column <= kImportColumns ? record.slots[column] : std::string_view();
}

bool IsSafeSampleName(std::string_view name) {
  return name.find_first_of("/\\") == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}

void BuildImportedCard(const ColumnRecord& record, const ColumnAssignment& assignment,
                       std::string_view today, cardbox::CardRecord& card, CardBuildCounts& counts) {
  cardbox::ClearFields(card);
  for (int field = 1; field <= kImportFields; ++field) {
    std::string_view text = AssignedText(record, assignment, field);
    if (field >= kFirstSampleField) {
      if (!IsSafeSampleName(text)) {
        ++counts.droppedSampleNames;
        continue;
      }
      text = text.substr(0, kSampleNameWidth);
    } else {
      text = text.substr(0, kImportTextWidth);
    }
    card.*kFields[field - 1] = field == 1 ? WithoutTrailingBlanks(text) : text;
  }
  card.LetzteAbfrage = today;
}

}  // namespace exchange
