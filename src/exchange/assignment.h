// Which column of an import line fills which card field, and the card built from a line.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "cardbox/cardrecord.h"
#include "exchange/textformat.h"

namespace exchange {

// The importable card fields, in this order: 1 word, 2..6 translations, 7..11
// descriptions, 12..16 help texts, 17 Sound Blaster sample, 18 Voicemaker sample.
constexpr int kImportFields = 18;
constexpr int kColumnNameWidth = 20;
constexpr std::size_t kImportTextWidth = 60;
constexpr std::size_t kSampleNameWidth = 8;

struct ColumnAssignment {
  // columns[k - 1] is the column (1..18) that fills field k; 0 leaves it empty. The form
  // takes 0..99; a number above 18 reads no column either.
  std::array<int, kImportFields> columns{};
  // The first 20 characters of each field of the file's first line.
  std::array<std::string, kImportColumns> names;
};

// Column k for field k, in order, but the columns that hold no card text (a flash-card
// program's tags or deck): the columns after them move up to the next fields.
std::array<int, kImportFields> ColumnByColumn(std::span<const int> otherColumns = {});

// Names from the first line, and the columns of ColumnByColumn wherever their name is not
// empty.
ColumnAssignment DefaultAssignment(const ColumnRecord& firstLine,
                                   std::span<const int> otherColumns = {});

// The text of the column assigned to field (1..18), empty for none.
std::string_view AssignedText(const ColumnRecord& record, const ColumnAssignment& assignment,
                              int field);
// The characters of that column that CP437 lacked.
std::span<const Replacement> AssignedReplacements(const ColumnRecord& record,
                                                  const ColumnAssignment& assignment, int field);

// A sample name from a file must name a file in the current directory.
bool IsSafeSampleName(std::string_view name);

// What building cards from lines found worth telling the user.
struct CardBuildCounts {
  long long droppedSampleNames = 0;  // names with "/", "\" or ".." left out
};

// What became of a line's characters that CP437 lacks.
struct CardReplacements {
  long long inCard = 0;  // replaced characters that the card holds
  // The word's replacements, as the file spelled it: empty when it had none.
  std::vector<Replacement> inWord;
};

// Makes card the card of one import line: every field empty, the date of the last
// query today (DDMMYY), the counts 0; word, translations, descriptions and help texts
// take the first 60 characters of their column (the word without trailing blanks, as
// the card form keeps words), the sample names the first 8. Additional fields and
// statistics never come from a line.
// replacements tells which characters the card holds in place of others.
void BuildImportedCard(const ColumnRecord& record, const ColumnAssignment& assignment,
                       std::string_view today, cardbox::CardRecord& card, CardBuildCounts& counts,
                       CardReplacements& replacements);

}  // namespace exchange
