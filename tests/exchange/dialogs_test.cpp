/*
 * Runs the separator list and the column assignment form on scripted keys and checks what they
 * return, change and draw. The keys are queued before the call, because the dialog then runs to
 * its end on them. A wait in the script marks a moment whose screen is looked up afterwards among
 * the snapshots. Where a dialog is cancelled, the tests also check that the caller's value has
 * stayed.
 */
#include "tui/dialogs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>

#include "exchange/assignform.h"
#include "exchange/separator.h"
#include "platform/cp437.h"
#include "support/scratch_directory.h"
#include "tui/dialog_snapshots.h"
#include "tui/keys.h"
#include "tui/testing/scripted_terminal.h"

namespace exchange {
namespace {

namespace key = tui::key;
using dialog_test::kLook;
using dialog_test::LastSnapshot;

// One row (1-based) of a screen dump, without its number and bars.
std::string DumpRow(const std::string& dump, int row) {
  std::istringstream lines(dump);
  std::string line;
  for (int n = 1; n <= row; ++n) std::getline(lines, line);
  // Cuts three bytes in front and one behind, so "04|ab|" gives "ab". Without the length check
  // size() - 4 would wrap around for a shorter line, and substr(3) throws when there are fewer
  // than three bytes.
  return line.size() >= 4 ? line.substr(3, line.size() - 4) : "";
}

class ExchangeDialogTest : public testing::Test {
 protected:
  // Footers still stacked are popped before a test, so that a depth of 0 after a dialog means it
  // has taken its own away.
  void SetUp() override {
    // Code 176 is the "░" that the expected rows show on both sides of the form.
    tui::Scr().Fill(1, 1, tui::kCols, tui::kRows, 176, tui::Attr(9, 1));
    while (tui::FooterDepth() > 0) tui::PopFooter();
    dialog_test::RecordScreens();
  }
  // Has to be declared before term_, which is bound to its terminal while the fixture is being
  // built.
  tui::testing::ScreenTest screen_;
  tui::testing::ScriptedTerminal& term_ = screen_.Term();
};

// One run of the separator list. The name also becomes the end of the test's name, so it must be
// unique and made of letters, digits or underscores.
struct SeparatorCase {
  const char* name;
  std::vector<unsigned char> keys;
  bool chosen;
  char separator;  // afterwards, starting from '#'
};

void PrintTo(const SeparatorCase& c, std::ostream* os) {
  *os << c.name;
}

class ChooseSeparatorTest : public ExchangeDialogTest,
                            public testing::WithParamInterface<SeparatorCase> {};

// An empty script afterwards shows that the list took every key and did not return early. '#' is
// offered by none of the ready-made choices, so an unwanted change shows up.
TEST_P(ChooseSeparatorTest, ChangesTheSeparatorOnlyOnAChoice) {
  for (const unsigned char k : GetParam().keys) term_.Key(k);
  char separator = '#';
  EXPECT_EQ(ChooseSeparator(separator), GetParam().chosen);
  EXPECT_EQ(separator, GetParam().separator);
  EXPECT_TRUE(term_.ScriptEmpty());
  EXPECT_EQ(tui::FooterDepth(), 0);
}

// With eight codes to a row and both counts from zero, 15 * 8 + 4 = 124, the code of '|'. Home
// comes first so that the steps do not depend on where the table opens.
std::vector<unsigned char> PickBar() {  // 124 in the ASCII table: row 15, column 4
  std::vector<unsigned char> keys = {'F', key::kHome};
  keys.insert(keys.end(), 15, key::kDown);
  keys.insert(keys.end(), 4, key::kRight);
  keys.push_back(key::kEnter);
  return keys;
}

// "Back" and "BackByEnter" reach the same line, once by its letter and once as the first of the
// list. In "CancelledPick" a single Esc inside the character table ends the whole choice: the
// script holds no second one for the list.
INSTANTIATE_TEST_SUITE_P(
    Keys, ChooseSeparatorTest,
    testing::Values(SeparatorCase{"Tab", {'T'}, true, '\t'},
                    SeparatorCase{"Semicolon", {'S'}, true, ';'},
                    SeparatorCase{"Comma", {'K'}, true, ','},
                    SeparatorCase{"Esc", {key::kEsc}, false, '#'},
                    SeparatorCase{"Back", {'Z'}, false, '#'},
                    SeparatorCase{"BackByEnter", {key::kHome, key::kEnter}, false, '#'},
                    SeparatorCase{"OwnCharacter", PickBar(), true, '|'},
                    SeparatorCase{"CancelledPick", {'F', key::kEsc}, false, '#'}),
    [](const testing::TestParamInfo<SeparatorCase>& info) { return std::string(info.param.name); });

TEST_F(ExchangeDialogTest, SeparatorListShowsItsLinesAndTheFooterOfThePick) {
  // The list opens on the separator in force; two rows down is the user's own one.
  term_.Wait(kLook).Keys({key::kDown, key::kDown, key::kEnter}).Wait(kLook).Key(key::kEsc);
  char separator = ';';
  EXPECT_FALSE(ChooseSeparator(separator));
  EXPECT_EQ(separator, ';');
  const auto& shots = dialog_test::Snapshots();
  // Stops the test here when a screen is missing, as shots[0] is read next.
  ASSERT_GE(shots.size(), 2u);
  for (const char* line : {"Zurück                      [ESC]", "TAB-Stop     als Feldtrennzeichen",
                           "Semikolon    als Feldtrennzeichen", "Komma        als Feldtrennzeichen",
                           "Selbstdefinierte Feldtrennzeichen"}) {
    EXPECT_NE(shots[0].find(line), std::string::npos) << line << "\n" << shots[0];
  }
  EXPECT_NE(LastSnapshot().find("Ascii-Zeichen für Feldtrennzeichen wählen"), std::string::npos)
      << LastSnapshot();
}

// A form with the awkward cases in its first three fields: a real word, a name of 20 characters
// that fills its column, and a field with the number 0, which takes no column. The other fields
// have the column of their own number, so field 18 has 18.
ColumnAssignment Assignment() {
  ColumnAssignment assignment;
  for (int field = 1; field <= kImportFields; ++field) {
    assignment.names[field - 1] = "NAME" + std::to_string(field);
    assignment.columns[field - 1] = field;
  }
  assignment.names[0] = "VOKABEL";
  assignment.names[1] = std::string(20, 'x');
  assignment.columns[2] = 0;
  return assignment;
}

TEST_F(ExchangeDialogTest, AssignmentFormShowsLabelsNumbersNamesAndHelp) {
  term_.Wait(kLook).Key(key::kEsc);
  ColumnAssignment assignment = Assignment();
  EXPECT_FALSE(RunAssignmentForm(assignment));
  const std::string shot = LastSnapshot();
  // The frame's top is row 3 and field n stands in row 3 + n, which puts field 18 in row 21 and
  // the bottom edge in row 22.
  EXPECT_EQ(DumpRow(shot, 3),
            "░░┌─────────────────────┬──────────────────────────┬─────────────────────────┐░░");
  EXPECT_EQ(DumpRow(shot, 4),
            "░░│ Vokabel────────► 1_ │  01 VOKABEL              │ Beim Import wird jede   │░░")
      << "the first number is being edited";
  EXPECT_EQ(DumpRow(shot, 5),
            "░░│ Übersetzung1───►  2 │  02 xxxxxxxxxxxxxxxxxxxx │ Zeile der Textdatei zu  │░░");
  EXPECT_NE(DumpRow(shot, 6).find("Übersetzung2───►  0 │  03 NAME3"), std::string::npos);
  EXPECT_NE(DumpRow(shot, 21).find("Voicemaker─────► 18 │  18 NAME18"), std::string::npos);
  EXPECT_NE(DumpRow(shot, 18).find("│ werden soll. 0 läßt das │"), std::string::npos);
  EXPECT_EQ(DumpRow(shot, 22),
            "░░└─────────────────────┴──────────────────────────┴─────────────────────────┘░░");
}

// The limit of 23 is the inner width of the form's right-hand box, 25, less a blank on each side.
// The rows are counted for each paragraph separately.
TEST_F(ExchangeDialogTest, AssignmentHelpTextFitsItsRows) {
  const std::size_t rows[] = {3, 5, 6};
  const auto& help = AssignmentHelpText();
  for (std::size_t p = 0; p < help.size(); ++p) {
    EXPECT_LE(help[p].size(), rows[p]);
    for (const std::string& line : help[p]) EXPECT_LE(line.size(), 23u) << line;
  }
}

TEST_F(ExchangeDialogTest, AssignmentFormEditsTheNumbersInTurn) {
  // Field 1 becomes 5, Down to 2, Up back to 1 (made 7), then 2 becomes 99 and the rest
  // are taken as they are; leaving field 18 ends the form.
  term_.Keys({'5', key::kDown, key::kUp, '7', key::kEnter, '9', '9', key::kEnter});
  // Fields 3 to 18 need one Enter each, 16 in all. One too few would leave the form waiting for a
  // key, one too many would stay in the script.
  for (int field = 3; field <= kImportFields; ++field) term_.Key(key::kEnter);
  ColumnAssignment assignment = Assignment();
  EXPECT_TRUE(RunAssignmentForm(assignment));
  EXPECT_EQ(assignment.columns[0], 7);
  EXPECT_EQ(assignment.columns[1], 99);
  EXPECT_EQ(assignment.columns[2], 0);
  EXPECT_EQ(assignment.columns[17], 18);
  EXPECT_TRUE(term_.ScriptEmpty());
}

TEST_F(ExchangeDialogTest, AssignmentFormEndsWithF10AndCancelsWithEsc) {
  // Ctrl-Y empties the field, and an empty field counts as 0. F10 then ends the form from field 2,
  // whose number stays as it was.
  term_.Keys({key::kCtrlY, key::kEnter, key::kF10});
  ColumnAssignment assignment = Assignment();
  EXPECT_TRUE(RunAssignmentForm(assignment));
  EXPECT_EQ(assignment.columns[0], 0);
  EXPECT_EQ(assignment.columns[1], 2);

  // The 4 is typed into field 2 but never confirmed, so the old 2 must still be there after Esc.
  term_.Keys({'3', key::kEnter, '4', key::kEsc});
  assignment = Assignment();
  EXPECT_FALSE(RunAssignmentForm(assignment));
  EXPECT_EQ(assignment.columns[1], 2);  // what Esc left is not taken
}

// F1 in the form shows its help topic; Esc goes back to the field with what was typed.
TEST_F(ExchangeDialogTest, AssignmentFormShowsItsHelpOnF1AndKeepsTheInput) {
  testsupport::ScratchDirectory scratch("wl_assignhelp");
  // The stream is a temporary and closes at the end of the statement, so the help file is complete
  // before the form looks for it.
  std::ofstream("WORTLUX.HLP", std::ios::binary)
      << Cp("* 9 2\r\n.Import: Felder zuordnen\r\nText\r\n");
  // The first wait sees the help page, the second the form after Esc. The 4 typed before F1 and
  // the 2 typed after it must join to 42.
  term_.Keys({key::kCtrlY, '4', key::kF1}).Wait(kLook).Key(key::kEsc).Wait(kLook);
  term_.Keys({'2', key::kF10});
  ColumnAssignment assignment = Assignment();
  EXPECT_TRUE(RunAssignmentForm(assignment));
  EXPECT_TRUE(term_.ScriptEmpty());
  EXPECT_EQ(assignment.columns[0], 42);
  const std::vector<std::string>& shots = dialog_test::Snapshots();
  // The two waits give exactly two screens: shots[0] is the help page, shots[1] the form again.
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_NE(shots[0].find("M/ Import: Felder zuordnen "), std::string::npos) << shots[0];
  EXPECT_EQ(shots[1].find("M/ Import: Felder zuordnen "), std::string::npos) << shots[1];
  EXPECT_NE(DumpRow(shots[1], 4).find("│ Vokabel────────► 4_ │"), std::string::npos) << shots[1];
}

}  // namespace
}  // namespace exchange
