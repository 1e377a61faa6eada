#include "exchange/assignment.h"

#include <gtest/gtest.h>

#include "card_printer.h"

namespace exchange {
namespace {

// The record views its line, which must outlive it.
ColumnRecord Record(const std::string& line) {
  return ReadImportLine(line, ';', false);
}

TEST(DefaultAssignmentTest, AssignsEachNamedColumnToItsField) {
  const std::string line = "VOKABEL;;" + std::string(30, 'n') + ";x";
  const ColumnAssignment assignment = DefaultAssignment(Record(line));
  EXPECT_EQ(assignment.names[0], "VOKABEL");
  EXPECT_EQ(assignment.names[1], "");
  EXPECT_EQ(assignment.names[2], std::string(20, 'n'));
  EXPECT_EQ(assignment.columns[0], 1);
  EXPECT_EQ(assignment.columns[1], 0);
  EXPECT_EQ(assignment.columns[2], 3);
  EXPECT_EQ(assignment.columns[3], 4);
  for (int field = 5; field <= kImportFields; ++field) EXPECT_EQ(assignment.columns[field - 1], 0);
}

// A flash-card program's tags or deck column holds no card text: the columns after it
// move up to the next fields.
TEST(DefaultAssignmentTest, LeavesOutColumnsThatHoldNoCardText) {
  const std::vector<int> otherColumns = {1, 3};
  const ColumnAssignment assignment =
      DefaultAssignment(Record("guid;Front;tags;Back"), otherColumns);
  EXPECT_EQ(assignment.names[0], "guid");
  EXPECT_EQ(assignment.columns[0], 2);
  EXPECT_EQ(assignment.columns[1], 4);
  for (int field = 3; field <= kImportFields; ++field) EXPECT_EQ(assignment.columns[field - 1], 0);
}

TEST(AssignedTextTest, OnlyColumnsOneToEighteenAreRead) {
  std::string line = "w";
  for (int column = 2; column <= kImportColumns; ++column) line += ";c" + std::to_string(column);
  const ColumnRecord record = Record(line);
  ColumnAssignment assignment;
  for (const auto& [column, text] : std::vector<std::pair<int, std::string>>{
           {0, ""}, {1, "w"}, {18, "c18"}, {19, ""}, {50, ""}, {99, ""}, {-1, ""}}) {
    assignment.columns[4] = column;
    EXPECT_EQ(AssignedText(record, assignment, 5), text) << column;
  }
}

TEST(IsSafeSampleNameTest, RefusesAnythingThatLeavesTheDirectory) {
  for (const char* name : {"HAUS", "", "A.B", "HAUS.VOC", "-x"})
    EXPECT_TRUE(IsSafeSampleName(name));
  for (const char* name : {"../x", "..", "a/b", "a\\b", "/etc", "x..y", "C:\\X"}) {
    EXPECT_FALSE(IsSafeSampleName(name)) << name;
  }
}

TEST(BuildImportedCardTest, TakesTheAssignedColumnsCutToTheirFields) {
  const std::string long70(70, 'L');
  const std::string line = "Haus  ;house;" + long70 + ";desc;help;SOUNDBLASTER;vm";
  const ColumnRecord record = Record(line);
  ColumnAssignment assignment;
  assignment.columns[0] = 1;   // word
  assignment.columns[1] = 2;   // translation 1
  assignment.columns[5] = 3;   // translation 5
  assignment.columns[6] = 4;   // description 1
  assignment.columns[15] = 5;  // help 5
  assignment.columns[16] = 6;  // Sound Blaster sample
  assignment.columns[17] = 7;  // Voicemaker sample
  cardbox::CardRecord card;
  card.Zusatz1 = "old";
  card.Richtig = 4;
  CardBuildCounts counts;
  CardReplacements replacements;
  BuildImportedCard(record, assignment, "010203", card, counts, replacements);
  cardbox::CardRecord expected;
  expected.Vokabel = "Haus";  // trailing blanks go, as the card form keeps words
  expected.Uebersetzung1 = "house";
  expected.Uebersetzung5 = std::string(60, 'L');
  expected.Beschreibung1 = "desc";
  expected.Hilfe5 = "help";
  expected.Soundblaster = "SOUNDBLA";
  expected.Voicemaker = "vm";
  expected.LetzteAbfrage = "010203";
  EXPECT_EQ(card, expected);
  EXPECT_EQ(counts.droppedSampleNames, 0);
}

TEST(BuildImportedCardTest, DropsSampleNamesWithAPathAndCountsThem) {
  const std::string line = "w;../x;a\\b", longer = "w;abcdefgh/x";
  const ColumnRecord record = Record(line);
  ColumnAssignment assignment;
  assignment.columns[0] = 1;
  assignment.columns[16] = 2;
  assignment.columns[17] = 3;
  cardbox::CardRecord card;
  CardBuildCounts counts;
  CardReplacements replacements;
  BuildImportedCard(record, assignment, "010203", card, counts, replacements);
  EXPECT_EQ(card.Soundblaster, "");
  EXPECT_EQ(card.Voicemaker, "");
  EXPECT_EQ(counts.droppedSampleNames, 2);
  // Checked on the whole column: a path beyond the eighth character is refused too.
  BuildImportedCard(Record(longer), assignment, "010203", card, counts, replacements);
  EXPECT_EQ(card.Soundblaster, "");
  EXPECT_EQ(counts.droppedSampleNames, 3);
}

// Replaced characters count where the card holds them: not beyond a field's width, not in
// a column that fills no field; the word's are kept with what the file had.
TEST(BuildImportedCardTest, CountsTheReplacedCharactersTheCardHolds) {
  ColumnRecord record;
  record.slots[1] = "by?  ";
  record.replaced[1] = {{2, U'ć'}};
  record.slots[2] = std::string(59, 'x') + "??";
  record.replaced[2] = {{59, U'€'}, {60, U'€'}};
  record.slots[3] = "?";
  record.replaced[3] = {{0, U'€'}};
  ColumnAssignment assignment;
  assignment.columns[0] = 1;
  assignment.columns[1] = 2;
  cardbox::CardRecord card;
  CardBuildCounts counts;
  CardReplacements replacements;
  BuildImportedCard(record, assignment, "010203", card, counts, replacements);
  EXPECT_EQ(card.Vokabel, "by?");
  EXPECT_EQ(replacements.inCard, 2);
  ASSERT_EQ(replacements.inWord.size(), 1u);
  EXPECT_EQ(replacements.inWord[0].original, U'ć');
}

}  // namespace
}  // namespace exchange
