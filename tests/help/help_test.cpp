// The help file reader and the help viewer: keys, titles, line and page limits, scroll
// marks, the mouse, the help on help, the two messages and where the file is found.
#include "tui/help.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/datadir.h"
#include "platform/fault_filesystem.h"
#include "platform/filesystem.h"
#include "support/scratch_directory.h"
#include "tui/dialog_snapshots.h"
#include "tui/dialogs.h"
#include "tui/editor.h"
#include "tui/field.h"
#include "tui/helpfile.h"
#include "tui/keyreader.h"
#include "tui/keys.h"
#include "tui/testing/scripted_terminal.h"

namespace {

namespace key = tui::key;
using dialog_test::kLook;
using dialog_test::LastSnapshot;
using dialog_test::Snapshots;
using tui::testing::ScreenRow;
using tui::testing::ScreenRowSlice;

// Each call starts a new reader at the top of file, so the result does not depend on earlier
// calls. A key that is not found gives an empty optional; tests that use -> directly may do so
// only for keys their file holds.
std::optional<tui::HelpTopic> Topic(const std::string& file, int first, int second) {
  // file lives until the topic is read.
  tui::HelpTextLines lines(file);
  return tui::ReadHelpTopic(lines, first, second);
}

// Every line carries its own number from 1 on and ends in CR LF, so a scroll position can be read
// off the text on the screen. A count of 0 gives an empty string.
std::string Numbered(int count, const std::string& prefix = "Zeile ") {
  std::string text;
  for (int i = 1; i <= count; ++i) text += prefix + std::to_string(i) + "\r\n";
  return text;
}

// Cells col.. col + len - 1 of a row of a screen dump (rows "NN|" + row + "|", one a line).
std::string Cells(const std::string& dump, int row, int col, int len) {
  // row and col count from 1: row 18 skips 17 line ends, and col 10 starts at index 9 behind the
  // three characters "NN|".
  std::size_t start = 0;
  for (int r = 1; r < row; ++r) start = dump.find('\n', start) + 1;
  // Here a character is one byte of code page 437, so col and len count screen cells. In UTF-8 an
  // arrow or a box line takes three bytes and would shift everything behind it.
  const std::string cells = Cp(dump.substr(start + 3, dump.find('\n', start) - start - 3));
  return platform::cp437::ToUtf8(cells.substr(col - 1, len));
}
std::string DumpRow(const std::string& dump, int row) {
  return Cells(dump, row, 1, tui::kCols);
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(HelpFileTest, KeysAreTheContextNumbersRightAlignedInTwoCharacters) {
  EXPECT_EQ(tui::HelpTopicKey(3, 5), "* 3 5");
  // A second digit takes the place of the blank, so nothing separates 4 and 18.
  EXPECT_EQ(tui::HelpTopicKey(4, 18), "* 418");
  EXPECT_EQ(tui::HelpTopicKey(0, 0), "* 0 0");
  EXPECT_EQ(tui::HelpTopicKey(12, 0), "*12 0");
}

TEST(HelpFileTest, AKeyLineMatchesOnItsFirstFiveCharactersOnly) {
  // The file holds the cases in one text: a preface before the first key, a key with text directly
  // behind it, an empty line that belongs to the topic, a lone "*" that ends it, and a repeated
  // key whose second text must not win.
  const std::string file =
      "Vorrede ohne Schlüssel\r\n"
      "* 3 4 Suchen, Erklärungen\r\n"
      "vier\r\n"
      "* 3 5beliebiger Text dahinter\r\n"
      ".Titel\xff\r\n"
      "erste Zeile\r\n"
      "\r\n"
      "dritte Zeile\r\n"
      "*\r\n"
      "nicht mehr dabei\r\n"
      "* 3 5 zweites Vorkommen\r\n"
      "wird nie gezeigt\r\n";
  const auto topic = Topic(file, 3, 5);
  ASSERT_TRUE(topic);
  EXPECT_EQ(topic->title, "Titel");  // the trailing character 255 is dropped
  EXPECT_EQ(topic->lines, (std::vector<std::string>{"erste Zeile", "", "dritte Zeile"}));
  // This topic has no title line and ends at the next key line, so a single line is left.
  EXPECT_EQ(Topic(file, 3, 4)->lines, std::vector<std::string>{"vier"});
  EXPECT_FALSE(Topic(file, 3, 50));  // "* 350" is another key
  EXPECT_FALSE(Topic(file, 5, 3));
  EXPECT_FALSE(Topic("", 1, 1));
}

TEST(HelpFileTest, LinesAreCutTo50AndATopicTo99Lines) {
  const std::string longLine(70, 'x');
  // The topic offers 131 lines, the long one and 130 numbered ones. The cut line counts as one of
  // the 99, so the last index, 98, holds "Zeile 98" and not "Zeile 99".
  const auto topic = Topic("* 1 1\n" + longLine + "\n" + Numbered(130) + "* 1 2\n", 1, 1);
  ASSERT_TRUE(topic);
  ASSERT_EQ(topic->lines.size(), 99u);
  EXPECT_EQ(topic->lines[0], std::string(50, 'x'));
  EXPECT_EQ(topic->lines[98], "Zeile 98");
}

TEST(HelpFileTest, LineEndsAndLongLines) {
  // LF alone, CR LF, a last line without line end; code 26 is the arrow "→".
  EXPECT_EQ(Topic("* 1 1\neins\r\nzwei\ndrei", 1, 1)->lines,
            (std::vector<std::string>{"eins", "zwei", "drei"}));
  // DOS programs took code 26 as the end of a text file; here it must stay in the line as a
  // character.
  EXPECT_EQ(Topic("* 1 1\r\n\x1a Pfeil\r\n* 1 2\r\n", 1, 1)->lines,
            (std::vector<std::string>{"\x1a Pfeil"}));
  // Long lines are read as 255 characters, the rest of the line is dropped.
  const std::string longLines = std::string(300, 'a') + "\r\nb\r\n";
  // The first line has 300 characters. The 45 beyond the limit must vanish up to the line end, so
  // the next call gives "b" and not a line of 45 times "a".
  tui::HelpTextLines lines(longLines);
  std::string line;
  ASSERT_TRUE(lines.Next(line));
  EXPECT_EQ(line.size(), 255u);
  ASSERT_TRUE(lines.Next(line));
  EXPECT_EQ(line, "b");
  // The CR LF after "b" ends that line and does not open an empty one.
  EXPECT_FALSE(lines.Next(line));
}

// The file arrives in pieces of any size (the viewer reads 4 KB at a time); lines, CR LF
// ends and the cut at 255 characters do not depend on where a piece ends.
class PieceLines final : public tui::HelpLineSource {
 public:
  // Only a view of the text is kept, so the text must outlive this object. size must be above 0,
  // or the pieces would be empty and the end never reached.
  PieceLines(std::string_view text, std::size_t size) : rest_(text), size_(size) {}

 private:
  // Hands out the next piece as a view into the text and returns false once nothing is left. With
  // size 2, five characters come as 2, 2 and 1.
  bool Refill(std::string_view& piece) override {
    if (rest_.empty()) return false;
    piece = rest_.substr(0, size_);
    // The last piece may be shorter than size_, so its real length is removed; remove_prefix
    // beyond the end of the view is undefined.
    rest_.remove_prefix(piece.size());
    return true;
  }
  std::string_view rest_;
  std::size_t size_;
};

TEST(HelpFileTest, PiecesOfAnySizeGiveTheSameLines) {
  const std::string file = "* 1 1\r\neins\r\n\r\nzwei\n" + std::string(260, 'x') + "\r\n" +
                           std::string(255, 'y') + "\r\nletzte";
  std::vector<std::string> whole;
  tui::HelpTextLines lines(file);
  for (std::string line; lines.Next(line);) whole.push_back(line);
  ASSERT_EQ(whole.size(), 7u);
  // A line of exactly 255 characters is kept whole, and its CR LF gives no extra empty line.
  EXPECT_EQ(whole[5], std::string(255, 'y'));
  // Size 1 parts every CR from its LF, 255 and 256 lie around the cut, and 4096 takes the whole
  // text in one piece.
  for (std::size_t size : {1u, 2u, 3u, 7u, 255u, 256u, 4096u}) {
    PieceLines pieces(file, size);
    std::vector<std::string> read;
    for (std::string line; pieces.Next(line);) read.push_back(line);
    EXPECT_EQ(read, whole) << "pieces of " << size;
  }
}

TEST(HelpFileTest, TheWholeFileAsItStands) {
  // ReadHelpFile does not apply the viewer's limits: all 120 lines and all 60 characters come
  // back. Both title lines are counted in titleLines and kept out of the lines, and the preface
  // gives no topic.
  const std::string file = "Vorrede\r\n* 1 0 Datei\r\n.Datei\r\n.Zweiter Titel\r\n" +
                           Numbered(120) + "* 1 1\r\n" + std::string(60, 'y') + "\r\n";
  tui::HelpTextLines lines(file);
  const auto topics = tui::ReadHelpFile(lines);
  ASSERT_EQ(topics.size(), 2u);
  EXPECT_EQ(topics[0].key, "* 1 0");
  EXPECT_EQ(topics[0].titleLines, 2);
  EXPECT_EQ(topics[0].topic.lines.size(), 120u);
  EXPECT_EQ(topics[1].key, "* 1 1");
  EXPECT_EQ(topics[1].topic.lines[0].size(), 60u);
}

TEST(ShippedFileTest, AProgramOfTheBuildTreeUsesItsDataDirectory) {
  EXPECT_EQ(platform::ProgramDataDirectory(), WORTLUX_TEST_DATA_DIR);
}

// Gives each test a scratch directory for its help files and a scripted terminal. ShowHelp returns
// only after a closing key, so a test must queue its whole script first; a Wait(kLook) before a
// key is where the screen gets recorded.
class HelpViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pattern makes a cell that the viewer fails to restore stand out when a test compares the
    // screen before and after.
    tui::Scr().Fill(1, 1, tui::kCols, tui::kRows, 176, tui::Attr(9, 1));
    dialog_test::RecordScreens();
    // A directory of its own below the scratch path, so a test can put different files here and
    // where WriteHelp writes by default, and none is found unless the test wrote it.
    platform::SetProgramDataDirectory((scratch_.Path() / "daten").string());
    std::filesystem::create_directory(scratch_.Path() / "daten");
  }
  void TearDown() override { platform::SetProgramDataDirectory(""); }

  void WriteHelp(const std::string& content, const std::string& where = "WORTLUX.HLP") {
    // Binary mode keeps CR LF and single LF as given. The temporary stream closes at the end of
    // the statement, so the file is complete before the viewer opens it.
    std::ofstream(scratch_.Path() / where, std::ios::binary) << content;
  }
  // Shows the topic and returns the screen while the viewer waited for its first key.
  std::string ShownFirst(int first, int second) {
    term_.Wait(kLook).Key(key::kEsc);
    tui::ShowHelp(first, second);
    // front() is the oldest recorded screen, so a test that calls this twice must clear
    // Snapshots() in between.
    return Snapshots().empty() ? std::string() : Snapshots().front();
  }

  testsupport::ScratchDirectory scratch_{"wl_help"};
  tui::testing::ScreenTest screen_;
  // Bound to screen_, so it must be declared after it: members are initialised in the order of
  // declaration.
  tui::testing::ScriptedTerminal& term_ = screen_.Term();
};

TEST_F(HelpViewerTest, TheWindowTitleTheF1MarkAndTheFirstPage) {
  WriteHelp(Cp("* 2 1 Karte, Editieren\r\n.Karte editieren\xff\r\nÄndern Sie die Karte.\r\n") +
            std::string(60, 'z') + "\r\n* 2 2\r\nanderes\r\n");
  const auto before = tui::Scr().Image().cells;
  const std::string shown = ShownFirst(2, 1);
  EXPECT_TRUE(Contains(DumpRow(shown, 7), "M/ Karte editieren ")) << shown;
  EXPECT_EQ(Cells(shown, 18, 10, 9), "└────┤F1├") << shown;
  EXPECT_EQ(Cells(shown, 8, 12, 22), "Ändern Sie die Karte. ");
  // 60 characters were written; the blank in the 51st cell shows that the line ends after 50.
  EXPECT_EQ(Cells(shown, 9, 12, 51), std::string(50, 'z') + " ");
  EXPECT_EQ(Cells(shown, 10, 12, 50), std::string(50, ' '));  // the page is filled
  EXPECT_EQ(tui::Scr().Image().cells, before);                // the window is gone again
}

TEST_F(HelpViewerTest, TenLinesOrFewerShowNoMarksAndDoNotScroll) {
  WriteHelp("* 1 1\r\n" + Numbered(10));
  // No wait stands between the three scroll keys, so the recorded screen shows what all of them
  // together left.
  term_.Keys({key::kDown, key::kPgDn, key::kEnd}).Wait(kLook).Key(key::kEsc);
  tui::ShowHelp(1, 1);
  const std::string shown = LastSnapshot();
  EXPECT_EQ(Cells(shown, 8, 12, 8), "Zeile 1 ");
  EXPECT_EQ(Cells(shown, 17, 12, 8), "Zeile 10");
  EXPECT_EQ(Cells(shown, 8, 62, 1), " ");
  EXPECT_EQ(Cells(shown, 17, 62, 1), " ");
}

TEST_F(HelpViewerTest, ATopicOf120LinesShows99AndItsMarks) {
  WriteHelp("* 1 1\r\n" + Numbered(120));
  // One wait before each of the six keys gives six screens; s[i] shows the effect of the first i
  // keys. The top line goes 1, 2, 12 (a page is 10 lines), 91, 81 and back to 1.
  term_.Wait(kLook)
      .Key(key::kDown)
      .Wait(kLook)
      .Key(key::kPgDn)
      .Wait(kLook)
      .Key(key::kEnd)
      .Wait(kLook)
      .Key(key::kPgUp)
      .Wait(kLook)
      .Key(key::kHome)
      .Wait(kLook)
      .Key(key::kEnter);
  tui::ShowHelp(1, 1);
  const std::vector<std::string>& s = Snapshots();
  ASSERT_EQ(s.size(), 6u);
  auto first = [](const std::string& dump) { return Cells(dump, 8, 12, 9); };
  auto marks = [](const std::string& dump) {
    return Cells(dump, 8, 62, 1) + Cells(dump, 17, 62, 1);
  };
  EXPECT_EQ(first(s[0]), "Zeile 1  ");
  EXPECT_EQ(marks(s[0]), " ↓");
  EXPECT_EQ(first(s[1]), "Zeile 2  ");
  EXPECT_EQ(marks(s[1]), "↑↓");
  EXPECT_EQ(first(s[2]), "Zeile 12 ");
  // The last page: lines 91 to 99 and one blank line; nothing below.
  EXPECT_EQ(first(s[3]), "Zeile 91 ");
  EXPECT_EQ(Cells(s[3], 16, 12, 9), "Zeile 99 ");
  EXPECT_EQ(Cells(s[3], 17, 12, 9), "         ");
  EXPECT_EQ(marks(s[3]), "↑ ");
  EXPECT_EQ(first(s[4]), "Zeile 81 ");
  EXPECT_EQ(first(s[5]), "Zeile 1  ");
}

TEST_F(HelpViewerTest, TheMouseScrollsClicksTheMarksAndCloses) {
  WriteHelp("* 1 1\r\n" + Numbered(30));
  // The key reader reports where the mouse is when a key is taken: each click is read
  // before the mouse moves on.
  constexpr int kApart = 10;
  term_.Key(key::kMouseDown).Key(key::kMouseDown);
  term_.Mouse(62, 17, true).Wait(kApart).Mouse(62, 17);  // the down mark
  term_.Mouse(62, 8, true).Wait(kApart).Mouse(62, 8);    // the up mark
  term_.Mouse(62, 17, true).Wait(kApart).Mouse(62, 17).Wait(kLook);
  term_.Mouse(30, 12, true);  // anywhere else closes
  tui::ShowHelp(1, 1);
  EXPECT_EQ(Cells(LastSnapshot(), 8, 12, 9), "Zeile 4  ");
  EXPECT_TRUE(term_.ScriptEmpty());
}

TEST_F(HelpViewerTest, F1AndAClickOnItShowTheHelpOnHelp) {
  WriteHelp("* 1 1\r\nText\r\n");
  term_.Key(key::kF1).Wait(kLook).Key(key::kEnter);
  // Column 16 of row 18 is the "F" of the F1 mark: the bottom border starts in column 10 with a
  // corner, four lines and "┤".
  term_.Mouse(16, 18, true).Wait(kLook).Mouse(16, 18);
  // Esc closes the second help box, F10 the topic below it.
  term_.Key(key::kEsc).Key(key::kF10);
  tui::ShowHelp(1, 1);
  ASSERT_EQ(Snapshots().size(), 2u);
  for (const std::string& shown : Snapshots()) {
    EXPECT_TRUE(Contains(shown, "Hilfe zur Hilfe")) << shown;
    for (const char* line :
         {"↑......: Hilfetext nach oben rollen", "↓......: Hilfetext nach unten rollen",
          "Bild↑..: Eine Seite nach oben blättern", "Bild↓..: Eine Seite nach unten blättern",
          "Pos1...: An den Anfang springen", "Ende...: An das Ende springen",
          "◄┘, ESC: Anzeige des Hilfetextes beenden"}) {
      EXPECT_TRUE(Contains(shown, line)) << line << "\n" << shown;
    }
    std::string rule;
    // "─" is several bytes in UTF-8, so the rule is built by appending. The blanks around it in
    // the check pin its length to exactly 40.
    for (int i = 0; i < 40; ++i) rule += "─";
    EXPECT_TRUE(Contains(shown, " " + rule + " ")) << shown;
    EXPECT_TRUE(Contains(shown, "Text")) << "the topic stays under the box";
  }
  EXPECT_TRUE(term_.ScriptEmpty());
}

TEST_F(HelpViewerTest, EveryClosingKeyCloses) {
  WriteHelp("* 1 1\r\nText\r\n");
  for (unsigned char k :
       {key::kEnter, key::kEsc, key::kF10, key::kMouseLeftButton, key::kMouseRightButton}) {
    // 'x' and the left arrow must be ignored. If one of them closed the viewer, the keys behind it
    // would stay in the script and the check below would fail.
    term_.Key('x').Key(key::kLeft).Key(k);
    tui::ShowHelp(1, 1);
    EXPECT_TRUE(term_.ScriptEmpty()) << int(k);
  }
}

TEST_F(HelpViewerTest, AMissingFileAndAMissingTopicSaySo) {
  term_.Wait(kLook).Key(key::kEsc);
  tui::ShowHelp(1, 1);
  EXPECT_TRUE(Contains(LastSnapshot(), "Hilfedatei kann nicht gefunden werden!"));

  // Now the file is there but lacks the key "* 1 2", which has its own message.
  WriteHelp("* 1 1\r\nText\r\n");
  term_.Wait(kLook).Key(key::kEsc);
  tui::ShowHelp(1, 2);
  EXPECT_TRUE(Contains(LastSnapshot(), "Es ist kein Hilfetext definiert!"));
}

// Fields and the editor of dialogs whose footer promises help show their topic on F1;
// without a context a picture field ignores F1 and the editor shows its command list.
TEST_F(HelpViewerTest, FieldsAndTheEditorShowTheirDialogsTopic) {
  WriteHelp(Cp("* 9 4 Training\r\n.Während des Trainings\r\nText\r\n"));
  const tui::FieldOptions withHelp{.help = tui::kHelpTrainingRun};
  for (const char* mask : {"XXXXXXXXXX", "99"}) {
    // Without this, front() in the second pass would still be the screen of the first mask.
    Snapshots().clear();
    std::string value;
    // Esc must close only the help: the field goes on, takes the "1" and ends with Enter.
    term_.Key(key::kF1).Wait(kLook).Key(key::kEsc).Key('1').Key(key::kEnter);
    EXPECT_EQ(tui::ReadField(5, 5, value, mask, withHelp), tui::FieldExit::kEnter);
    EXPECT_EQ(value, "1") << mask;
    ASSERT_FALSE(Snapshots().empty()) << mask;
    EXPECT_TRUE(Contains(Snapshots().front(), "M/ Während des Trainings ")) << mask;
  }
  Snapshots().clear();
  std::string value;
  // If F1 opened a help window here, that window would take the "7" and the value would stay
  // empty.
  term_.Key(key::kF1).Key('7').Key(key::kEnter);
  tui::ReadField(5, 5, value, "99");
  EXPECT_EQ(value, "7");
  EXPECT_TRUE(term_.ScriptEmpty());

  std::vector<std::string> lines = {"", ""};
  tui::EditorSpec spec;
  spec.width = 20;
  // The first Esc closes the message, the second leaves the editor.
  term_.Key(key::kF1).Wait(kLook).Key(key::kEsc).Key(key::kEsc);
  tui::EditText(lines, spec);
  EXPECT_TRUE(Contains(Snapshots().front(), "Es ist kein Hilfetext definiert!"))
      << Snapshots().front();  // the editor's own topic 9 6, not in this file
}

TEST_F(HelpViewerTest, TheContextZeroZeroHasNoHelp) {
  // The file does hold a topic 0 0, so the unchanged screen comes from the context and not from a
  // missing text.
  WriteHelp("* 0 0\r\nnie\r\n");
  const auto before = tui::Scr().Image().cells;
  tui::ShowHelp(0, 0);  // reads no key: the script is empty
  EXPECT_EQ(tui::Scr().Image().cells, before);
}

TEST_F(HelpViewerTest, TheCurrentDirectoryComesFirstThenTheDataDirectory) {
  WriteHelp("* 1 1\r\naus dem Datenverzeichnis\r\n", "daten/WORTLUX.HLP");
  EXPECT_TRUE(Contains(DumpRow(ShownFirst(1, 1), 8), "aus dem Datenverzeichnis"));
  Snapshots().clear();
  // The file in the data directory is still there, so this one must win by the order of the
  // search.
  WriteHelp("* 1 1\r\naus dem aktuellen Verzeichnis\r\n", "wortlux.hlp");  // any case
  EXPECT_TRUE(Contains(DumpRow(ShownFirst(1, 1), 8), "aus dem aktuellen Verzeichnis"));
}

TEST_F(HelpViewerTest, AReadErrorEndsTheProgramWithTheRunTimeError) {
  WriteHelp("* 1 1\r\nText\r\n");
  // The block runs in a child process, so the failing file system and the tick hook do not reach
  // the other tests. "not ended" is printed only if ShowHelp returns instead of ending the
  // program.
  EXPECT_EXIT(
      {
        platform::FaultFileSystem faults(platform::Fs());
        platform::SetFs(&faults);
        faults.FailNth(platform::FaultOp::kRead, 1, platform::FaultKind::kError,
                       platform::kGeneralFailure);
        // What waits for a key goes to stderr, where the death test looks.
        tui::Keys().SetTickHook([] { std::fputs(tui::testing::ScreenDump().c_str(), stderr); });
        term_.Wait(kLook).Key(key::kEnter);
        tui::ShowHelp(1, 1);
        std::fputs("not ended", stderr);
      },
      ::testing::ExitedWithCode(0), "Laufzeitfehler: 31 Programm gestoppt");
}

}  // namespace
