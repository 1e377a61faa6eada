#include "tui/editor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "dialog_snapshots.h"
#include "platform/cp437.h"
#include "platform/fault_filesystem.h"
#include "platform/filesystem.h"
#include "support/scratch_directory.h"
#include "tui/dialogs.h"
#include "tui/keys.h"
#include "tui/testing/scripted_terminal.h"

namespace {

namespace key = tui::key;
using dialog_test::kLook;
using dialog_test::LastSnapshot;
using tui::EditExit;

unsigned char Alt(char letter) {
  return key::AltLetter(letter);
}

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tui::Scr().Fill(1, 1, tui::kCols, tui::kRows, 176, tui::Attr(9, 1));
    dialog_test::RecordScreens();
  }
  EditExit Edit(int width) {
    tui::EditorSpec spec;
    spec.left = 5;
    spec.top = 5;
    spec.width = width;
    spec.textAttr = tui::Attr(0, 3);
    return tui::EditText(lines_, spec);
  }
  std::string Line(int i) const { return platform::cp437::ToUtf8(lines_[i]); }

  tui::testing::ScreenTest screen_;
  tui::testing::ScriptedTerminal& term_ = screen_.Term();
  std::vector<std::string> lines_ = {"", "", ""};
};

// A fresh current directory for block files, given back afterwards.
class TempDirectory {
 public:
  std::string Read(const std::string& name) const {
    std::ifstream in(scratch_.Path() / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  testsupport::ScratchDirectory scratch_{"wl_editor"};
};

TEST_F(EditorTest, InsertOverwriteAndLinesKeptAtTheirWidth) {
  lines_ = {"zu", "zu lang fuer die Zeile"};
  term_.Type("abc").Keys({key::kHome}).Type("X").Keys({key::kIns}).Type("Y").Keys({key::kIns});
  term_.Keys({key::kEsc});
  EXPECT_EQ(Edit(10), EditExit::kEscape);
  EXPECT_EQ(Line(0), "XYbczu    ");
  EXPECT_EQ(Line(1), "zu lang fu");
  EXPECT_EQ(tui::testing::ScreenRowSlice(5, 5, 10), "XYbczu    ");
}

TEST_F(EditorTest, NothingFallsOffAFullLine) {
  lines_ = {"0123456789"};
  term_.Type("ab").Keys({key::kEnter});
  Edit(10);
  EXPECT_EQ(Line(0), "0123456789");
  EXPECT_EQ(term_.Bells(), 2);
}

struct ExitCase {
  const char* name;
  std::vector<unsigned char> keys;
  EditExit exit;
};

void PrintTo(const ExitCase& c, std::ostream* os) {
  *os << c.name;
}

class EditorExits : public EditorTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(EditorExits, ReportHowTheEditorWasLeft) {
  for (unsigned char k : GetParam().keys) term_.Key(k);
  EXPECT_EQ(Edit(10), GetParam().exit);
  EXPECT_TRUE(term_.ScriptEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EditorExits,
    ::testing::Values(
        ExitCase{"Esc", {key::kEsc}, EditExit::kEscape},
        ExitCase{"F10", {key::kDown, key::kF10}, EditExit::kF10},
        ExitCase{"UpOutOfTheFirstLine", {key::kUp}, EditExit::kUp},
        ExitCase{"UpInside", {key::kDown, key::kUp, key::kUp}, EditExit::kUp},
        ExitCase{"DownOutOfTheLast", {key::kPgDn, key::kDown}, EditExit::kDown},
        ExitCase{"EnterWalksDown", {key::kEnter, key::kEnter, key::kEnter}, EditExit::kEnter},
        ExitCase{"PgUpPgDn", {key::kPgDn, key::kPgUp, key::kUp}, EditExit::kUp}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, OneLineModeLeavesOnEnterAndEndsOnComma) {
  lines_ = {"abc"};
  term_.Keys({key::kEnd}).Type("d").Keys({key::kEnter});
  EXPECT_EQ(Edit(8), EditExit::kEnter);
  EXPECT_EQ(Line(0), "abcd    ");
  tui::EditorSpec spec;
  spec.width = 8;
  spec.commaEnds = true;
  term_.Type("x,");
  EXPECT_EQ(tui::EditText(lines_, spec), EditExit::kComma);
  EXPECT_EQ(Line(0), "xabcd   ");
}

TEST_F(EditorTest, MovesDeletesAndLines) {
  lines_ = {"eins zwei drei", "zweite", "dritte"};
  // Ctrl-Right twice to "drei", Ctrl-T deletes it; Ctrl-Left to "zwei", Del.
  term_.Keys({key::kCtrlRight, key::kCtrlRight, key::kCtrlT, key::kCtrlLeft, key::kDel});
  // Tab goes to column 10; Backspace deletes left of the cursor.
  term_.Keys({key::kHome, key::kTab}).Type("#").Keys({key::kBackspace, key::kBackspace});
  // Line 2: Ctrl-Y deletes it, Ctrl-N inserts a blank one above "dritte"... on line 1.
  term_.Keys({key::kDown, key::kCtrlY, key::kCtrlN, key::kEsc});
  Edit(20);
  EXPECT_EQ(Line(0), "eins wei            ");
  EXPECT_EQ(Line(1), std::string(20, ' '));
  EXPECT_EQ(Line(2), "dritte              ");
}

TEST_F(EditorTest, InsertLineRefusesToPushTheLastLineOut) {
  lines_ = {"a", "b", "c"};
  term_.Keys({key::kCtrlN, key::kEsc});
  Edit(4);
  EXPECT_EQ(Line(0), "a   ");
  EXPECT_EQ(Line(2), "c   ");
  EXPECT_EQ(term_.Bells(), 1);
}

TEST_F(EditorTest, CentreAndCompact) {
  // Centring a three-letter word in width 8: two blanks, the word, three blanks.
  lines_ = {" abc", "  aa   bb  cc", "x"};
  term_.Keys({Alt('C'), key::kDown, Alt('R'), key::kEsc});
  Edit(8);
  EXPECT_EQ(Line(0), "  abc   ");
  lines_ = {" abc", "  aa   bb  cc"};
  term_.Keys({key::kDown, Alt('R'), key::kEsc});
  Edit(20);
  EXPECT_EQ(Line(1), "aa bb cc            ");
}

TEST_F(EditorTest, JustifyWidensFromTheRightAndNeedsThreeWords) {
  std::vector<std::string> lines = {"aa bb cc", "a b cc dd", "aa bb cc dd"};
  tui::EditorSpec spec;
  spec.width = 9;
  term_.Keys({Alt('F'), key::kDown, Alt('F'), key::kDown, Alt('F'), key::kEsc});
  tui::EditText(lines, spec);
  EXPECT_EQ(lines[0], "aa bb  cc");
  EXPECT_EQ(lines[1], "a b cc dd");  // only two words of two letters: compacted only
  spec.width = 14;
  std::vector<std::string> four = {"aa bb cc dd"};
  term_.Keys({Alt('F'), key::kEsc});
  tui::EditText(four, spec);
  EXPECT_EQ(four[0], "aa  bb  cc  dd");
}

TEST_F(EditorTest, DateTimeAndTheLettersWithTheSameCodes) {
  // The fake clock says 24.12.2024 10:00:00.
  lines_ = {"x"};
  term_.Keys({Alt('D')}).Type(" ").Keys({Alt('T'), key::kEsc});
  Edit(20);
  EXPECT_EQ(Line(0), "24.12.24 10:00:00x  ");
  // Typed as text, the codes of Alt-T and Alt-D are the letters "ö" and "á".
  term_.Type("öá").Key(key::kEsc);
  lines_ = {""};
  Edit(4);
  EXPECT_EQ(Line(0), "öá  ");
}

TEST_F(EditorTest, LineOfCode31) {
  lines_ = {"text"};
  term_.Keys({key::kCtrlMinus, key::kEsc});
  Edit(5);
  EXPECT_EQ(Line(0), "─────");
}

// Marks the block from (col 1, line 0) to (col 3, line 1) and runs the keys.
void MarkBlock(tui::testing::ScriptedTerminal& term) {
  term.Keys({key::kRight, Alt('B'), key::kDown, key::kRight, key::kRight, Alt('E')});
}

TEST_F(EditorTest, BlockWrittenAndReadElsewhereReproducesTheRectangle) {
  TempDirectory dir;
  lines_ = {"abcdefghij", "ABCDEFGHIJ", "0123456789"};
  MarkBlock(term_);
  term_.Keys({Alt('S')}).Wait(kLook).Key(key::kEnter);  // default name BLOCK.TMP
  term_.Keys({key::kDown, key::kEnd, key::kLeft, key::kLeft, key::kLeft});  // line 2, col 6
  term_.Keys({Alt('L'), key::kEnter, key::kEsc});
  Edit(10);
  EXPECT_NE(LastSnapshot().find("Block speichern unter..."), std::string::npos);
  EXPECT_NE(LastSnapshot().find("BLOCK.TMP___"), std::string::npos) << LastSnapshot();
  EXPECT_EQ(dir.Read("BLOCK.TMP"), "bcd\r\nBCD\r\n");
  EXPECT_EQ(Line(0), "abcdefghij");
  EXPECT_EQ(Line(1), "ABCDEFGHIJ");
  EXPECT_EQ(Line(2), "012345bcd9");  // the second file line falls below the last line
}

TEST_F(EditorTest, ReadClipsAtTheRightEdge) {
  TempDirectory dir;
  std::ofstream("BLOCK.TMP") << "xyz\r\nuvw\n";
  lines_ = {"abcdefghij", "ABCDEFGHIJ"};
  term_.Keys({key::kEnd, key::kLeft, Alt('L'), key::kEnter, key::kEsc});
  Edit(10);
  EXPECT_EQ(Line(0), "abcdefghxy");
  EXPECT_EQ(Line(1), "ABCDEFGHuv");
}

TEST_F(EditorTest, MissingBlockFileChangesNothing) {
  TempDirectory dir;
  lines_ = {"abcdefghij", "ABCDEFGHIJ"};
  term_.Keys({Alt('L'), key::kCtrlY}).Type("NIX.TMP").Key(key::kEnter);
  term_.Wait(kLook).Key(key::kEnter).Key(key::kEsc);
  Edit(10);
  EXPECT_NE(LastSnapshot().find("Block nicht gefunden"), std::string::npos) << LastSnapshot();
  EXPECT_EQ(Line(0), "abcdefghij");
  EXPECT_EQ(Line(1), "ABCDEFGHIJ");
}

TEST_F(EditorTest, BlockThatCannotBeWrittenSaysSo) {
  TempDirectory dir;
  auto posix = platform::MakePosixFileSystem();
  platform::FaultFileSystem faulty(*posix);
  platform::SetFs(&faulty);
  faulty.FailNth(platform::FaultOp::kWrite, 1, platform::FaultKind::kShort);
  lines_ = {"abcdefghij", "ABCDEFGHIJ"};
  MarkBlock(term_);
  term_.Keys({Alt('S'), key::kEnter}).Wait(kLook).Key(key::kEnter).Key(key::kEsc);
  Edit(10);
  platform::SetFs(nullptr);
  EXPECT_NE(LastSnapshot().find("Block nicht gespeichert!"), std::string::npos) << LastSnapshot();
}

TEST_F(EditorTest, WriteWithoutABlockAsksNothing) {
  lines_ = {"abc"};
  term_.Keys({Alt('S'), key::kEsc});
  EXPECT_EQ(Edit(3), EditExit::kEscape);
  EXPECT_TRUE(term_.ScriptEmpty());
}

TEST_F(EditorTest, FrameBlankCopyAndMove) {
  lines_ = {"", "", ""};
  term_.Keys({Alt('B'), key::kDown, key::kDown, key::kRight, key::kRight, key::kRight, Alt('E')});
  term_.Keys({Alt('U'), key::kEsc});
  Edit(6);
  EXPECT_EQ(Line(0), "┌──┐  ");
  EXPECT_EQ(Line(1), "│  │  ");
  EXPECT_EQ(Line(2), "└──┘  ");

  lines_ = {"abcdef", "ghijkl", "mnopqr"};
  // Block "bc" on line 0; copied to the end of line 2 it is clipped to "b", and the marks
  // frame the clipped copy; moving that block to the start of line 1 blanks it behind.
  term_.Keys({key::kRight, Alt('B'), key::kRight, Alt('E')});
  term_.Keys({key::kPgDn, key::kEnd, Alt('K')});
  term_.Keys({key::kUp, key::kHome, Alt('V'), key::kEsc});
  Edit(6);
  EXPECT_EQ(Line(0), "abcdef");
  EXPECT_EQ(Line(1), "bhijkl");
  EXPECT_EQ(Line(2), "mnopq ");

  // Blank: the block disappears.
  term_.Keys({key::kRight, Alt('B'), key::kDown, key::kRight, Alt('E'), Alt('Y'), key::kEsc});
  Edit(6);
  EXPECT_EQ(Line(0), "a  def");
  EXPECT_EQ(Line(1), "b  jkl");
}

TEST_F(EditorTest, CtrlKPrefixFormsWithPlainAndCtrlLetters) {
  lines_ = {"abcdef", "ghijkl"};
  term_.Keys({key::kRight, key::kCtrlK, 'b', key::kRight, key::kCtrlK, key::kCtrlK});
  term_.Keys({key::kDown, key::kHome, key::kCtrlK, 'c'});  // copy "bc" to line 1 col 0
  term_.Keys({key::kCtrlK, 'y', key::kEsc});               // and blank it there again
  Edit(6);
  EXPECT_EQ(Line(0), "abcdef");
  EXPECT_EQ(Line(1), "  ijkl");
}

TEST_F(EditorTest, BlockIsDrawnInWhiteOnTheTextBackground) {
  lines_ = {"abcdef"};
  static unsigned char blockAttr, textAttr;
  tui::Keys().SetTickHook([] {
    blockAttr = tui::Scr().Get(6, 5).attr;
    textAttr = tui::Scr().Get(8, 5).attr;
  });
  term_.Keys({key::kRight, Alt('B'), key::kRight, Alt('E')}).Wait(kLook).Key(key::kEsc);
  Edit(6);
  EXPECT_EQ(blockAttr, tui::Attr(15, 3));
  EXPECT_EQ(textAttr, tui::Attr(0, 3));
}

// F1 shows the editor's topic of the help file, which lists its commands; the key that
// closes it is no text.
TEST_F(EditorTest, F1ShowsTheEditorsHelpTopic) {
  std::ofstream("WORTLUX.HLP", std::ios::binary)
      << "* 9 6\r\n.Texteditor\r\nESC, F10: Editor verlassen\r\n";
  term_.Keys({key::kF1}).Wait(kLook).Keys({key::kEsc, key::kEsc});
  Edit(10);
  const std::string shown = LastSnapshot();
  EXPECT_NE(shown.find("M/ Texteditor "), std::string::npos) << shown;
  EXPECT_NE(shown.find("ESC, F10: Editor verlassen"), std::string::npos) << shown;
  EXPECT_EQ(Line(0), std::string(10, ' '));
}

TEST_F(EditorTest, LeftClickPutsTheCursorWhereItPoints) {
  lines_ = {"abcdef", "ghijkl"};
  // The text starts at column 5, row 5: the click hits "j" (line 1, column 3).
  term_.Mouse(8, 6, true).Mouse(8, 6).Type("X").Key(key::kEsc);
  Edit(8);
  EXPECT_EQ(Line(1), "ghiXjkl ");
  // Without a pressed button the same code is the letter "à".
  term_.Type("à").Key(key::kEsc);
  Edit(8);
  EXPECT_EQ(Line(0), "àabcdef ");
}

TEST_F(EditorTest, PickedBoxCharactersAreTextThoughTheirCodesAreKeys) {
  tui::InstallPickers();
  lines_ = {"", "", ""};
  // 200 ("╚") is also Up, 199 ("╟") Home: picked, they are typed into the line.
  term_.Keys({key::kCtrlA, key::kHome, key::kPgDn, key::kPgDn, key::kPgDn});  // 192
  term_.Keys({key::kRight, key::kRight, key::kRight, key::kRight, key::kRight, key::kRight});
  term_.Keys({key::kRight, key::kEnter});  // 199
  term_.Keys({key::kCtrlA, key::kRight, key::kEnter, key::kEsc});
  EXPECT_EQ(Edit(4), EditExit::kEscape);
  EXPECT_EQ(Line(0), "╟╚  ");
}

TEST_F(EditorTest, MacroTextIsTypedEvenWhereItsCodesAreAltKeys) {
  tui::Keys().Macros()[0] = Cp("Tür á");  // "á" is also Alt-D
  lines_ = {""};
  term_.Macro(1).Key(key::kEsc);
  Edit(8);
  EXPECT_EQ(Line(0), "Tür á   ");
}

TEST_F(EditorTest, APickedCharacterIsTypedEvenWhereItIsAnAltCode) {
  tui::InstallPickers();
  lines_ = {""};
  // The seventh special character is "á" (160), the code of Alt-D.
  term_.Keys({key::kCtrlS, key::kHome});
  for (int i = 0; i < 6; ++i) term_.Key(key::kDown);
  term_.Keys({key::kEnter, key::kEsc});
  Edit(4);
  EXPECT_EQ(Line(0), "á   ");
}

}  // namespace
